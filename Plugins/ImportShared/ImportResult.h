#pragma once
// What a reader tells the user when it is done: the window shows the message, whatever the
// result.

#include <cstdint>
#include <string>
#include <vector>

namespace vlt::import {

// Message box icons.
enum : int { kIconError = 16, kIconWarning = 48, kIconInformation = 64 };

struct ImportResult {
    std::int32_t Ok = 0;  // 1 imported, 0 refused
    std::u16string Caption;
    std::u16string Text;
    int Icon = kIconError;
};

inline ImportResult importedSuccessfully() {
    return {1, u"Information", u"File imported successfully!", kIconInformation};
}
// An import that brought in everything it read but had to guess or replace something on the way
// says what, so that the user can look at those entries: "File imported, but <note>; <note>.".
// Without notes it is plain success.
inline ImportResult importedWithNotes(const std::vector<std::u16string>& notes) {
    if (notes.empty()) {
        return importedSuccessfully();
    }
    std::u16string text = u"File imported, but ";
    for (std::size_t i = 0; i < notes.size(); ++i) {
        text += (i == 0 ? u"" : u"; ") + notes[i];
    }
    return {1, u"Warning", text + u".", kIconWarning};
}
// A file that yields no group and no entry says so: the import brought nothing in.
inline ImportResult nothingFound() {
    return {0, u"Warning", u"The file holds no groups or entries: nothing was imported.",
            kIconWarning};
}
inline ImportResult fileLocked() {
    return {0, u"Error", u"The file is locked and could not be read.", kIconError};
}
inline ImportResult refused(std::u16string caption, std::u16string text, int icon) {
    return {0, std::move(caption), std::move(text), icon};
}

}  // namespace vlt::import
