#pragma once
// Which file an open descriptor is, and in which state: a file rewritten in place keeps its device
// and inode but not its change time, which no user can set.

#include <sys/types.h>

#include <cstdint>
#include <optional>

namespace vlt {

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0;  // seconds since 1970
    std::int64_t modifiedNs = 0;
    std::int64_t changed = 0;  // seconds since 1970
    std::int64_t changedNs = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The identity of the open file `fd`; nullopt when fstat fails.
std::optional<FileIdentity> identityOf(int fd);

}  // namespace vlt
