#pragma once
// The CSV importers' last step: one entry per record after the header line, never expiring,
// handed over as it is read, with the progress bar following the text. Records that had to be
// completed or guessed are imported as read, and the closing message names them.

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "CsvRecords.h"
#include "ImportSink.h"
#include "RecordLines.h"
#include "common/Utf.h"

namespace vlt::import {

// records: the reader past the header, with next(fields), firstLine(), lastLine(), guessed() and
// position() (of textSize); a record is incomplete below `used` fields and loses what a field
// past `columns` holds (an empty one, as a trailing comma makes, loses nothing). A record is
// named by its first and last line in every note. fill(record, entry) sets the entry's group and
// fields from one record. The notes on the records are added to notes. Returns how many entries
// were handed over.
template <typename Records, typename Fill>
std::size_t addCsvEntries(Records& records, std::size_t textSize, std::size_t used,
                          std::size_t columns, ImportSink& sink, std::vector<std::u16string>& notes,
                          Fill fill) {
    RecordLines incomplete;
    RecordLines overlong;
    RecordLines misquoted;
    CsvRecord fields;
    std::size_t added = 0;
    while (records.next(fields)) {
        if (fields.size() < used) {
            incomplete.add(records.firstLine(), records.lastLine());
        }
        if (fields.size() > columns &&
            std::any_of(fields.begin() + static_cast<std::ptrdiff_t>(columns), fields.end(),
                        [](const std::u16string& field) { return !field.empty(); })) {
            overlong.add(records.firstLine(), records.lastLine());
        }
        if (records.guessed()) {
            misquoted.add(records.firstLine(), records.lastLine());
        }
        EntryRecord entry;
        fill(fields, entry);
        entry.Expires = 0;
        sink.addEntry(entry);
        ++added;
        sink.progressOf(records.position(), textSize);
    }
    wipe(fields);
    if (!incomplete.empty()) {
        notes.push_back(incomplete.note(u"record was incomplete", u"records were incomplete",
                                        u"its missing fields were left empty",
                                        u"their missing fields were left empty"));
    }
    if (!overlong.empty()) {
        const std::u16string more = u"more than " + u16(std::to_string(columns)) + u" fields";
        notes.push_back(overlong.note(u"record had " + more, u"records had " + more,
                                      u"the extra fields were dropped",
                                      u"the extra fields were dropped"));
    }
    if (!misquoted.empty()) {
        notes.push_back(misquoted.note(
            u"record had a quote out of place", u"records had quotes out of place",
            u"its fields may be split wrongly", u"their fields may be split wrongly"));
    }
    return added;
}

}  // namespace vlt::import
