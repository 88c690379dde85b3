/*
 * Reads CSV records one by one from a text it does not own. next skips blank lines, then calls
 * readField for each comma-separated field; readField hands quoted fields to readQuoted. line_
 * follows every line break, including breaks inside quoted fields. Each record resets the
 * wellFormed, guessed and allQuoted flags, and fields are wiped before their buffers are reused.
 */
#include "CsvRecords.h"

#include "ImportText.h"
#include "common/AsciiCase.h"
#include "common/Trim.h"

namespace vlt::import {

// The end of the text counts as a line end, so the last field and record stop there.
bool CsvRecords::atLineEnd() const {
    return pos_ >= text_.size() || text_[pos_] == u'\r' || text_[pos_] == u'\n';
}

// CR, LF and CR LF are each one line end; line_ grows only when something was consumed, so at the
// end of the text nothing changes.
void CsvRecords::skipLineEnd() {
    const std::size_t start = pos_;
    if (pos_ < text_.size() && text_[pos_] == u'\r') {
        ++pos_;
    }
    if (pos_ < text_.size() && text_[pos_] == u'\n') {
        ++pos_;
    }
    line_ += pos_ != start ? 1 : 0;
}

void CsvRecords::skipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == u' ') {
        ++pos_;
    }
}

// A line of blanks such as "   \r\n" is skipped whole; on a line with text pos_ goes back to the
// line start, so leading blanks stay part of an unquoted first field.
bool CsvRecords::next(CsvRecord& fields) {
    for (std::u16string& field : fields) {
        wipe(field);
    }
    for (;;) {
        const std::size_t lineStart = pos_;
        skipBlanks();
        if (pos_ >= text_.size()) {
            fields.clear();
            return false;
        }
        if (!atLineEnd()) {
            pos_ = lineStart;
            break;
        }
        skipLineEnd();
    }
    firstLine_ = line_;
    wellFormed_ = true;
    guessed_ = false;
    allQuoted_ = true;
    std::size_t count = 0;
    std::u16string dropped;
    for (;;) {
        // Fields past kMaxCsvFields are still read, so pos_ moves past them, but their text is
        // wiped at once.
        if (count < kMaxCsvFields) {
            if (count == fields.size()) {
                fields.emplace_back();
            }
            readField(fields[count++]);
        } else {
            readField(dropped);
            wipe(dropped);
        }
        // A comma always starts one more field: "a," gives two fields, the second one empty.
        if (pos_ < text_.size() && text_[pos_] == u',') {
            ++pos_;
            continue;
        }
        fields.resize(count);  // those past it were wiped above
        // lastLine_ is taken before the line end is skipped, so it names the line the record ends
        // on.
        lastLine_ = line_;
        skipLineEnd();
        return true;
    }
}

void CsvRecords::strayQuote() {
    wellFormed_ = false;
    guessed_ = true;
}

// Blanks are skipped only when an opening quote follows them; otherwise reading starts again at
// start so the blanks are kept.
void CsvRecords::readField(std::u16string& out) {
    const std::size_t start = pos_;
    skipBlanks();
    if (pos_ < text_.size() && text_[pos_] == u'"') {
        ++pos_;
        readQuoted(out);
        return;
    }
    pos_ = start;
    allQuoted_ = false;
    while (pos_ < text_.size() && text_[pos_] != u',' && !atLineEnd()) {
        if (text_[pos_] == u'"') {
            strayQuote();
        }
        ++pos_;
    }
    out.assign(text_.substr(start, pos_ - start));
}

void CsvRecords::readQuoted(std::u16string& out) {
    while (pos_ < text_.size()) {
        const char16_t c = text_[pos_];
        const char16_t following = pos_ + 1 < text_.size() ? text_[pos_ + 1] : u'\0';
        if (quoting_ == CsvQuoting::Backslash && c == u'\\') {
            if (following == u'\\' || following == u'"') {
                appendSecret(out, following);
                pos_ += 2;
                continue;
            }
            wellFormed_ = false;  // kept as it is, though the form escapes every backslash
        }
        if (c == u'"') {
            if (quoting_ == CsvQuoting::Doubled && following == u'"') {
                appendSecret(out, u'"');
                pos_ += 2;
                continue;
            }
            // A quote is closing only when blanks and then a comma, a line end or the end of the
            // text follow. In "a"b", the quote after a is kept and counted as stray, and the last
            // quote closes, giving a"b.
            std::size_t after = pos_ + 1;
            while (after < text_.size() && text_[after] == u' ') {
                ++after;
            }
            if (after >= text_.size() || text_[after] == u',' || text_[after] == u'\r' ||
                text_[after] == u'\n') {
                pos_ = after;
                return;  // the closing quote; any other quote is part of the text
            }
            strayQuote();
        }
        // CR LF advances line_ once, on the LF; a lone CR counts as a break of its own.
        const bool lineBreak = c == u'\n' || (c == u'\r' && following != u'\n');
        if (lineBreak && pos_ + 1 < text_.size()) {
            ++line_;  // a line break that ends the text starts no line
        }
        appendSecret(out, c);
        ++pos_;
    }
    strayQuote();  // left open
}

void wipe(CsvRecord& record) {
    for (std::u16string& field : record) {
        wipe(field);
    }
    record.clear();
}

// The static empty string lives for the whole program, so the reference stays valid.
const std::u16string& csvField(const CsvRecord& record, std::size_t i) {
    static const std::u16string empty;
    return i < record.size() ? record[i] : empty;
}

// Columns past names are not checked; a missing column reads as empty, so it matches only an empty
// name.
bool csvHeaderIs(const CsvRecord& record, const std::vector<std::u16string_view>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (lowerAscii(trimBlanks(csvField(record, i))) != names[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace vlt::import
