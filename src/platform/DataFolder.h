#pragma once
// Where the program keeps "Config.ini", "Recent.ini" and "VLT.log": beside the program file
// when a "Config.ini" stands there (a portable installation, e.g. on a USB stick), otherwise in
// the user's configuration folder.

#include <cstdlib>
#include <functional>
#include <string>

namespace vlt {

// Without a usable data folder, DataFolder and the paths in it are "": nothing is kept.
struct ProgramPaths {
    std::string ProgramFolder;     // the program file's folder, ending in "/"
    std::string DataFolder;        // ends in "/"; "./" (the working directory) without a home
    std::string ConfigPath;        // DataFolder + "Config.ini"
    std::string RecentPath;        // DataFolder + "Recent.ini"
    std::string LogPath;           // DataFolder + "VLT.log"
    std::string TriedPluginsPath;  // DataFolder + "TriedPlugins.txt"
    // The link of another user's on the way to the per-user folder that leads into a folder not
    // theirs, which leaves no data folder; else "".
    std::string ForeignLink;
    int PortableMode = 0;  // 1 when the files live beside the program
};

// Chooses the folders for the program file at `programFile`. Portable when a regular file
// "Config.ini" is beside it; otherwise $XDG_CONFIG_HOME (an absolute path; else $HOME/.config)
// + "/Orvelline/Orvelline Vaultwick/", whose missing levels are created owner-only (failures
// are ignored: the settings reader reports a folder it cannot write to). A symbolic link on the
// way owned by another user than this one and root is followed only into a folder of that user's;
// any other leaves no data folder, and nothing is made behind it. `getenv` is injectable for
// tests.
ProgramPaths ChooseProgramPaths(const std::string& programFile,
                                const std::function<const char*(const char*)>& getenv = ::getenv);

// The first symbolic link on the way to the absolute `folder`, up to its first missing level, that
// is owned by another user than this one and root and leads elsewhere than into a folder of that
// user's; "" when there is none. Nothing is to be made or removed behind such a link.
std::string ForeignLinkOnTheWay(const std::string& folder);

// The words that say why nothing is kept behind `link` (a ForeignLinkOnTheWay), for the error
// output: the names are that user's to choose, so control characters are replaced by '?'.
std::string ForeignLinkReason(std::string link);

// The user's configuration folder without a trailing "/": $XDG_CONFIG_HOME when it is absolute,
// else $HOME/.config; "" when no home can be found.
std::string XdgConfigHome(const std::function<const char*(const char*)>& getenv = ::getenv);

}  // namespace vlt
