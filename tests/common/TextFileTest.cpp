// How a text file a user brings in is decoded: which encoding a file without a mark is taken to
// be, and which line the note on damaged bytes names.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/TextFile.h"

namespace vlt {
namespace {

using namespace std::string_view_literals;

const std::u16string kStray = u"stray bytes were read as Windows-1252";

std::u16string oneLine(int line, const std::u16string& done) {
    return u"line " + std::u16string(1, char16_t(u'0' + line)) + u" was not valid UTF-8: its " +
           done;
}

TEST(TextFile, UnmarkedBytesAreUtf8WhereValidUnlessWindows1252OutvotesIt) {
    struct Case {
        std::string_view bytes;
        std::u16string text;
        std::u16string note;
    };
    const std::vector<Case> cases = {
        // Wholly Windows-1252, silently: "\xDF\x80" (sharp s, euro) happens to be a UTF-8
        // character, but three stray letters outvote it. A letter at the very end that could
        // start a UTF-8 character is Windows-1252 too.
        {"\xC4rger \xFC"
         "ber \xD6l: \xDF\x80\r\ncaf\xE9"sv,
         u"\u00c4rger \u00fcber \u00d6l: \u00df\u20ac\r\ncaf\u00e9", u""},
        // A line typed in UTF-8 into a Windows-1252 file reads as UTF-8, and is named; a letter
        // and a sign of another line that form a character of another script ("\xDF\x93", U+07D3)
        // do not make it UTF-8.
        {"Caf\xE9,p\xE4ssw\xF6rd,\xDC"
         "bel,\xC4rger\r\nK\xC3\xB6ln \xE2\x82\xAC\nGru\xDF\x93\r\xC3\xA9"sv,
         u"Caf\u00e9,p\u00e4ssw\u00f6rd,\u00dcbel,\u00c4rger\r\nK\u00f6ln "
         u"\u20ac\nGru\u00df\u201c\r\u00e9",
         u"2 lines were UTF-8 in a Windows-1252 file (the first line 2): their characters were "
         u"read as UTF-8"},
        // UTF-8 with a stray Windows-1252 byte: only that byte is read otherwise.
        {"K\xC3\xB6ln\r\nCaf\xE9 \xE2\x82\xAC"sv, u"K\u00f6ln\r\nCaf\u00e9 \u20ac",
         oneLine(2, kStray)},
        // A letter and a sign that form a character of another script count a quarter: one
        // stray byte outvotes three of them.
        {"Gru\xDF\x99,\xDF\xBF,\xD6\x9F,\x80"sv,
         u"Gru\u00df\u2122,\u00df\u00bf,\u00d6\u0178,\u20ac", u""},
        // One UTF-8 character against one stray byte: UTF-8 wins the tie.
        {"\xC3\xA9\n\x80"sv, u"\u00e9\n\u20ac", oneLine(2, kStray)},
        // CR, LF and CR LF each end one line; lines with strays are counted, not the bytes.
        {"a\rb\r\n\xE2\x82\xAC\xE2\x82\xAC\xC3\xA9\n\xE9\xE9\n\n\x80"sv,
         u"a\rb\r\n\u20ac\u20ac\u00e9\n\u00e9\u00e9\n\n\u20ac",
         u"2 lines were not valid UTF-8 (the first line 4): their " + kStray},
        // Cut short inside its last character, the file stays UTF-8: the cut bytes are strays.
        {"K\xC3\xB6ln\nK\xC3"sv, u"K\u00f6ln\nK\u00c3", oneLine(2, kStray)},
        {"\xE2\x82\xAC\r\n\xE2\x82"sv, u"\u20ac\r\n\u00e2\u201a", oneLine(2, kStray)},
        // Also where that character was its only non-ASCII one: nothing speaks for Windows-1252.
        {"ab\ncd\xC3"sv, u"ab\ncd\u00c3", oneLine(2, kStray)},
        // After the UTF-8 mark invalid bytes become U+FFFD, and are named too.
        {"\xEF\xBB\xBF"
         "a\r\n\xC3\xA9p\xFFss\r\n\xFE"sv,
         u"a\r\n\u00e9p\uFFFDss\r\n\uFFFD",
         u"2 lines were not valid UTF-8 (the first line 2): their invalid bytes were replaced "
         u"by \uFFFD"},
        // UTF-16LE after its mark; an odd last byte is half a character, dropped and named.
        {"\xFF\xFE"
         "a\0\r\0\n\0\xAC\x20"
         "b\0\x01"sv,
         u"a\r\n\u20acb",
         u"the file ends inside a character on line 2: that half character was dropped"},
        {"\xFF\xFE"
         "a\0"sv,
         u"a", u""},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const DecodedText decoded = decodeTextFile(cases[i].bytes);
        EXPECT_EQ(decoded.text, cases[i].text);
        EXPECT_EQ(decoded.note, cases[i].note);
    }
}

}  // namespace
}  // namespace vlt
