#pragma once
// Small text helpers of the readers: wiping, and the text of an import file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vlt::import {

// Overwrites the characters (file contents and fields hold passwords) and empties the text.
void wipe(std::string& text);
void wipe(std::u16string& text);

// Wipes a text when it goes out of scope.
template <typename Text>
class WipeOnExit {
  public:
    explicit WipeOnExit(Text& text) : text_(text) {}
    ~WipeOnExit() { wipe(text_); }
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;

  private:
    Text& text_;
};

// A text file's bytes as text, by the one rule of every text import (common/TextFile.h); what
// the reading had to guess or replace joins the closing message's notes.
std::u16string importText(std::string_view bytes, std::vector<std::u16string>& notes);

// The text up to the end of the first line that holds more than blanks (where a reader's first
// record starts), decoded by the same rule; the whole text when no line end follows it. A header
// is checked on it before the whole file is decoded, at twice the file's size, so that a file of
// another kind is refused at once.
std::u16string importFirstLine(std::string_view bytes);

}  // namespace vlt::import
