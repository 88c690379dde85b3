#include "ImportText.h"

#include <openssl/crypto.h>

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

}  // namespace vlt::import
