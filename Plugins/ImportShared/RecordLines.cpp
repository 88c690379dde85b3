/*
 * Gathers the records of one kind by their lines and words the note about them for the closing
 * message. At most kNamedLines records are listed; the rest are only counted.
 */
#include "RecordLines.h"

#include "common/Utf.h"

namespace vlt::import {

namespace {

// How many records of a kind the message names by their line.
constexpr std::size_t kNamedLines = 5;

}  // namespace

// count_ counts every record added, even those past kNamedLines.
void RecordLines::add(std::size_t first, std::size_t last) {
    if (count_++ >= kNamedLines) {
        return;
    }
    if (!lines_.empty()) {
        lines_ += u", ";
    }
    lines_ += u16(std::to_string(first));
    if (last > first) {
        lines_ += u'-';
        lines_ += u16(std::to_string(last));
    }
    severalLines_ = count_ > 1 || last > first;
}

std::u16string RecordLines::note(std::u16string_view one, std::u16string_view many,
                                 std::u16string_view tailOne, std::u16string_view tailMany) const {
    const bool single = count_ == 1;
    return u16(std::to_string(count_)) + u" " + std::u16string(single ? one : many) +
           (severalLines_ ? u" (lines " : u" (line ") + lines_ +
           (count_ > kNamedLines ? u", ...): " : u"): ") +
           std::u16string(single ? tailOne : tailMany);
}

}  // namespace vlt::import
