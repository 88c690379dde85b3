#include "KeePassCsvImport.h"

#include <utility>

#include "CsvEntries.h"
#include "CsvRecords.h"
#include "ImportFile.h"
#include "ImportText.h"
#include "RecordLines.h"
#include "common/Utf.h"

namespace vlt::import {

namespace {

constexpr std::size_t kColumns = 5;

bool isHeader(const CsvRecord& record) {
    return csvHeaderIs(record, {u"account", u"login name", u"password", u"web site", u"comments"});
}

// The exporter escapes quotes and backslashes with backslashes; spreadsheets and most other
// programs double quotes and leave backslashes alone. The two readings of a file are compared
// stretch by stretch: where they read the same fields (an unquoted field without quotes, a quoted
// one without quotes or backslashes) the lines prove nothing. Where they differ, up to the next
// line end at which both end a record, each reading has against it the lines of its records there
// that are not well-formed in it. Counting lines, not records, keeps a reading that runs many
// records together into one from looking the better.
struct Comparison {
    std::size_t againstBackslash = 0;
    std::size_t againstDoubled = 0;
    // The stretches that fit both readings and still read differently, by their first line; and
    // those of them whose fields are all quoted, as the exporter writes them: only those could be
    // meant with backslash escapes in a file otherwise in standard CSV.
    RecordLines ambiguous;
    RecordLines ambiguousQuoted;
    // Whether every record is as the exporter writes it: quoted fields, backslash escapes.
    bool exporterForm = true;
};

// The lines of the record just read when it is not well-formed in its reading, else none.
std::size_t linesAgainst(const CsvRecords& reader) {
    return reader.wellFormed() ? 0 : reader.lastLine() - reader.firstLine() + 1;
}

Comparison compareReadings(std::u16string_view text) {
    Comparison comparison;
    CsvRecords backslash(text, CsvQuoting::Backslash);
    CsvRecords doubled(text, CsvQuoting::Doubled);
    CsvRecord backslashFields;
    CsvRecord doubledFields;
    std::size_t againstBackslash = 0;  // in the stretch being compared
    std::size_t againstDoubled = 0;
    bool allQuoted = true;
    const auto readBackslash = [&] {
        if (backslash.next(backslashFields)) {
            allQuoted = allQuoted && backslash.allQuoted();
            comparison.exporterForm =
                comparison.exporterForm && backslash.wellFormed() && backslash.allQuoted();
            againstBackslash += linesAgainst(backslash);
        }
    };
    const auto readDoubled = [&] {
        if (doubled.next(doubledFields)) {
            againstDoubled += linesAgainst(doubled);
        }
    };
    // Both readers stand at the same place at the start of each round.
    while (backslash.position() < text.size()) {
        againstBackslash = 0;
        againstDoubled = 0;
        allQuoted = true;
        readBackslash();
        readDoubled();
        if (backslash.position() == doubled.position() && backslashFields == doubledFields) {
            continue;
        }
        const std::size_t firstLine = doubled.firstLine();
        while (backslash.position() != doubled.position()) {
            if (backslash.position() < doubled.position()) {
                readBackslash();
            } else {
                readDoubled();
            }
        }
        comparison.againstBackslash += againstBackslash;
        comparison.againstDoubled += againstDoubled;
        if (againstBackslash == 0 && againstDoubled == 0) {
            comparison.ambiguous.add(firstLine);
            if (allQuoted) {
                comparison.ambiguousQuoted.add(firstLine);
            }
        }
    }
    wipe(backslashFields);
    wipe(doubledFields);
    return comparison;
}

// Either reading's first record is the header (they differ only in a header of odd quoting), so
// that a file that is no KeePass file is refused before the rest of it is decoded or read.
bool startsWithHeader(std::u16string_view text) {
    CsvRecord fields;
    const bool header =
        (CsvRecords(text, CsvQuoting::Backslash).next(fields) && isHeader(fields)) ||
        (CsvRecords(text, CsvQuoting::Doubled).next(fields) && isHeader(fields));
    wipe(fields);
    return header;
}

}  // namespace

ImportResult ImportKpCsv_ReadBytes(std::string_view bytes, ImportSink& sink) {
    const auto notKeePass = [] {
        return refused(u"Warning", u"The selected CSV file is not a standard KeePass 1.x CSV.",
                       kIconWarning);
    };
    std::u16string firstLine = importFirstLine(bytes);
    const bool headed = startsWithHeader(firstLine);
    wipe(firstLine);
    if (!headed) {
        return notKeePass();
    }
    std::vector<std::u16string> notes;
    std::u16string text = importText(bytes, notes);
    WipeOnExit wipeText(text);
    // The reading with fewer lines against it, the backslash one on a tie: so a file wholly in
    // the exporter's form is read in it whatever its texts hold, and any other file wholly in
    // standard CSV as standard CSV.
    const Comparison comparison = compareReadings(text);
    const bool backslashes = comparison.againstBackslash <= comparison.againstDoubled;
    CsvRecords records(text, backslashes ? CsvQuoting::Backslash : CsvQuoting::Doubled);
    CsvRecord header;
    const bool isKeePass = records.next(header) && isHeader(header);
    wipe(header);
    if (!isKeePass) {
        return notKeePass();
    }
    // The group is the importer's own, not the file's: it is made with the first entry, so that a
    // file without entries adds nothing.
    const GroupRecord group{u"Imported entries", 0, sink.drawGroupId(), 1};
    bool groupAdded = false;
    const std::size_t added = addCsvEntries(records, text.size(), kColumns, kColumns, sink, notes,
                                            [&](const CsvRecord& r, EntryRecord& entry) {
                                                if (!std::exchange(groupAdded, true)) {
                                                    sink.addGroup(group);
                                                }
                                                entry.GroupID = group.GroupID;
                                                entry.GroupName = group.Name;
                                                entry.Account = csvField(r, 0);
                                                entry.User = csvField(r, 1);
                                                entry.Password = csvField(r, 2);
                                                entry.URL = csvField(r, 3);
                                                entry.Comment = csvField(r, 4);
                                            });
    if (added == 0) {
        return nothingFound();
    }
    // Records that fit both readings are read in the one taken without a word only in the
    // exporter's own files.
    const RecordLines& doubtful = backslashes ? comparison.ambiguous : comparison.ambiguousQuoted;
    if (!doubtful.empty() && !(backslashes && comparison.exporterForm)) {
        notes.push_back(doubtful.note(
            backslashes ? u"record would read differently as standard CSV"
                        : u"record would read differently with backslash escapes",
            backslashes ? u"records would read differently as standard CSV"
                        : u"records would read differently with backslash escapes",
            backslashes ? u"it was read with backslash escapes" : u"it was read as standard CSV",
            backslashes ? u"they were read with backslash escapes"
                        : u"they were read as standard CSV"));
    }
    return importedWithNotes(notes);
}

ImportResult ImportKpCsv_ReadFile(const std::string& path, ImportSink& sink) {
    return importFileBytes(path, sink, ImportKpCsv_ReadBytes);
}

}  // namespace vlt::import
