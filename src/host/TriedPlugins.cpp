#include "host/TriedPlugins.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "common/AtomicFile.h"
#include "common/RegularFile.h"

namespace vlt {
namespace {

constexpr std::string_view kFirstLine = "VLT tried plugins";
// Far more than kMaxFiles lines take; a larger file is no record of ours.
constexpr std::uint64_t kMaxRecordSize = 64 * 1024;

template <typename Number>
bool readNumber(std::string_view& line, Number& out) {
    while (!line.empty() && line.front() == ' ') {
        line.remove_prefix(1);
    }
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), out);
    if (error != std::errc{} || end == line.data()) {
        return false;
    }
    line.remove_prefix(static_cast<std::size_t>(end - line.data()));
    return true;
}

bool readLine(std::string_view line, FileIdentity& file) {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    const bool whole = readNumber(line, device) && readNumber(line, inode) &&
                       readNumber(line, file.size) && readNumber(line, file.modified) &&
                       readNumber(line, file.modifiedNs) && readNumber(line, file.changed) &&
                       readNumber(line, file.changedNs) && line.empty();
    file.device = static_cast<dev_t>(device);
    file.inode = static_cast<ino_t>(inode);
    return whole;
}

}  // namespace

TriedPlugins::TriedPlugins(std::string path) : path_(std::move(path)) {
    std::string bytes;
    if (path_.empty() || ReadRegularFile(path_, bytes, kMaxRecordSize) != FileRefusal::None) {
        return;
    }
    std::string_view rest(bytes);
    bool first = true;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (first) {
            if (line != kFirstLine) {
                return;
            }
            first = false;
            continue;
        }
        FileIdentity file;
        if (readLine(line, file) && files_.size() < kMaxFiles) {
            files_.push_back(file);
        }
    }
}

bool TriedPlugins::passed(const FileIdentity& file) const {
    return std::find(files_.begin(), files_.end(), file) != files_.end();
}

void TriedPlugins::remember(const FileIdentity& file) {
    if (passed(file)) {
        return;
    }
    if (files_.size() >= kMaxFiles) {
        files_.erase(files_.begin());
    }
    files_.push_back(file);
    changed_ = true;
}

bool TriedPlugins::save() {
    if (!changed_ || path_.empty()) {
        return true;
    }
    std::ostringstream text;
    text << kFirstLine << '\n';
    for (const FileIdentity& file : files_) {
        text << static_cast<std::uint64_t>(file.device) << ' '
             << static_cast<std::uint64_t>(file.inode) << ' ' << file.size << ' ' << file.modified
             << ' ' << file.modifiedNs << ' ' << file.changed << ' ' << file.changedNs << '\n';
    }
    const std::string bytes = text.str();
    static const FileWriter writer;
    // The program's own file, as the settings files: owner-only, and a link or anything else at
    // its name is replaced, never written through.
    AtomicFile file(path_, writer, 0600);
    file.replaceByRenameOnly();
    changed_ = !(file.open() && file.write(bytes.data(), bytes.size()) && file.commit());
    return !changed_;
}

}  // namespace vlt
