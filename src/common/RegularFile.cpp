/*
 * Opens and reads files the user names, and refuses anything that is not a regular file.
 * OpenRegularFile is the gate: ReadRegularFile goes through it, takes the size from its fstat
 * result and reads that many bytes with ReadFullyAt. WriteFully is the matching loop for writes on
 * a descriptor the caller holds. Failures come back as a FileRefusal, and a failed read wipes the
 * buffer before clearing it.
 */
#include "common/RegularFile.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <unistd.h>

#include <cerrno>
#include <new>

namespace vlt {

int OpenRegularFile(const std::string& path, int flags, mode_t mode, FileRefusal* why,
                    struct stat* info) {
    FileRefusal ignored;
    // Binding to a local when no why is given lets every later line set reason unconditionally.
    FileRefusal& reason = why != nullptr ? *why : ignored;
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) {
        // A FIFO without a reader (or a socket) refuses a non-blocking open for writing with
        // ENXIO, a folder with EISDIR.
        reason = errno == ENXIO || errno == EISDIR ? FileRefusal::NotRegular : FileRefusal::Missing;
        return -1;
    }
    struct stat st {};
    // A negative size is refused here too, so ReadRegularFile's cast to an unsigned size cannot
    // wrap.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
        ::close(fd);
        reason = FileRefusal::NotRegular;
        errno = EINVAL;
        return -1;
    }
    // Once the file is known to be regular, the descriptor blocks again for later I/O; if F_GETFL
    // fails, the flag simply stays set.
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) {
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    }
    if (info != nullptr) {
        *info = st;
    }
    reason = FileRefusal::None;
    return fd;
}

bool ReadFullyAt(int fd, std::uint64_t offset, void* out, std::size_t size) {
    auto* bytes = static_cast<char*>(out);
    while (size != 0) {
        const ssize_t got = ::pread(fd, bytes, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // A return of 0 means the end of the file came before size bytes, so a file that shrank
        // since its fstat fails here rather than looping forever.
        if (got <= 0) {
            return false;
        }
        bytes += got;
        offset += static_cast<std::uint64_t>(got);
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool WriteFully(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size != 0) {
        const ssize_t put = ::write(fd, bytes, size);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

FileRefusal ReadRegularFile(const std::string& path, std::string& out, std::uint64_t maxSize) {
    out.clear();
    FileRefusal why = FileRefusal::None;
    struct stat info {};
    const int fd = OpenRegularFile(path, O_RDONLY, 0, &why, &info);
    if (fd < 0) {
        return why;
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > maxSize) {
        why = FileRefusal::TooLarge;
    } else {
        try {
            out.resize(static_cast<std::size_t>(size));
            if (!ReadFullyAt(fd, 0, out.data(), out.size())) {
                why = FileRefusal::ReadFailed;
            }
        } catch (const std::bad_alloc&) {
            why = FileRefusal::NoMemory;
        }
    }
    ::close(fd);
    if (why != FileRefusal::None) {
        // The bytes already read are wiped first, since clear() alone leaves them in the buffer's
        // storage.
        OPENSSL_cleanse(out.data(), out.size());
        out.clear();
    }
    return why;
}

}  // namespace vlt
