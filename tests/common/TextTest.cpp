/*
 * Checks the text helpers: conversion between UTF-16 and UTF-8 with replacement of broken
 * sequences, the UTF-8 validity test, Windows-1252 decoding, trimming of blanks and ASCII-only
 * case folding.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/AsciiCase.h"
#include "common/Trim.h"
#include "common/Utf.h"
#include "common/Windows1252.h"

namespace vlt {
namespace {

TEST(Utf, RoundTripsEveryPlane) {
    std::u16string text = u"abc \u00e9\u20ac \U0001F511 \uFFFF";
    EXPECT_EQ(toUtf8(text), "abc \xc3\xa9\xe2\x82\xac \xf0\x9f\x94\x91 \xef\xbf\xbf");
    EXPECT_EQ(fromUtf8(toUtf8(text)), text);
}

TEST(Utf, BrokenSequencesBecomeReplacementCharacters) {
    // Lone surrogate halves cannot be encoded and each becomes one replacement character, while
    // the text after them is kept.
    EXPECT_EQ(toUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xef\xbf\xbdx");
    EXPECT_EQ(toUtf8(std::u16string(1, char16_t(0xDC00))), "\xef\xbf\xbd");
    EXPECT_EQ(fromUtf8("\xff"
                       "a"),
              u"\uFFFDa");
    EXPECT_EQ(fromUtf8("\xc0\xaf"), u"\uFFFD\uFFFD");    // overlong '/'
    EXPECT_EQ(fromUtf8("\xe2\x82"), u"\uFFFD");          // cut short at the end
    EXPECT_EQ(fromUtf8("\xed\xa0\x80"), u"\uFFFD");      // encoded surrogate
    EXPECT_EQ(fromUtf8("\xf4\x90\x80\x80"), u"\uFFFD");  // past U+10FFFF
}

TEST(Utf, ValidExactlyWhenDecodingKeepsEveryByte) {
    // Every string of one to four bytes where UTF-8's rules change, alone and amid ASCII (which
    // is checked eight bytes at a time).
    const unsigned char kEdges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0,
                                    0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xED,
                                    0xEE, 0xEF, 0xF0, 0xF3, 0xF4, 0xF5, 0xFF};
    // With 23 edge bytes there are 23 strings of length 1 and 23^4 = 279841 of length 4.
    const std::size_t n = std::size(kEdges);
    for (std::size_t length = 1; length <= 4; ++length) {
        std::size_t count = 1;
        for (std::size_t i = 0; i < length; ++i) {
            count *= n;
        }
        for (std::size_t code = 0; code < count; ++code) {
            std::string bytes;
            // `code` is read as a number in base `n`, with its lowest digit first, so each value
            // picks a distinct byte string.
            for (std::size_t c = code, i = 0; i < length; ++i, c /= n) {
                bytes += static_cast<char>(kEdges[c % n]);
            }
            for (const std::string& text : {bytes, "abcdefg" + bytes + "hijklmnop"}) {
                // A string counts as valid exactly when a round trip through UTF-16 gives back the
                // same bytes; the padded form also exercises the eight-bytes-at-a-time ASCII path.
                ASSERT_EQ(isValidUtf8(text), toUtf8(fromUtf8(text)) == text)
                    << testing::PrintToString(text);
            }
        }
    }
    EXPECT_TRUE(isValidUtf8(""));
    EXPECT_TRUE(isValidUtf8("\xF4\x8F\xBF\xBF"));   // U+10FFFF
    EXPECT_FALSE(isValidUtf8("\xF4\x90\x80\x80"));  // past it
}

TEST(Windows1252, HighBytesMapToTheirCodePoints) {
    EXPECT_EQ(fromWindows1252("\x80\x9f\xa9\xff"
                              "a"),
              u"\u20AC\u0178\u00A9\u00FFa");
    // A byte that Windows-1252 leaves undefined maps to the code point of the same value.
    EXPECT_EQ(fromWindows1252("\x81"), u"\u0081");
}

TEST(TextHelpers, TrimRemovesBlanksOnly) {
    EXPECT_EQ(trimBlanks(u"  a b  "), u"a b");
    // By default only spaces are blanks, so tabs stay.
    EXPECT_EQ(trimBlanks(u"\ta\t"), u"\ta\t");
    EXPECT_EQ(trimBlanks(u"   "), u"");
}

TEST(TextHelpers, CaseFoldingTouchesAsciiOnly) {
    EXPECT_EQ(lowerAscii(u"AbC\u00C9"), u"abc\u00C9");
}

TEST(TextHelpers, TrimTakesUtf8AndTabsWhenAsked) {
    // The UTF-8 overload trims by bytes and leaves the multi-byte letter whole.
    EXPECT_EQ(trimBlanks(std::string_view(" \t\xc3\xa9 \t"), Blanks::SpacesAndTabs), "\xc3\xa9");
    EXPECT_EQ(trimLeadingBlanks(u"\t a \t", Blanks::SpacesAndTabs), u"a \t");
    EXPECT_EQ(trimTrailingBlanks(u"\t a \t", Blanks::SpacesAndTabs), u"\t a");
}

}  // namespace
}  // namespace vlt
