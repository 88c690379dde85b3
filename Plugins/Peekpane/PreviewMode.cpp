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
    return std::find(tail, data + size, '}') != data + size ? RtfMode : TextMode;
}

std::u16string PreviewText(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr) {
        return {};
    }
    const std::uint8_t* const end = std::find(data, data + size, 0);
    return fromTextFile(std::string_view(reinterpret_cast<const char*>(data),
                                         static_cast<std::size_t>(end - data)));
}

const char16_t* PreviewTitle(PreviewMode mode) {
    return mode == RtfMode ? u"Preview Text Plugin (VLT)  - RTF Mode"
                           : u"Preview Text Plugin (VLT)  - Simple Text Mode";
}

}  // namespace vlt::peekpane
