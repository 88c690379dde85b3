#pragma once
// The encoding of a text file a user brings in (an import file, an attachment shown as text),
// which may carry no byte-order mark to tell it.

#include <string>
#include <string_view>

namespace vlt {

struct DecodedText {
    std::u16string text;
    // Empty, or what the reading had to guess or replace, naming the first line it touched:
    // "line 7 was not valid UTF-8: its stray bytes were read as Windows-1252".
    std::u16string note;
};

// After the mark FF FE, UTF-16LE (an odd last byte, half a character, is dropped). After the
// UTF-8 byte-order mark, UTF-8 (an invalid sequence becomes U+FFFD). Without a mark, UTF-8 or
// Windows-1252, or UTF-8 with stray Windows-1252 bytes, as TextFile.cpp decides.
DecodedText decodeTextFile(std::string_view bytes);

}  // namespace vlt
