#pragma once
// The records of the program's own CSV layout. Every field is written in double quotes; the
// exporter doubles the quotes inside a field, but files written without that (the layout as it
// was first defined) hold them as they are.
//
// A text that is wholly of the exporter's kind (every record six quoted fields, every inner
// quote doubled, single commas between them, each record ending at a line end or the end of the
// text) is read as such, a line break inside quotes belonging to its field: that is the one
// reading of what the exporter writes, whatever its fields hold. Any other text is read record
// by record, each in the first way that fits it:
//  1. CSV with doubled quotes, when it is exactly that: six quoted fields, every inner quote
//     doubled, single commas between them, nothing after the last;
//  2. the layout's own shape "f0","f1","f2","f3","f4","yyyy/mm/dd hh:ii:ss" up to a line end or
//     the end of its lines, anchored on that date: fields 0 to 3 each end at the first ",", and
//     the comment takes the rest, quotes and commas included;
//  3. anything else by the general CSV rules (CsvRecords, doubled quoting).
// Line breaks inside fields are kept in all three. A field whose quotes all stand in adjacent
// pairs fits the first way, so each pair reads as one quote whichever way it was written.
//
// A record is read from its own lines only, so that a short or broken one never takes the next:
// a line that is a whole record by itself (the first or second way, or six fields by the general
// rules with every quote in place) or whose quotes balance is one record; only a line whose
// quotes do not balance runs on, over the lines that follow until the quotes balance, but never
// over a line that is a whole record by itself.

#include <cstddef>
#include <string_view>
#include <vector>

#include "CsvRecords.h"

namespace vlt::import {

class OwnCsvRecords {
  public:
    // wholeText: whether the text is wholly of the exporter's kind (exportersText).
    OwnCsvRecords(std::u16string_view text, bool wholeText) : text_(text), wholeText_(wholeText) {}

    // The next record into fields (at least one field); false at the end of the text. The
    // fields' earlier texts are wiped.
    bool next(CsvRecord& fields);
    // Where the next record starts.
    std::size_t position() const { return pos_; }
    // The lines (from 1) on which the last record read starts and ends, and whether it was read
    // by guessing: by the general CSV rules, with a quote kept as text or left open.
    std::size_t firstLine() const { return firstLine_; }
    std::size_t lastLine() const { return lastLine_; }
    bool guessed() const { return guessed_; }

  private:
    std::size_t lineEnd(std::size_t at) const;
    std::size_t pastLineEnd(std::size_t at) const;
    // Where a record whose first line ends at `end` and leaves a quote open ends at the latest:
    // at the end of the line that balances its quotes, or of the last line before a whole
    // record, or at the end of the text.
    std::size_t runOnEnd(std::size_t end) const;
    // Moves to `at`, counting the lines passed.
    void moveTo(std::size_t at);
    bool nextOfWholeText(CsvRecord& fields);

    std::u16string_view text_;
    bool wholeText_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;  // the line pos_ is on
    std::size_t firstLine_ = 0;
    std::size_t lastLine_ = 0;
    bool guessed_ = false;
};

// Whether the whole text is of the exporter's kind: records of the first way one after another,
// empty lines between them allowed, every field taken up to its closing quote.
bool exportersText(std::u16string_view text);

}  // namespace vlt::import
