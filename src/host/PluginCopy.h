#pragma once
// A plugin file chosen for installing, copied into the plugin folder under a private name: a new
// file (".plugin-XXXXXX", never a plugin's name, so that no start loads it), created exclusively
// and owner-only. It is checked and tried there, and only then put in place under its name; a copy
// that is not put in place is removed. The copy is locked while it is in use, so that what a
// program that ended meanwhile left behind can be told from an install under way.

#include <string>

#include "host/Descriptor.h"

namespace vlt {

class PluginCopy {
  public:
    enum class Result { Copied, TooLarge, Failed };

    PluginCopy() = default;
    ~PluginCopy();  // removes the copy unless it was put in place
    PluginCopy(const PluginCopy&) = delete;
    PluginCopy& operator=(const PluginCopy&) = delete;

    // Copies the open file `source`, piece by piece, into a new file in `folder`. TooLarge when it
    // holds more than kMaxPluginFileSize bytes by the time it is read.
    Result make(int source, const std::string& folder);

    const std::string& path() const { return path_; }
    // The copy, open for reading and writing.
    int fd() const { return file_.get(); }

    // Removes the copy now, before the user is told why, so that nothing is left of it however
    // the program ends meanwhile.
    void discard();

    // Gives the copy the permissions of an installed plugin (read by all, written by its owner) and
    // renames it to `target`. False, with errno set, when that failed.
    bool place(const std::string& target);

  private:
    std::string path_;
    Descriptor file_;
    bool placed_ = false;
};

// Removes from `folder` the copies that installs cut short left behind (the program ended at the
// question whether to replace a plugin, or during the trial): regular files of this user named as
// a copy, that no install holds.
void removeStaleCopies(const std::string& folder);

}  // namespace vlt
