/*
 * Helpers for moving attachment files between disk and a vault: sizing and reading a file to
 * attach, turning a stored name into a file name, and writing extracted bytes. Reading opens the
 * file only as a regular one. Writing goes through a temporary file in the target's folder that is
 * renamed over the name, so a failed write leaves the name as it was.
 */
#include "engine/vault/AttachmentFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "common/Folders.h"
#include "common/RegularFile.h"
#include "common/Utf.h"
#include "engine/text/Text.h"

namespace vlt {

// -1 stands both for a failed stat and for anything that is not a regular file; stat follows
// links, so a link to a regular file gives that file's size.
std::int64_t AttachableFileSize(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return -1;
    }
    return static_cast<std::int64_t>(info.st_size);
}

// Every file gets the archive bit; read-only means the owner has no write permission, and a failed
// stat yields the archive bit alone.
std::int32_t FileAttributeBits(const std::string& path) {
    struct stat info {};
    const bool readOnly = ::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0;
    return kAttributeArchive | (readOnly ? kAttributeReadOnly : 0);
}

bool ReadFileInto(const std::string& path, SecureBuffer& block) {
    // A FIFO or device put in the file's place since its size was read is refused, not read.
    const int fd = OpenRegularFile(path, O_RDONLY, 0, nullptr);
    if (fd < 0) {
        return false;
    }
    const bool whole = ReadFullyAt(fd, 0, block.data(), block.size());
    ::close(fd);
    return whole;
}

// The name is cut to its fileNamePart; an empty name, "." or "..", or one holding a control
// character (below 0x20, or 0x7f), yields nullopt.
std::optional<std::string> SafeFileName(std::u16string_view storedName) {
    const std::u16string name = fileNamePart(storedName);
    if (name.empty() || name == u"." || name == u"..") {
        return std::nullopt;
    }
    for (char16_t c : name) {
        if (c < 0x20 || c == 0x7f) {
            return std::nullopt;
        }
    }
    return toUtf8(name);
}

// lstat does not follow links, so a dangling link counts as taken too.
bool PathTaken(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool WriteAttachmentFile(const std::string& path, std::span<const std::uint8_t> bytes,
                         std::int32_t attributes) {
    // An existing directory, or a regular file without owner write, is refused; any other entry, a
    // link included, is replaced by the rename.
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0) {
        const bool readOnlyFile = S_ISREG(existing.st_mode) && (existing.st_mode & S_IWUSR) == 0;
        if (S_ISDIR(existing.st_mode) || readOnlyFile) {
            return false;
        }
    }
    const std::size_t slash = path.rfind('/');
    // With no slash, rfind gives npos and npos + 1 wraps to 0, so the temporary file goes in the
    // current folder.
    std::string temp = path.substr(0, slash + 1) + ".vlt-extract-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const mode_t mode = (attributes & kAttributeReadOnly) != 0 ? 0400 : 0600;
    GiveFolderOwner(fd, FolderOf(path));
    bool ok =
        WriteFully(fd, bytes.data(), bytes.size()) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    // close runs even after a failed write, and its own failure also counts.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    // On any failure the temporary file is removed and the target is left as it was.
    if (!ok) {
        ::unlink(temp.c_str());
    }
    return ok;
}

}  // namespace vlt
