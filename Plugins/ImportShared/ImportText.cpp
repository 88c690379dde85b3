#include "ImportText.h"

#include <openssl/crypto.h>

#include <algorithm>

#include "common/TextFile.h"

namespace vlt::import {

void wipe(std::string& text) {
    if (!text.empty()) {
        OPENSSL_cleanse(text.data(), text.size());
    }
    text.clear();
}

void wipe(std::u16string& text) {
    if (!text.empty()) {
        OPENSSL_cleanse(text.data(), text.size() * sizeof(char16_t));
    }
    text.clear();
}

std::u16string importText(std::string_view bytes, std::vector<std::u16string>& notes) {
    DecodedText decoded = decodeTextFile(bytes);
    if (!decoded.note.empty()) {
        notes.push_back(std::move(decoded.note));
    }
    return std::move(decoded.text);
}

std::u16string importFirstLine(std::string_view bytes) {
    // Ever longer stretches of the bytes, so that the line is found whatever its length. A
    // stretch that cuts a character decodes it into text past the line end or into no line end:
    // the line's own characters, line end included, read as in the whole file.
    for (std::size_t size = std::min<std::size_t>(bytes.size(), 4096);;
         size = std::min(bytes.size(), 2 * size)) {
        std::u16string text = decodeTextFile(bytes.substr(0, size)).text;
        const std::size_t start = text.find_first_not_of(u" \r\n");
        const std::size_t end =
            start == std::u16string::npos ? start : text.find_first_of(u"\r\n", start);
        if (end != std::u16string::npos || size == bytes.size()) {
            std::u16string line = text.substr(0, end == std::u16string::npos ? end : end + 1);
            wipe(text);
            return line;
        }
        wipe(text);
    }
}

}  // namespace vlt::import
