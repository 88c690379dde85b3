/*
 * Works out where a container's rescue copies may lie, and writes, finds and removes them there;
 * it also hooks them into an AtomicFile's rewrite. RescueCopyPaths is the one source of places for
 * all the others: the spot beside the file comes first and the data-folder spot, named by a digest
 * of the absolute path, second. Writing tries the places in that order and stops at the first that
 * commits. Finding opens each place, checks owners, drops copies equal to the file and sorts the
 * rest newest first. KeepRescueCopy installs a guard that first completes a file torn by an
 * earlier rewrite and then writes the new copy, plus a cleanup that removes the copies.
 */
#include "engine/container/RescueCopy.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "common/AtomicFile.h"
#include "common/Folders.h"
#include "engine/container/TornRewrite.h"

namespace vlt {

namespace {

constexpr char kRescueFolder[] = "Rescue";
constexpr std::size_t kKeyBytes = 16;  // 128 bits of the path's digest name its copy
// sameContent reads both files this many bytes (1 MiB) at a time, so two buffers of this size are
// all it holds.
constexpr std::size_t kCompareChunk = 1 << 20;

// The file really rewritten: links resolved where the file exists, else made absolute.
std::string absoluteTarget(const std::string& target) {
    // realpath with a null buffer allocates its result, which must be freed; it fails when the
    // target does not exist yet, as on a first save.
    if (char* real = ::realpath(target.c_str(), nullptr)) {
        std::string resolved = real;
        std::free(real);
        return resolved;
    }
    // For a missing target the path is made absolute against the working folder and "." and ".."
    // are removed as text; if even that fails, the path is used as given.
    std::error_code error;
    const auto absolute = std::filesystem::absolute(target, error);
    return error ? target : absolute.lexically_normal().string();
}

// The first 16 bytes of the path's SHA-256 in lowercase hex, 32 characters (a byte 0xa5 gives
// "a5"). It is empty when hashing fails, and RescueCopyPaths then offers no data-folder place.
std::string pathKey(const std::string& absolute) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(absolute.data(), absolute.size(), out, &length, EVP_sha256(), nullptr) != 1 ||
        length < kKeyBytes) {
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string key;
    for (std::size_t i = 0; i < kKeyBytes; ++i) {
        key += kHex[out[i] >> 4];
        key += kHex[out[i] & 15];
    }
    return key;
}

bool sameContent(const FileSource& first, const FileSource& second) {
    if (first.size() != second.size()) {
        return false;
    }
    std::vector<std::uint8_t> left(kCompareChunk);
    std::vector<std::uint8_t> right(kCompareChunk);
    for (std::uint64_t at = 0; at < first.size(); at += kCompareChunk) {
        const auto n =
            static_cast<std::size_t>(std::min<std::uint64_t>(kCompareChunk, first.size() - at));
        if (!first.readAt(at, left.data(), n) || !second.readAt(at, right.data(), n) ||
            !std::equal(left.begin(), left.begin() + static_cast<std::ptrdiff_t>(n),
                        right.begin())) {
            return false;
        }
    }
    return true;
}

// The owner of the file a copy belongs to; this user when it cannot be told.
uid_t ownerOf(const std::string& target) {
    struct stat info {};
    return ::stat(target.c_str(), &info) == 0 ? info.st_uid : ::geteuid();
}

// The data folder's folder of copies is as private as the copies in it: made owner-only, and not
// used (an error number) when it is a link, no folder, or belongs to neither this user nor
// `owner`, the owner of the file whose copies it holds.
int checkRescueFolder(const std::string& folder, uid_t owner) {
    // O_NOFOLLOW and O_DIRECTORY make the open fail for a link or a non-folder, and that errno is
    // the refusal.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    struct stat info {};
    int error = ::fstat(fd, &info) == 0 ? 0 : errno;
    // Any other owner is refused. Only a folder of this user's own is tightened to 0700; one owned
    // by `owner` is accepted as it is.
    if (error == 0 && info.st_uid != ::geteuid() && info.st_uid != owner) {
        error = EPERM;
    } else if (error == 0 && info.st_uid == ::geteuid() && (info.st_mode & 077) != 0 &&
               ::fchmod(fd, 0700) != 0) {
        error = errno;
    }
    ::close(fd);
    return error;
}

// A file torn by an earlier rewrite needs that rewrite's copy until it is whole again: it is
// completed from the copy before a new copy may take the copy's place. 0, or the error number.
int completeTornFile(const std::string& target, const std::string& dataFolder,
                     const FileWriter& writer) {
    // The copies are tested newest first, and the first that tore the file is written back over
    // it. When copies exist but the target will not open, that errno fails the save.
    std::vector<FoundCopy> copies = FindRescueCopies(target, dataFolder);
    if (copies.empty()) {
        return 0;
    }
    FileSource file;
    if (!file.open(target)) {
        return errno;
    }
    for (const FoundCopy& copy : copies) {
        if (TornByRewriteFrom(file, copy.file)) {
            return CompleteRewrite(target, copy.file, writer);
        }
    }
    return 0;
}

}  // namespace

// /home/u/a.vlt gives /home/u/.a.vlt.rescue. With no slash, rfind gives npos and npos + 1 wraps to
// 0, so the folder part is empty and the whole text is the name.
std::vector<std::string> RescueCopyPaths(const std::string& target, const std::string& dataFolder) {
    const std::string absolute = absoluteTarget(target);
    const auto slash = absolute.rfind('/');
    std::vector<std::string> paths{absolute.substr(0, slash + 1) + "." +
                                   absolute.substr(slash + 1) + ".rescue"};
    const std::string key = pathKey(absolute);
    // The data-folder place exists only when both a folder and a key do.
    if (!dataFolder.empty() && !key.empty()) {
        paths.push_back(dataFolder + kRescueFolder + "/" + key + ".vlt");
    }
    return paths;
}

int WriteRescueCopy(const std::string& target, const std::string& dataFolder,
                    std::span<const std::uint8_t> image, const FileWriter& writer) {
    int error = ENOENT;
    const std::vector<std::string> paths = RescueCopyPaths(target, dataFolder);
    for (const std::string& path : paths) {
        // Only the data-folder place needs its Rescue folder; mkdir's result is ignored, because
        // checkRescueFolder judges whatever is there.
        if (&path != &paths.front()) {
            ::mkdir(FolderOf(path).c_str(), 0700);
            // For writing, only a folder of this user's own is accepted.
            if (const int refused = checkRescueFolder(FolderOf(path), ::geteuid()); refused != 0) {
                error = refused;
                continue;
            }
        }
        AtomicFile copy(path, writer, 0600);
        copy.replaceByRenameOnly();
        if (copy.open() && copy.write(image) && copy.commit()) {
            return 0;
        }
        // This place's error is kept and the next place is tried, so a total failure reports the
        // last place's error.
        error = copy.error();
    }
    return error;
}

std::vector<FoundCopy> FindRescueCopies(const std::string& target, const std::string& dataFolder) {
    FileSource file;
    const bool fileOpen = file.open(target);
    // When the target cannot be opened its owner is unknown, so only this user's copies are
    // accepted.
    const uid_t targetOwner = fileOpen ? file.info().st_uid : ::geteuid();
    std::vector<FoundCopy> found;
    const std::vector<std::string> paths = RescueCopyPaths(target, dataFolder);
    for (const std::string& path : paths) {
        FileSource copy;
        // The Rescue folder may belong to the target's owner here, e.g. when root reads copies
        // another user's saves made.
        if ((&path != &paths.front() && checkRescueFolder(FolderOf(path), targetOwner) != 0) ||
            !copy.open(path, O_NOFOLLOW)) {
            continue;
        }
        // Made by this user or by the file's owner, never planted by a third.
        const struct stat& info = copy.info();
        if ((info.st_uid != ::geteuid() && info.st_uid != targetOwner) ||
            (fileOpen && sameContent(copy, file))) {
            continue;
        }
        found.push_back({path, std::move(copy)});
    }
    // stable_sort keeps the copy beside the file ahead of the data-folder one when their times
    // match to the nanosecond.
    std::stable_sort(found.begin(), found.end(), [](const FoundCopy& a, const FoundCopy& b) {
        const auto& left = a.file.info().st_mtim;
        const auto& right = b.file.info().st_mtim;
        return left.tv_sec > right.tv_sec ||
               (left.tv_sec == right.tv_sec && left.tv_nsec > right.tv_nsec);
    });
    return found;
}

FoundCopy FindRescueCopy(const std::string& target, const std::string& dataFolder) {
    std::vector<FoundCopy> found = FindRescueCopies(target, dataFolder);
    return found.empty() ? FoundCopy{} : std::move(found.front());
}

void RemoveRescueCopies(const std::string& target, const std::string& dataFolder) {
    const std::vector<std::string> paths = RescueCopyPaths(target, dataFolder);
    for (const std::string& path : paths) {
        // The Rescue folder is checked before anything in it is unlinked; a folder is synced only
        // after an unlink in it succeeded.
        if ((&path == &paths.front() || checkRescueFolder(FolderOf(path), ownerOf(target)) == 0) &&
            ::unlink(path.c_str()) == 0) {
            SyncFolder(FolderOf(path));
        }
    }
}

void KeepRescueCopy(AtomicFile& file, const std::string& dataFolder, const FileWriter& writer) {
    // A nonzero result of the first callback is the save's error. dataFolder is captured by value
    // but writer by reference, which is why writer must outlive the file.
    file.guardRewrite(
        [dataFolder, &writer](const std::string& target, std::span<const std::uint8_t> content) {
            // Completion comes first, because the new copy replaces the old one that a torn file
            // still needs.
            if (const int error = completeTornFile(target, dataFolder, writer); error != 0) {
                return error;
            }
            return WriteRescueCopy(target, dataFolder, content, writer);
        },
        [dataFolder](const std::string& target) { RemoveRescueCopies(target, dataFolder); });
}

}  // namespace vlt
