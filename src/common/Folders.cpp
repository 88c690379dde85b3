#include "common/Folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace vlt {

std::string FolderOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void GiveFolderOwner(int fd, const std::string& folder) {
    if (::geteuid() != 0) {
        return;
    }
    struct stat parent {};
    if (::stat(folder.c_str(), &parent) == 0 && parent.st_uid != 0) {
        // Where even root may not give files away (a share that maps root to nobody), the new
        // file stays this process's, as it always was.
        [[maybe_unused]] const int given = ::fchown(fd, parent.st_uid, parent.st_gid);
    }
}

void GiveRootFileToFolderOwner(const std::string& path) {
    if (::geteuid() != 0) {
        return;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 &&
        info.st_uid == 0) {
        GiveFolderOwner(fd, FolderOf(path));
    }
    ::close(fd);
}

bool CreateFolders(const std::string& folder, mode_t mode) {
    std::size_t end = 0;
    while (end < folder.size()) {
        end = std::min(folder.find('/', end + 1), folder.size());
        const std::string level = folder.substr(0, end);
        if (::mkdir(level.c_str(), mode) != 0) {
            continue;
        }
        // The new level itself, never what a link put in its place meanwhile would lead to.
        const int fd = ::open(level.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            GiveFolderOwner(fd, FolderOf(level));
            ::close(fd);
        }
    }
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace vlt
