#include "OwnCsvImport.h"

#include <map>
#include <unordered_set>

#include "CsvEntries.h"
#include "CsvRecords.h"
#include "ImportFile.h"
#include "ImportText.h"
#include "OwnCsvRecords.h"
#include "common/AsciiCase.h"
#include "common/Trim.h"

namespace vlt::import {

namespace {

// The layout's columns, of which the importer reads the first five (the date is not read).
constexpr std::size_t kColumns = 6;
constexpr std::size_t kFieldsRead = 5;

// The groups one import makes, with IDs unique within it.
class ImportGroups {
  public:
    explicit ImportGroups(ImportSink& sink) : sink_(sink) {}

    std::int32_t idFor(const std::u16string& name) {
        const std::u16string key = lowerAscii(trimBlanks(name));
        if (auto found = byName_.find(key); found != byName_.end()) {
            return found->second;
        }
        std::int32_t id = sink_.drawGroupId();
        while (!drawn_.insert(id).second) {
            id = sink_.drawGroupId();
        }
        sink_.addGroup(GroupRecord{name, 0, id, 1});
        byName_.emplace(key, id);
        return id;
    }

  private:
    ImportSink& sink_;
    std::map<std::u16string, std::int32_t> byName_;
    std::unordered_set<std::int32_t> drawn_;
};

}  // namespace

ImportResult ImportCsv_ReadBytes(std::string_view bytes, ImportSink& sink) {
    // UTF-8 as the exporter writes it, a byte-order mark before the header as spreadsheets save
    // it, Windows-1252 from older programs, or UTF-16LE after its mark.
    CsvRecord header;
    const auto isHeader = [&header](OwnCsvRecords& records) {
        return records.next(header) && csvHeaderIs(header, {u"group", u"account", u"login name",
                                                            u"password", u"comments", u"date"});
    };
    const auto notOwn = [&header] {
        wipe(header);
        return refused(u"Warning", u"This is not a valid VLT CSV file.", kIconWarning);
    };
    // The header is checked on the first line before the rest of the file is decoded or looked
    // at, and again as the records are read.
    std::u16string firstLine = importFirstLine(bytes);
    OwnCsvRecords first(firstLine, false);
    const bool known = isHeader(first);
    wipe(firstLine);
    if (!known) {
        return notOwn();
    }
    std::vector<std::u16string> notes;
    std::u16string text = importText(bytes, notes);
    WipeOnExit wipeText(text);
    OwnCsvRecords records(text, exportersText(text));
    if (!isHeader(records)) {
        return notOwn();
    }
    wipe(header);
    ImportGroups groups(sink);
    const std::size_t added =
        addCsvEntries(records, text.size(), kFieldsRead, kColumns, sink, notes,
                      [&groups](const CsvRecord& r, EntryRecord& entry) {
                          entry.GroupName = csvField(r, 0);
                          entry.GroupID = groups.idFor(entry.GroupName);
                          entry.Account = csvField(r, 1);
                          entry.User = csvField(r, 2);
                          entry.Password = csvField(r, 3);
                          entry.Comment = csvField(r, 4);
                      });
    if (added == 0) {
        return nothingFound();
    }
    return importedWithNotes(notes);
}

ImportResult ImportCsv_ReadFile(const std::string& path, ImportSink& sink) {
    return importFileBytes(path, sink, ImportCsv_ReadBytes);
}

}  // namespace vlt::import
