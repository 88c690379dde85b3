#include "common/TextFile.h"

#include "common/IniLines.h"
#include "common/Utf.h"
#include "common/Windows1252.h"

namespace vlt {

std::u16string fromTextFile(std::string_view bytes) {
    if (skipByteOrderMark(bytes) || isValidUtf8(bytes)) {
        return fromUtf8(bytes);
    }
    return fromWindows1252(bytes);
}

}  // namespace vlt
