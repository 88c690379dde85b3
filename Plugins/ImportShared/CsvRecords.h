#pragma once
// Splits CSV text into records with one character state machine over the whole text, so that a
// quoted field may hold commas, quotes and line breaks of any kind.
//
// A field may be quoted (blanks before the opening quote are skipped). Inside quotes:
//  - Backslash quoting: "\\" is one backslash and "\"" one quote; any other backslash is kept.
//  - Doubled quoting: "" is one quote.
//  - A quote followed (after blanks) by a comma, a line end or the end of the text closes the
//    field; any other quote is kept as text. Line breaks are kept as written.
// An unquoted field runs to the next comma or line end, blanks and all: they are data, as in
// standard CSV (a password may begin or end with one). A quote left open at the end of the text
// ends its field there. Lines holding only blanks are skipped.
//
// A record is read by guessing when a quote had no place in it: one kept as text (inside quotes
// neither escaped, nor doubled, nor closing; or in an unquoted field), or one left open. It is
// well-formed in its quoting when nothing was guessed and, with backslash quoting, every
// backslash inside quotes escapes a backslash or a quote, as the form that writes it has them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ImportText.h"

namespace vlt::import {

enum class CsvQuoting { Backslash, Doubled };

// Fields past this many in one record are dropped.
constexpr std::size_t kMaxCsvFields = 64;

using CsvRecord = std::vector<std::u16string>;

class CsvRecords {
  public:
    CsvRecords(std::u16string_view text, CsvQuoting quoting) : text_(text), quoting_(quoting) {}

    // The next record into fields (at least one field); false at the end of the text. The
    // fields' earlier texts are wiped, their buffers reused.
    bool next(CsvRecord& fields);
    // Where the next record starts (past the line end of the last one read).
    std::size_t position() const { return pos_; }
    // Whether the last record read is well-formed in the quoting, read by guessing, and wholly
    // of quoted fields.
    bool wellFormed() const { return wellFormed_; }
    bool guessed() const { return guessed_; }
    bool allQuoted() const { return allQuoted_; }
    // The lines of the text (from 1; CR, LF and CR LF each end one) on which the last record read
    // starts and ends.
    std::size_t firstLine() const { return firstLine_; }
    std::size_t lastLine() const { return lastLine_; }

  private:
    void readField(std::u16string& out);
    void readQuoted(std::u16string& out);
    void strayQuote();
    bool atLineEnd() const;
    void skipLineEnd();
    void skipBlanks();

    std::u16string_view text_;
    CsvQuoting quoting_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;  // the line pos_ is on
    std::size_t firstLine_ = 0;
    std::size_t lastLine_ = 0;
    bool wellFormed_ = true;
    bool guessed_ = false;
    bool allQuoted_ = true;
};

// The fields are wiped by their holder (they hold passwords).
void wipe(CsvRecord& record);

// Appends c to a field: a buffer the field outgrows is wiped before it is freed.
inline void appendSecret(std::u16string& field, char16_t c) {
    if (field.size() == field.capacity()) {
        std::u16string grown;
        grown.reserve(2 * field.capacity());
        grown = field;
        wipe(field);
        field.swap(grown);
    }
    field += c;
}

// Field i, "" when the record is shorter.
const std::u16string& csvField(const CsvRecord& record, std::size_t i);

// True when fields 0.. of the record, lower-cased and trimmed of blanks, are exactly names.
bool csvHeaderIs(const CsvRecord& record, const std::vector<std::u16string_view>& names);

}  // namespace vlt::import
