#pragma once
// The encoding of a text file a user brings in (an import file, an attachment shown as text),
// which may carry no byte-order mark to tell it.

#include <string>
#include <string_view>

namespace vlt {

// After the UTF-8 byte-order mark, UTF-8 (an invalid sequence becomes U+FFFD). Without a mark,
// UTF-8 when the bytes are valid UTF-8, as this platform's locale and nearly every program write
// text today; otherwise Windows-1252, as older Windows programs wrote it, so that no character
// of such a file is lost. The decision is made for the whole file.
std::u16string fromTextFile(std::string_view bytes);

}  // namespace vlt
