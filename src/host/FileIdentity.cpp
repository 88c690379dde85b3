/*
 * Takes a FileIdentity from fstat of an open descriptor, times to the nanosecond, so two snapshots
 * compare equal only while all of these stay the same.
 */
#include "host/FileIdentity.h"

#include <sys/stat.h>

namespace vlt {

std::optional<FileIdentity> identityOf(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return std::nullopt;
    }
    return FileIdentity{info.st_dev,         info.st_ino,          info.st_size,
                        info.st_mtim.tv_sec, info.st_mtim.tv_nsec, info.st_ctim.tv_sec,
                        info.st_ctim.tv_nsec};
}

}  // namespace vlt
