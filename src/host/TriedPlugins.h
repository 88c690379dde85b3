#pragma once
// The plugin files that passed their trial (PluginTrial.h), so that the trial runs only for a file
// that is new or changed since. Kept as a small text file in the data folder: a first line of its
// own, then one line a file (device, inode, size, modification and change time), at most
// kMaxFiles of them, the oldest forgotten first. Written owner-only, as a new file renamed into
// place. A record that cannot be read, or is no such list, is as good as none: every file is tried
// again.

#include <cstddef>
#include <string>
#include <vector>

#include "host/FileIdentity.h"

namespace vlt {

class TriedPlugins {
  public:
    static constexpr std::size_t kMaxFiles = 256;

    // Reads the record at `path`; "" keeps nothing.
    explicit TriedPlugins(std::string path);

    bool passed(const FileIdentity& file) const;
    void remember(const FileIdentity& file);
    // Writes the record when it changed. False when that failed: the files are then tried again
    // at the next start.
    bool save();

    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::vector<FileIdentity> files_;  // oldest first
    bool changed_ = false;
};

}  // namespace vlt
