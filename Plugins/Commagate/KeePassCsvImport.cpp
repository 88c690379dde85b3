#include "KeePassCsvImport.h"

#include "CsvEntries.h"
#include "CsvRecords.h"
#include "ImportFile.h"
#include "ImportText.h"
#include "common/Utf.h"

namespace vlt::import {

namespace {

constexpr std::size_t kColumns = 5;
// How many incomplete records the closing message names by their line.
constexpr std::size_t kNamedLines = 5;

// The file's records in one quoting: how many of the file's lines hold records that are not
// well-formed in it, and the records after the header that have fewer than five fields.
struct Reading {
    std::vector<CsvRecord> records;
    std::size_t malformedLines = 0;
    std::size_t incomplete = 0;
    std::vector<std::size_t> incompleteLines;  // where the first kNamedLines of them start
};

Reading readAs(std::u16string_view text, CsvQuoting quoting) {
    Reading reading;
    CsvRecords reader(text, quoting);
    for (CsvRecord fields; reader.next(fields);) {
        if (!reader.wellFormed()) {
            reading.malformedLines += reader.lastLine() - reader.firstLine() + 1;
        }
        if (!reading.records.empty() && fields.size() < kColumns &&
            reading.incomplete++ < kNamedLines) {
            reading.incompleteLines.push_back(reader.firstLine());
        }
        reading.records.push_back(std::move(fields));
    }
    return reading;
}

// The exporter escapes quotes and backslashes with backslashes; spreadsheets and most other
// programs double quotes and leave backslashes alone. A file is read the way that leaves fewer
// of its lines in malformed records, the backslash way when they tie: so a file wholly in the
// exporter's form is read in it whatever its texts hold, and any other file wholly in standard
// CSV as standard CSV. Where the two readings agree, the choice does not matter. Counting lines,
// not records, keeps a reading that runs many records together into one from looking the better.
Reading readRecords(std::u16string_view text) {
    Reading reading = readAs(text, CsvQuoting::Backslash);
    if (reading.malformedLines == 0) {
        return reading;
    }
    const std::size_t backslashMalformed = reading.malformedLines;
    wipe(reading.records);
    reading = readAs(text, CsvQuoting::Doubled);
    if (reading.malformedLines < backslashMalformed) {
        return reading;
    }
    wipe(reading.records);
    return readAs(text, CsvQuoting::Backslash);
}

// "2 records were incomplete (lines 4, 9): ...", the first few lines named.
std::u16string incompleteNote(const Reading& reading) {
    const bool one = reading.incomplete == 1;
    std::u16string lines;
    for (const std::size_t line : reading.incompleteLines) {
        lines += (lines.empty() ? u"" : u", ") + u16(std::to_string(line));
    }
    if (reading.incomplete > reading.incompleteLines.size()) {
        lines += u", ...";
    }
    return u16(std::to_string(reading.incomplete)) +
           (one ? u" record was incomplete (line " : u" records were incomplete (lines ") + lines +
           (one ? u"): its" : u"): their") + u" missing fields were left empty";
}

}  // namespace

ImportResult ImportKpCsv_ReadBytes(std::string_view bytes, ImportSink& sink) {
    std::vector<std::u16string> notes;
    std::u16string text = importText(bytes, notes);
    WipeOnExit wipeText(text);
    Reading reading = readRecords(text);
    std::vector<CsvRecord>& records = reading.records;
    if (records.empty() || !csvHeaderIs(records[0], {u"account", u"login name", u"password",
                                                     u"web site", u"comments"})) {
        wipe(records);
        return refused(u"Warning", u"The selected CSV file is not a standard KeePass 1.x CSV.",
                       kIconWarning);
    }
    // The group is the importer's own, not the file's: without entries there is nothing to add.
    if (records.size() == 1) {
        wipe(records);
        return nothingFound();
    }
    const GroupRecord group{u"Imported entries", 0, sink.drawGroupId(), 1};
    sink.addGroup(group);
    addCsvEntries(records, sink, [&group](const CsvRecord& r, EntryRecord& entry) {
        entry.GroupID = group.GroupID;
        entry.GroupName = group.Name;
        entry.Account = csvField(r, 0);
        entry.User = csvField(r, 1);
        entry.Password = csvField(r, 2);
        entry.URL = csvField(r, 3);
        entry.Comment = csvField(r, 4);
    });
    if (reading.incomplete != 0) {
        notes.push_back(incompleteNote(reading));
    }
    return importedWithNotes(notes);
}

ImportResult ImportKpCsv_ReadFile(const std::string& path, ImportSink& sink) {
    return importFileBytes(path, sink, ImportKpCsv_ReadBytes);
}

}  // namespace vlt::import
