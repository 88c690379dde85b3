#pragma once
// How the previewer shows an attachment, decided from its bytes alone.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vlt::peekpane {

enum PreviewMode { RtfMode = 0, TextMode = 1 };

// RTF when the data starts with "{\rtf" and its last five bytes hold a "}"; anything shorter
// than five bytes is text.
PreviewMode DetectPreviewMode(const std::uint8_t* data, std::size_t size);

// The text shown in either mode: the text up to its first zero character, read as any text file
// a user brings in (common/TextFile.h): UTF-16LE or UTF-8 when marked, else UTF-8 when valid,
// else Windows-1252 (or UTF-8 with stray Windows-1252 bytes).
std::u16string PreviewText(const std::uint8_t* data, std::size_t size);

// The window title for the mode.
const char16_t* PreviewTitle(PreviewMode mode);

}  // namespace vlt::peekpane
