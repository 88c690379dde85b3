#include "LibraryFolder.h"

#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>

namespace tapboard {
namespace {

bool octalDigit(char c) {
    return c >= '0' && c <= '7';
}

// The file of one mapping, by its address range, as the kernel links it in `links`: unescaped.
std::string mappedFile(const std::string& links, std::uintptr_t start, std::uintptr_t end) {
    std::ostringstream name;
    name << links << '/' << std::hex << start << '-' << end;
    std::string target(4096, '\0');
    const ssize_t size = ::readlink(name.str().c_str(), target.data(), target.size());
    if (size <= 0 || static_cast<std::size_t>(size) >= target.size()) {
        return {};
    }
    target.resize(static_cast<std::size_t>(size));
    return target;
}

}  // namespace

std::string DecodeMapsPath(std::string_view path) {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '\\' && i + 3 < path.size() && octalDigit(path[i + 1]) &&
            octalDigit(path[i + 2]) && octalDigit(path[i + 3]) && path[i + 1] <= '3') {
            out += static_cast<char>((path[i + 1] - '0') * 64 + (path[i + 2] - '0') * 8 +
                                     (path[i + 3] - '0'));
            i += 3;
        } else {
            out += path[i];
        }
    }
    return out;
}

std::string LibraryFolder(const void* address, const std::string& links) {
    const auto here = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream maps("/proc/self/maps");
    // Each line: "start-end perms offset device inode path", the path the only field with a '/'.
    for (std::string line; std::getline(maps, line);) {
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::istringstream range(line);
        range >> std::hex >> start >> dash >> end;
        const std::size_t at = line.find('/');
        if (!range || dash != '-' || here < start || here >= end || at == std::string::npos) {
            continue;
        }
        // The kernel's link to the file has its name as it is; the map's line, where that link
        // cannot be read, has it escaped.
        std::string path = mappedFile(links, start, end);
        if (path.empty()) {
            path = DecodeMapsPath(std::string_view(line).substr(at));
        }
        return path.substr(0, path.rfind('/') + 1);
    }
    return {};
}

}  // namespace tapboard
