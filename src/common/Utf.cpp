/*
 * Converts between UTF-16 and UTF-8 and checks UTF-8, through two helpers that each encode one
 * code point. toUtf8 joins surrogate pairs and hands each code point to appendUtf8.
 * appendFromUtf8, which fromUtf8 wraps, reads a lead byte and its continuation bytes and hands the
 * result, or U+FFFD, to appendUtf16. validUtf8Prefix is a separate scan that stops before the
 * first sequence it rejects, and isValidUtf8 holds only when that scan reaches the end.
 */
#include "common/Utf.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vlt {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Takes a code point up to U+10FFFF; U+00E9, for example, becomes C3 A9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // U+1F600 less 0x10000 is 0xF600: its top ten bits give D83D and its low ten bits give
        // DE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

}  // namespace

std::string toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Only a high surrogate directly followed by a low one is joined; either kind on its own
        // falls to the next branch and becomes U+FFFD.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::u16string fromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    appendFromUtf8(out, text);
    return out;
}

void appendFromUtf8(std::u16string& out, std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        // C0 and C1 (which only start overlong forms), F5 to FF, and a stray continuation byte
        // each become one U+FFFD.
        int extra = b < 0x80                ? 0
                    : b >= 0xC2 && b < 0xE0 ? 1
                    : b >= 0xE0 && b < 0xF0 ? 2
                    : b >= 0xF0 && b < 0xF5 ? 3
                                            : -1;
        if (extra < 0) {
            out += static_cast<char16_t>(kReplacement);
            ++i;
            continue;
        }
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        int taken = 0;
        // Stops at the first byte that is not a continuation byte and leaves it to be decoded
        // afresh, so "\xC3A" gives U+FFFD and then "A".
        while (taken < extra && i + 1 + taken < text.size() &&
               (static_cast<unsigned char>(text[i + 1 + taken]) & 0xC0) == 0x80) {
            c = (c << 6) | (static_cast<unsigned char>(text[i + 1 + taken]) & 0x3F);
            ++taken;
        }
        // Two-byte overlong forms were already refused by the C2 lower bound; E0 80 80 yields 0
        // and is caught here.
        bool overlong = (extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000);
        bool bad = taken < extra || overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF);
        appendUtf16(out, bad ? kReplacement : c);
        i += 1 + taken;
    }
}

Utf8Prefix validUtf8Prefix(std::string_view text) {
    const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = begin + text.size();
    const auto* at = begin;
    while (at < end) {
        // Files are mostly ASCII: eight bytes at a time while none has its high bit set.
        if (end - at >= 8) {
            std::uint64_t eight = 0;
            std::memcpy(&eight, at, sizeof eight);
            // The mask tests the high bit of every byte whatever the byte order, and memcpy avoids
            // an unaligned load.
            if ((eight & 0x8080808080808080) == 0) {
                at += 8;
                continue;
            }
        }
        const unsigned char b = *at;
        if (b < 0x80) {
            ++at;
            continue;
        }
        // The lead byte decides the length and the range of the second byte, which rules out
        // overlong forms, surrogates and code points past U+10FFFF.
        std::ptrdiff_t extra = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            low = b == 0xE0 ? 0xA0 : 0x80;
            high = b == 0xED ? 0x9F : 0xBF;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            low = b == 0xF0 ? 0x90 : 0x80;
            high = b == 0xF4 ? 0x8F : 0xBF;
        } else {
            return {static_cast<std::size_t>(at - begin), false};
        }
        // Only the bytes actually present are checked. For "a\xE2\x82", the E2 starts a fitting
        // sequence with one byte missing, so the result is 1 with cutAtEnd true; a mismatched byte
        // gives cutAtEnd false instead.
        const std::ptrdiff_t present = std::min(extra, end - at - 1);
        bool fits = present == 0 || (at[1] >= low && at[1] <= high);
        for (std::ptrdiff_t k = 2; fits && k <= present; ++k) {
            fits = (at[k] & 0xC0) == 0x80;
        }
        if (!fits || present < extra) {
            return {static_cast<std::size_t>(at - begin), fits};
        }
        at += extra + 1;
    }
    return {text.size(), false};
}

bool isValidUtf8(std::string_view text) {
    return validUtf8Prefix(text).valid == text.size();
}

}  // namespace vlt
