#include "host/PluginCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "common/RegularFile.h"
#include "host/PluginLibrary.h"

namespace vlt {

PluginCopy::~PluginCopy() {
    discard();
}

void PluginCopy::discard() {
    if (!path_.empty() && !placed_) {
        ::unlink(path_.c_str());
    }
    path_.clear();
}

PluginCopy::Result PluginCopy::make(int source, const std::string& folder) {
    std::string name = (std::filesystem::path(folder) / ".plugin-XXXXXX").string();
    // mkostemp creates the file exclusively, owner-only.
    file_.reset(::mkostemp(name.data(), O_CLOEXEC));
    if (!file_) {
        return Result::Failed;
    }
    path_ = name;
    std::vector<char> chunk(64 * 1024);
    std::int64_t copied = 0;
    for (;;) {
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
    if (::fchmod(file_.get(), 0644) != 0 || ::rename(path_.c_str(), target.c_str()) != 0) {
        return false;
    }
    placed_ = true;
    return true;
}

}  // namespace vlt
