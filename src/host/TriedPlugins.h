#pragma once
// The verdicts on plugin files (PluginTrial.h), so that a file is tried only when it is new or
// changed since: the files that passed, and those refused with the reason why, each by its
// identity. Kept as a small text file in the data folder: a first line of its own, then one line
// a file (device, inode, size, modification and change time; a refused file's line begins with
// "refused" and ends with its reason), at most kMaxFiles of each kind, the oldest forgotten first.
// Written owner-only, as a new file renamed into place. A record that cannot be read, or is no
// such list, is as good as none: every file is tried again.
//
// The record also notes the file being loaded into the program, in a line of its own after the
// others: a start that ends during that load leaves the note behind, and the next start reads it
// as that file's refusal (kEndedWhileLoading), so that a file whose load ends the program, however
// it passed, cannot end its start twice. Earlier versions skip both kinds of new lines.

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/Descriptor.h"
#include "host/FileIdentity.h"

namespace vlt {

// The refusal of a file during whose load the program ended.
inline constexpr std::u16string_view kEndedWhileLoading = u"VLT ended while loading it";

class TriedPlugins {
  public:
    static constexpr std::size_t kMaxFiles = 256;

    // Reads the record at `path`; "" keeps nothing.
    explicit TriedPlugins(std::string path);

    bool passed(const FileIdentity& file) const;
    void remember(const FileIdentity& file);
    // Why the file was refused, "" when it was not (or has changed since).
    std::u16string refusal(const FileIdentity& file) const;
    void rememberRefusal(const FileIdentity& file, std::u16string_view reason);

    // Notes in the record on disk that `file` is being loaded, until loaded(). The note is not
    // synced: what it is for is the program's end, which leaves it in the system's cache, and a
    // note of an earlier boot counts for nothing.
    void loading(const FileIdentity& file);
    void loaded();

    // Writes the record when it changed. False when that failed: the files are then tried again
    // at the next start.
    bool save();

    const std::string& path() const { return path_; }

  private:
    struct Refused {
        FileIdentity file;
        std::string reason;  // UTF-8, one line
    };

    bool write();

    std::string path_;
    std::vector<FileIdentity> files_;  // oldest first
    std::vector<Refused> refused_;     // oldest first
    bool changed_ = false;
    bool written_ = false;  // whether the file at path_ is the record as kept here
    Descriptor note_;       // the record, open to take back the note on the file being loaded
    off_t noteAt_ = 0;      // where that note begins
};

}  // namespace vlt
