#pragma once
// Conversions between the UTF-16 the vault keeps and the UTF-8 of files and messages.

#include <string>
#include <string_view>

namespace vlt {

// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string toUtf8(std::u16string_view text);
// UTF-8 to UTF-16; invalid or overlong sequences become U+FFFD. An ASCII byte always stays one
// character of its own, so a text may be split at ASCII bytes before or after decoding alike.
std::u16string fromUtf8(std::string_view text);
// The same, appended to `out` (no copy of a secret is left behind).
void appendFromUtf8(std::u16string& out, std::string_view text);
// Whether the bytes are well-formed UTF-8 (no sequence fromUtf8 would replace).
bool isValidUtf8(std::string_view text);
// How many of the leading bytes are well-formed UTF-8, and whether the bytes after them are the
// start of a well-formed sequence that the end of the text cuts off.
struct Utf8Prefix {
    std::size_t valid = 0;
    bool cutAtEnd = false;
};
Utf8Prefix validUtf8Prefix(std::string_view text);
// Plain ASCII (or UTF-8) literal to UTF-16, for messages built from narrow strings.
inline std::u16string u16(std::string_view text) {
    return fromUtf8(text);
}

}  // namespace vlt
