/*
 * Decides whether a file is what an interrupted rewrite from a given rescue copy left of it, and
 * writes the copy back over such a file. TornByRewriteFrom tries the cheap test first: the copy's
 * header at the file's start, within a time window. Only then does it scan the copy's record
 * bodies block by block against the same offsets in the file. CompleteRewrite copies the whole
 * copy over the file in pieces, truncates the file to the copy's size and syncs it.
 */
#include "engine/container/TornRewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/container/ContainerCodec.h"
#include "engine/container/ContainerFormat.h"

namespace vlt {

namespace {

// The longest an interrupted rewrite may have run between making its copy and its last write.
constexpr time_t kRewriteWindow = 10 * 60;
// A match in holdsRecordsOf must cover 16 bytes at one offset in both files.
constexpr std::size_t kCipherBlock = 16;
constexpr std::size_t kCompareChunk = 1 << 20;
constexpr std::size_t kRewritePiece = 64 << 10;  // between two checks, as the save's own rewrite

// Seconds first, then nanoseconds.
bool notLater(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec <= b.tv_nsec);
}

// The copy's header at the file's start, from a rewrite that ran within its time.
bool beginsWithCopyHeader(const FileSource& file, const FileSource& copy) {
    const timespec& changed = file.info().st_mtim;
    // A file changed at 1000 s accepts a copy made from 400 s up to 1000 s.
    const timespec earliest{changed.tv_sec - kRewriteWindow, changed.tv_nsec};
    const timespec& copied = copy.info().st_mtim;
    if (!notLater(copied, changed) || !notLater(earliest, copied)) {
        return false;
    }
    std::array<std::uint8_t, kHeaderSize> fileHead{};
    std::array<std::uint8_t, kHeaderSize> copyHead{};
    return file.readAt(0, fileHead.data(), fileHead.size()) &&
           copy.readAt(0, copyHead.data(), copyHead.size()) && fileHead == copyHead;
}

// Any whole cipher block of the copy's record bodies at the same place in the file. Both files
// are read once, a stretch at a time, and only as far as the first such block.
bool holdsRecordsOf(const FileSource& file, const FileSource& copy) {
    // The copy's frames are read from its own header; a copy whose frames do not check gives no
    // evidence.
    std::array<std::uint8_t, kHeaderSize> head{};
    std::vector<RecordFrame> frames;
    if (!copy.readAt(0, head.data(), head.size()) ||
        !CheckFrames(copy, DecodeHeader(head), frames)) {
        return false;
    }
    // Only offsets that both files hold are compared.
    const std::uint64_t limit = std::min(file.size(), copy.size());
    std::vector<std::uint8_t> ours(kCompareChunk);
    std::vector<std::uint8_t> theirs(kCompareChunk);
    std::uint64_t start = 0;
    std::uint64_t length = 0;
    for (const RecordFrame& frame : frames) {
        const std::uint64_t end = std::min(frame.bodyAt + frame.size, limit);
        for (std::uint64_t at = frame.bodyAt; at + kCipherBlock <= end; at += kCipherBlock) {
            // A block past the loaded window starts a new window of up to 1 MiB at that block, and
            // blocks inside it are then compared from memory.
            if (at + kCipherBlock > start + length) {
                start = at;
                length = std::min<std::uint64_t>(kCompareChunk, limit - at);
                if (!file.readAt(start, ours.data(), length) ||
                    !copy.readAt(start, theirs.data(), length)) {
                    return false;
                }
            }
            if (std::memcmp(ours.data() + (at - start), theirs.data() + (at - start),
                            kCipherBlock) == 0) {
                return true;
            }
        }
        if (end == limit) {
            break;
        }
    }
    return false;
}

}  // namespace

bool TornByRewriteFrom(const FileSource& file, const FileSource& copy) {
    return beginsWithCopyHeader(file, copy) || holdsRecordsOf(file, copy);
}

int CompleteRewrite(const std::string& target, const FileSource& copy, const FileWriter& writer) {
    // There is no O_CREAT or O_TRUNC: the file must exist, and its bytes change only as each piece
    // is written.
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    int error = 0;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        error = EINVAL;
    }
    std::vector<std::uint8_t> piece(kRewritePiece);
    for (std::uint64_t done = 0; error == 0 && done < copy.size();) {
        // Before each piece, the writer's rewriteFault, where there is one, gets the offset
        // reached; a nonzero answer ends the rewrite with that error.
        if (writer.rewriteFault) {
            error = writer.rewriteFault(static_cast<std::size_t>(done));
            if (error != 0) {
                break;
            }
        }
        const auto n =
            static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), copy.size() - done));
        if (!copy.readAt(done, piece.data(), n)) {
            error = EIO;
            break;
        }
        // pwrite may write less than n; done moves on by what was written, and the next piece is
        // read again from there. EINTR retries the same piece.
        const ssize_t written = ::pwrite(fd, piece.data(), n, static_cast<off_t>(done));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A write of zero bytes becomes EIO rather than a loop that never ends.
        if (written <= 0) {
            error = written < 0 ? errno : EIO;
            break;
        }
        done += static_cast<std::uint64_t>(written);
    }
    // Truncating drops the tail of a file longer than the copy, and fsync makes the file durable
    // before success lets the copy be replaced.
    if (error == 0 && (::ftruncate(fd, static_cast<off_t>(copy.size())) != 0 || ::fsync(fd) != 0)) {
        error = errno;
    }
    ::close(fd);
    return error;
}

}  // namespace vlt
