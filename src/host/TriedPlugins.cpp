#include "host/TriedPlugins.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "common/AtomicFile.h"
#include "common/RegularFile.h"
#include "common/Utf.h"

namespace vlt {
namespace {

constexpr std::string_view kFirstLine = "VLT tried plugins";
constexpr std::string_view kRefused = "refused ";
constexpr std::string_view kLoading = "loading ";
// Far more than kMaxFiles lines of each kind take; a larger file is no record of ours.
constexpr std::uint64_t kMaxRecordSize = 256 * 1024;
// Longer reasons are cut; what a refusal says is for the trace, and only its start matters.
constexpr std::size_t kMaxReason = 512;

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

// Reads a file's identity from the start of `line`, leaving what follows it.
bool readIdentity(std::string_view& line, FileIdentity& file) {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    const bool read = readNumber(line, device) && readNumber(line, inode) &&
                      readNumber(line, file.size) && readNumber(line, file.modified) &&
                      readNumber(line, file.modifiedNs) && readNumber(line, file.changed) &&
                      readNumber(line, file.changedNs);
    file.device = static_cast<dev_t>(device);
    file.inode = static_cast<ino_t>(inode);
    return read;
}

std::string identityText(const FileIdentity& file) {
    std::ostringstream text;
    text << static_cast<std::uint64_t>(file.device) << ' ' << static_cast<std::uint64_t>(file.inode)
         << ' ' << file.size << ' ' << file.modified << ' ' << file.modifiedNs << ' '
         << file.changed << ' ' << file.changedNs;
    return text.str();
}

// The reason as one line of at most kMaxReason bytes, cut between characters; never empty, which
// would read as no refusal.
std::string oneLine(std::u16string_view reason) {
    std::string line = reason.empty() ? std::string("no reason given") : toUtf8(reason);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    if (line.size() > kMaxReason) {
        std::size_t end = kMaxReason;
        while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) {
            --end;
        }
        line.resize(end);
    }
    return line;
}

// What tells this boot of the system from the others: a note of a start that ended in an earlier
// one says only that the system went down, not the program during a load.
const std::string& bootId() {
    static const std::string id = [] {
        std::string text(64, '\0');
        const Descriptor file(::open("/proc/sys/kernel/random/boot_id", O_RDONLY | O_CLOEXEC));
        const ssize_t n = file ? ::read(file.get(), text.data(), text.size()) : -1;
        text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
            text.pop_back();
        }
        return text.empty() || text.find(' ') != std::string::npos ? std::string("-") : text;
    }();
    return id;
}

template <typename List, typename Same>
void forget(List& list, Same same) {
    list.erase(std::remove_if(list.begin(), list.end(), same), list.end());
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
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (first) {
            if (line != kFirstLine) {
                return;
            }
            first = false;
            written_ = true;
            continue;
        }
        FileIdentity file;
        if (line.starts_with(kRefused)) {
            line.remove_prefix(kRefused.size());
            if (readIdentity(line, file) && line.size() > 1 && line.front() == ' ' &&
                refused_.size() < kMaxFiles) {
                refused_.push_back({file, std::string(line.substr(1))});
            }
        } else if (line.starts_with(kLoading)) {
            line.remove_prefix(kLoading.size());
            const std::string_view boot = line.substr(0, line.find(' '));
            line.remove_prefix(boot.size());
            if (boot == bootId() && readIdentity(line, file) && line.empty()) {
                rememberRefusal(file, kEndedWhileLoading);
            }
            changed_ = true;  // the note goes
        } else if (readIdentity(line, file) && line.empty() && files_.size() < kMaxFiles) {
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
    forget(refused_, [&](const Refused& r) { return r.file == file; });
    if (files_.size() >= kMaxFiles) {
        files_.erase(files_.begin());
    }
    files_.push_back(file);
    changed_ = true;
}

std::u16string TriedPlugins::refusal(const FileIdentity& file) const {
    const auto found = std::find_if(refused_.begin(), refused_.end(),
                                    [&](const Refused& r) { return r.file == file; });
    return found != refused_.end() ? fromUtf8(found->reason) : std::u16string();
}

void TriedPlugins::rememberRefusal(const FileIdentity& file, std::u16string_view reason) {
    forget(files_, [&](const FileIdentity& f) { return f == file; });
    forget(refused_, [&](const Refused& r) { return r.file == file; });
    if (refused_.size() >= kMaxFiles) {
        refused_.erase(refused_.begin());
    }
    refused_.push_back({file, oneLine(reason)});
    changed_ = true;
}

void TriedPlugins::loading(const FileIdentity& file) {
    loaded();
    // The note goes at the end of the record on disk as it is (what was learnt since it was written
    // can wait for save()), but only after a record's first line would the next start read it.
    if (path_.empty() || (!written_ && !write())) {
        return;
    }
    note_.reset(::open(path_.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    // Only the record itself takes the note: never another file linked in under its name.
    if (!note_ || ::fstat(note_.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_nlink != 1) {
        note_.reset();
        return;
    }
    noteAt_ = info.st_size;
    const std::string line = std::string(kLoading) + bootId() + ' ' + identityText(file) + '\n';
    if (!WriteFully(note_.get(), line.data(), line.size())) {
        loaded();
    }
}

void TriedPlugins::loaded() {
    if (note_) {
        // A note that cannot be taken back goes with the next writing of the record.
        if (::ftruncate(note_.get(), noteAt_) != 0) {
            changed_ = true;
        }
        note_.reset();
    }
}

bool TriedPlugins::save() {
    return !changed_ || path_.empty() || write();
}

bool TriedPlugins::write() {
    std::string text;
    text.append(kFirstLine).push_back('\n');
    for (const FileIdentity& file : files_) {
        text.append(identityText(file)).push_back('\n');
    }
    for (const Refused& refused : refused_) {
        text.append(kRefused).append(identityText(refused.file));
        text.append(" ").append(refused.reason).push_back('\n');
    }
    static const FileWriter writer;
    // The program's own file, as the settings files: owner-only, and a link or anything else at
    // its name is replaced, never written through.
    AtomicFile file(path_, writer, 0600);
    file.replaceByRenameOnly();
    const bool written = file.open() && file.write(text.data(), text.size()) && file.commit();
    changed_ = changed_ && !written;
    written_ = written_ || written;
    return written;
}

}  // namespace vlt
