/*
 * Decides from an attachment's raw bytes whether it is previewed as RTF or as text, cuts the bytes
 * at the first zero character before decoding them, and names the window title for each mode.
 */
#include "PreviewMode.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "common/TextFile.h"

namespace vlt::peekpane {

PreviewMode DetectPreviewMode(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kProbe = 5;
    if (data == nullptr || size < kProbe || std::memcmp(data, "{\\rtf", kProbe) != 0) {
        return TextMode;
    }
    const std::uint8_t* tail = data + size - kProbe;
    // Only the last five bytes are searched. For example, "{\rtf1 x}\r\n" ends in " x}\r\n" and so
    // counts as RTF, while exactly "{\rtf" does not.
    return std::find(tail, data + size, '}') != data + size ? RtfMode : TextMode;
}

std::u16string PreviewText(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr) {
        return {};
    }
    // A zero character ends the text: in UTF-16LE two zero bytes in one character.
    std::size_t length = size;
    // After the UTF-16LE mark, zeros are checked in aligned pairs so that the zero high byte in 41
    // 00 does not end the text; without such a pair the length stays size.
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        for (std::size_t i = 2; i + 1 < size; i += 2) {
            if (data[i] == 0 && data[i + 1] == 0) {
                length = i;
                break;
            }
        }
    } else {
        length = static_cast<std::size_t>(std::find(data, data + size, 0) - data);
    }
    return decodeTextFile(std::string_view(reinterpret_cast<const char*>(data), length)).text;
}

const char16_t* PreviewTitle(PreviewMode mode) {
    return mode == RtfMode ? u"Preview Text Plugin (VLT)  - RTF Mode"
                           : u"Preview Text Plugin (VLT)  - Simple Text Mode";
}

}  // namespace vlt::peekpane
