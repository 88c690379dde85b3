/*
 * Converts between Windows-1252 bytes and UTF-16. Bytes outside 0x80..0x9F are their own code
 * points; bytes in that range go through a 32-entry table, and encoding searches that table,
 * writing '?' for anything it lacks.
 */
#include "common/Windows1252.h"

namespace vlt {

// The characters of the bytes 0x80..0x9F; the others are their own code points.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t fromWindows1252(char byte) {
    const auto b = static_cast<unsigned char>(byte);
    // The cast to unsigned char keeps bytes above 0x7F from going negative, so byte 0x85 reads
    // table index 5.
    return (b >= 0x80 && b < 0xA0) ? kWindows1252High[b - 0x80] : static_cast<char16_t>(b);
}

std::u16string fromWindows1252(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char ch : text) {
        out += fromWindows1252(ch);
    }
    return out;
}

std::string toWindows1252(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        char byte = '?';
        // Characters 0x80..0x9F and those above 0xFF fall to the table search, so U+0081 finds
        // index 1 and gives byte 0x81 back.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            byte = static_cast<char>(c);
        } else {
            for (int k = 0; k < 32; ++k) {
                if (kWindows1252High[k] == c) {
                    byte = static_cast<char>(0x80 + k);
                }
            }
            // A surrogate pair is one character, so one '?'.
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                text[i + 1] < 0xE000) {
                ++i;
            }
        }
        out += byte;
    }
    return out;
}

}  // namespace vlt
