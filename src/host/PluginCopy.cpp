/*
 * Makes and removes the private copies of plugin files being installed. make creates the copy with
 * mkostemp, locks it with flock and fills it from the source. place then gives it its final mode
 * and name. discard or the destructor unlink it unless it was placed. removeStaleCopies deletes
 * only the copies whose lock it can take, so a copy that a running install still holds is kept.
 */
#include "host/PluginCopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "common/RegularFile.h"
#include "host/PluginLibrary.h"

namespace vlt {
namespace {

constexpr std::string_view kCopyPrefix = ".plugin-";
constexpr std::size_t kCopyRandomChars = 6;  // as mkostemp puts in for "XXXXXX"

// A copy's name is the prefix plus exactly six letters or digits, e.g. ".plugin-a1B2c3"; every
// other name in the folder is left alone.
bool namedAsCopy(std::string_view name) {
    if (!name.starts_with(kCopyPrefix) || name.size() != kCopyPrefix.size() + kCopyRandomChars) {
        return false;
    }
    name.remove_prefix(kCopyPrefix.size());
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

}  // namespace

PluginCopy::~PluginCopy() {
    discard();
}

void PluginCopy::discard() {
    if (!path_.empty() && !placed_) {
        ::unlink(path_.c_str());
    }
    // path_ is cleared, so a second call, or the destructor after discard, unlinks nothing.
    path_.clear();
}

PluginCopy::Result PluginCopy::make(int source, const std::string& folder) {
    std::string name =
        (std::filesystem::path(folder) / (std::string(kCopyPrefix) + "XXXXXX")).string();
    // mkostemp creates the file exclusively, owner-only.
    file_.reset(::mkostemp(name.data(), O_CLOEXEC));
    if (!file_) {
        return Result::Failed;
    }
    path_ = name;
    // The lock is taken before any byte is copied, so removeStaleCopies in another program skips
    // the copy while it is filled.
    if (::flock(file_.get(), LOCK_EX) != 0) {
        return Result::Failed;
    }
    std::vector<char> chunk(64 * 1024);
    std::int64_t copied = 0;
    for (;;) {
        // pread at offset `copied` leaves the source's file position as it was.
        const ssize_t n = ::pread(source, chunk.data(), chunk.size(), copied);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return Result::Failed;
        }
        if (n == 0) {
            break;
        }
        copied += n;
        // The check comes before the write, so the chunk that crosses the limit is never written.
        if (copied > kMaxPluginFileSize) {
            return Result::TooLarge;
        }
        if (!WriteFully(file_.get(), chunk.data(), static_cast<std::size_t>(n))) {
            return Result::Failed;
        }
    }
    return ::fsync(file_.get()) == 0 ? Result::Copied : Result::Failed;
}

bool PluginCopy::place(const std::string& target) {
    // A failed fchmod stops before the rename, so the copy keeps its private name and is removed
    // later.
    if (::fchmod(file_.get(), 0644) != 0 || ::rename(path_.c_str(), target.c_str()) != 0) {
        return false;
    }
    placed_ = true;
    return true;
}

void removeStaleCopies(const std::string& folder) {
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        return;
    }
    const int at = ::dirfd(listing);
    while (const dirent* entry = ::readdir(listing)) {
        if (!namedAsCopy(entry->d_name)) {
            continue;
        }
        const Descriptor copy(
            ::openat(at, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat info {};
        // LOCK_NB makes a copy that is still locked be skipped rather than waited for; the lock of
        // a program that ended went with its descriptor.
        if (copy && ::fstat(copy.get(), &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == ::geteuid() && ::flock(copy.get(), LOCK_EX | LOCK_NB) == 0) {
            ::unlinkat(at, entry->d_name, 0);
        }
    }
    ::closedir(listing);
}

}  // namespace vlt
