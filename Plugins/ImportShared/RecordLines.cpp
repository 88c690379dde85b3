#include "RecordLines.h"

#include "common/Utf.h"

namespace vlt::import {

namespace {

// How many records of a kind the message names by their line.
constexpr std::size_t kNamedLines = 5;

}  // namespace

void RecordLines::add(std::size_t line) {
    if (count_++ < kNamedLines) {
        lines_.push_back(line);
    }
}

std::u16string RecordLines::note(std::u16string_view one, std::u16string_view many,
                                 std::u16string_view tailOne, std::u16string_view tailMany) const {
    const bool single = count_ == 1;
    std::u16string lines;
    for (const std::size_t line : lines_) {
        lines += (lines.empty() ? u"" : u", ") + u16(std::to_string(line));
    }
    if (count_ > lines_.size()) {
        lines += u", ...";
    }
    return u16(std::to_string(count_)) + u" " + std::u16string(single ? one : many) +
           (single ? u" (line " : u" (lines ") + lines + u"): " +
           std::u16string(single ? tailOne : tailMany);
}

}  // namespace vlt::import
