#include "common/TextFile.h"

#include <algorithm>

#include "common/IniLines.h"
#include "common/Utf.h"
#include "common/Windows1252.h"

namespace vlt {

namespace {

// How many lines a text ends (CR, LF and CR LF each end one).
template <typename Char>
std::size_t lineEnds(std::basic_string_view<Char> text) {
    std::size_t ends = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == Char('\n') ||
            (text[i] == Char('\r') && (i + 1 == text.size() || text[i + 1] != Char('\n')))) {
            ++ends;
        }
    }
    return ends;
}

// Walks bytes in file order: run(bytes) for each stretch of valid UTF-8, stray(bytes, line, cut)
// for each byte that starts no valid sequence, and once for a sequence that the end of the file
// cuts off (cut true). Lines count from 1.
template <typename Run, typename Stray>
void walkUtf8(std::string_view bytes, Run run, Stray stray) {
    std::size_t line = 1;
    while (!bytes.empty()) {
        const Utf8Prefix prefix = validUtf8Prefix(bytes);
        const std::string_view valid = bytes.substr(0, prefix.valid);
        run(valid);
        line += lineEnds(valid);
        bytes.remove_prefix(prefix.valid);
        if (prefix.cutAtEnd) {
            stray(bytes, line, true);
            return;
        }
        if (!bytes.empty()) {
            stray(bytes.substr(0, 1), line, false);
            bytes.remove_prefix(1);
        }
    }
}

// The lines that held stray bytes, and the note on them.
class StrayLines {
  public:
    void add(std::size_t line) {
        if (line != last_) {
            first_ = first_ == 0 ? line : first_;
            last_ = line;
            ++lines_;
        }
    }
    bool empty() const { return lines_ == 0; }
    // `what` the lines were ("not valid UTF-8"), `done` what was done with their bytes ("stray
    // bytes were read as Windows-1252").
    std::u16string note(std::u16string_view what, std::u16string_view done) const {
        const std::u16string first = u16(std::to_string(first_));
        return lines_ == 1 ? u"line " + first + u" was " + std::u16string(what) + u": its " +
                                 std::u16string(done)
                           : u16(std::to_string(lines_)) + u" lines were " + std::u16string(what) +
                                 u" (the first line " + first + u"): their " + std::u16string(done);
    }

  private:
    std::size_t first_ = 0;
    std::size_t last_ = 0;
    std::size_t lines_ = 0;
};

// The code points of valid UTF-8 bytes, to `visit` one at a time.
template <typename Visit>
void codePoints(std::string_view utf8, Visit visit) {
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length; ++k) {
            point = (point << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        visit(point);
        i += length;
    }
}

// Latin letters, their signs and the punctuation of Western text, as Windows-1252 holds them.
bool isWestern(char32_t c) {
    return (c >= 0xA0 && c <= 0x24F) || (c >= 0x2000 && c <= 0x20CF) ||
           (c >= 0x2100 && c <= 0x214F);
}

// Whether a line of a Windows-1252 file is one typed later in a program that writes UTF-8: valid
// UTF-8 holding characters of Western text and no others. Windows-1252 text almost never puts a
// capital letter before a sign so that the two form such a character; a letter and a sign that
// happen to form one of another script ("ß“") stay Windows-1252.
bool isUtf8Line(std::string_view line) {
    if (std::all_of(line.begin(), line.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }) ||
        !isValidUtf8(line)) {
        return false;
    }
    bool western = true;
    codePoints(line, [&western](char32_t c) { western = western && (c < 0x80 || isWestern(c)); });
    return western;
}

// A Windows-1252 file a line at a time: each line that isUtf8Line() reads as UTF-8 (named in
// the note), every other one as Windows-1252. Line ends are the same bytes in both.
DecodedText fromWindows1252Lines(std::string_view bytes) {
    DecodedText decoded;
    decoded.text.reserve(bytes.size());
    StrayLines utf8Lines;
    std::size_t number = 1;
    while (!bytes.empty()) {
        const std::size_t end = std::min(bytes.find_first_of("\r\n"), bytes.size());
        const std::string_view line = bytes.substr(0, end);
        if (isUtf8Line(line)) {
            appendFromUtf8(decoded.text, line);
            utf8Lines.add(number);
        } else {
            for (const char byte : line) {
                decoded.text += fromWindows1252(byte);
            }
        }
        std::size_t next = end;
        if (next < bytes.size()) {
            next += bytes.compare(next, 2, "\r\n") == 0 ? 2 : 1;
            decoded.text.append(bytes.begin() + static_cast<std::ptrdiff_t>(end),
                                bytes.begin() + static_cast<std::ptrdiff_t>(next));
            ++number;
        }
        bytes.remove_prefix(next);
    }
    if (!utf8Lines.empty()) {
        decoded.note =
            utf8Lines.note(u"UTF-8 in a Windows-1252 file", u"characters were read as UTF-8");
    }
    return decoded;
}

}  // namespace

// Without a mark the bytes decide. Valid UTF-8 is UTF-8, as this platform's locale and nearly
// every program write text today. Otherwise every non-ASCII character that reads as UTF-8 is a
// vote for UTF-8 (a quarter where it is no character of Western text) and every stray byte (one
// that starts no valid sequence) a vote for Windows-1252, as older Windows programs wrote text.
// When UTF-8 has at least one vote and no fewer than Windows-1252, the file is UTF-8 with stray
// bytes in it (a "Café" typed in an old editor into a UTF-8 file): its UTF-8 reads as UTF-8, each
// stray byte as Windows-1252 where it stands, and the note names the first line holding one.
// Otherwise the file is Windows-1252 and reads silently, a letter and a symbol of it that happen to
// form a UTF-8 character outvoted by its other non-ASCII letters; only a line that holds UTF-8
// Western text and no stray byte (one added in a program that writes UTF-8) reads as UTF-8, and the
// note names it. A sequence cut off by the end of the file (a file cut short) votes for neither, so
// it never turns a UTF-8 file into Windows-1252, not even one whose only non-ASCII character it
// was; in a UTF-8 file its bytes are stray bytes too.
DecodedText decodeTextFile(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE")) {
        bytes.remove_prefix(2);
        DecodedText decoded;
        decoded.text.reserve(bytes.size() / 2);
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            decoded.text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                  (static_cast<unsigned char>(bytes[i + 1]) << 8));
        }
        if (bytes.size() % 2 != 0) {
            decoded.note = u"the file ends inside a character on line " +
                           u16(std::to_string(1 + lineEnds<char16_t>(decoded.text))) +
                           u": that half character was dropped";
        }
        return decoded;
    }
    if (skipByteOrderMark(bytes)) {
        DecodedText decoded{fromUtf8(bytes), {}};
        if (!isValidUtf8(bytes)) {
            StrayLines stray;
            walkUtf8(
                bytes, [](std::string_view) {},
                [&stray](std::string_view, std::size_t line, bool) { stray.add(line); });
            decoded.note = stray.note(u"not valid UTF-8", u"invalid bytes were replaced by \uFFFD");
        }
        return decoded;
    }
    if (isValidUtf8(bytes)) {
        return {fromUtf8(bytes), {}};
    }
    // In quarter votes: a character of another script counts a quarter, since a letter and a sign
    // of Windows-1252 text can happen to form one ("ß™"), but hardly ever one of Western text.
    std::size_t utf8Votes = 0;
    std::size_t windows1252Votes = 0;
    StrayLines stray;
    walkUtf8(
        bytes,
        [&](std::string_view valid) {
            codePoints(valid, [&utf8Votes](char32_t c) {
                utf8Votes += c < 0x80 ? 0 : isWestern(c) ? 4 : 1;
            });
        },
        [&](std::string_view, std::size_t line, bool cut) {
            windows1252Votes += cut ? 0 : 4;
            stray.add(line);
        });
    if (utf8Votes < windows1252Votes || (utf8Votes == 0 && windows1252Votes != 0)) {
        return utf8Votes == 0 ? DecodedText{fromWindows1252(bytes), {}}
                              : fromWindows1252Lines(bytes);
    }
    DecodedText decoded;
    decoded.text.reserve(bytes.size());
    walkUtf8(
        bytes, [&](std::string_view valid) { appendFromUtf8(decoded.text, valid); },
        [&](std::string_view strayBytes, std::size_t, bool) {
            for (const char byte : strayBytes) {
                decoded.text += fromWindows1252(byte);
            }
        });
    decoded.note = stray.note(u"not valid UTF-8", u"stray bytes were read as Windows-1252");
    return decoded;
}

}  // namespace vlt
