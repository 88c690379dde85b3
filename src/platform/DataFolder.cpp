#include "platform/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "common/Folders.h"

namespace vlt {

namespace {

constexpr const char* kDataSubfolder = "Orvelline/Orvelline Vaultwick/";
// As the system's own limit on links in one path.
constexpr int kMaxLinks = 40;

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string withoutTrailingSlashes(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

std::string homeFolder(const std::function<const char*(const char*)>& getenv) {
    const char* home = getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return home;
    }
    // No usable $HOME (a service, a stripped environment): ask the password database.
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return {};
}

// The per-user folder, or "./" (the working directory) when no home can be found.
std::string userDataFolder(const std::function<const char*(const char*)>& getenv) {
    const std::string base = XdgConfigHome(getenv);
    if (base.empty()) {
        return "./";
    }
    return (base == "/" ? base : base + "/") + kDataSubfolder;
}

// Pushes the names of `path` onto `names` so that the first name is popped first.
void pushNames(const std::string& path, std::vector<std::string>& names) {
    std::size_t end = path.size();
    while (end > 0) {
        const std::size_t slash = path.rfind('/', end - 1);
        const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
        if (end > start) {
            names.push_back(path.substr(start, end - start));
        }
        end = slash == std::string::npos ? 0 : slash;
    }
}

}  // namespace

std::string XdgConfigHome(const std::function<const char*(const char*)>& getenv) {
    // The XDG rules ignore a relative $XDG_CONFIG_HOME.
    const char* configHome = getenv("XDG_CONFIG_HOME");
    std::string base;
    if (configHome != nullptr && configHome[0] == '/') {
        base = configHome;
    } else {
        std::string home = homeFolder(getenv);
        if (home.empty()) {
            return {};
        }
        base = withoutTrailingSlashes(home) + "/.config";
    }
    return withoutTrailingSlashes(base);
}

// The walk goes from the root as the system resolves the path, into every link's target: a link of
// another user's lets that user decide where this program's files go, such as into a folder of
// root's when root works in their home.
std::string ForeignLinkOnTheWay(const std::string& folder) {
    std::vector<std::string> names;
    pushNames(folder, names);
    std::string at;  // the levels resolved so far, no link among them; "" is the root
    int links = 0;
    while (!names.empty()) {
        const std::string name = std::move(names.back());
        names.pop_back();
        if (name == ".") {
            continue;
        }
        if (name == "..") {
            at = at.substr(0, at.rfind('/'));
            continue;
        }
        const std::string level = at + "/" + name;
        struct stat info {};
        if (::lstat(level.c_str(), &info) != 0) {
            return {};  // the rest is yet to be made, as folders
        }
        if (!S_ISLNK(info.st_mode)) {
            at = level;
            continue;
        }
        struct stat target {};
        if (info.st_uid != ::geteuid() && info.st_uid != 0 &&
            (::stat(level.c_str(), &target) != 0 || target.st_uid != info.st_uid)) {
            return level;
        }
        char named[PATH_MAX];
        const ssize_t length = ::readlink(level.c_str(), named, sizeof named);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof named ||
            ++links > kMaxLinks) {
            return {};  // no path leads through it: nothing can be made behind it
        }
        const std::string linkText(named, static_cast<std::size_t>(length));
        if (linkText.front() == '/') {
            at.clear();
        }
        pushNames(linkText, names);
    }
    return {};
}

std::string ForeignLinkReason(std::string link) {
    std::replace_if(
        link.begin(), link.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }, '?');
    return "\"" + link + "\" is another user's link to a folder not theirs.";
}

ProgramPaths ChooseProgramPaths(const std::string& programFile,
                                const std::function<const char*(const char*)>& getenv) {
    ProgramPaths paths;
    std::size_t slash = programFile.rfind('/');
    paths.ProgramFolder = slash == std::string::npos ? "./" : programFile.substr(0, slash + 1);
    if (isRegularFile(paths.ProgramFolder + "Config.ini")) {
        paths.PortableMode = 1;
        paths.DataFolder = paths.ProgramFolder;
    } else {
        paths.DataFolder = userDataFolder(getenv);
        // Checked again once made: a link put on the way meanwhile counts as well.
        paths.ForeignLink = ForeignLinkOnTheWay(paths.DataFolder);
        if (paths.ForeignLink.empty()) {
            CreateFolders(paths.DataFolder, 0700);
            paths.ForeignLink = ForeignLinkOnTheWay(paths.DataFolder);
        }
        if (!paths.ForeignLink.empty()) {
            paths.DataFolder.clear();
            return paths;
        }
    }
    paths.ConfigPath = paths.DataFolder + "Config.ini";
    paths.RecentPath = paths.DataFolder + "Recent.ini";
    paths.LogPath = paths.DataFolder + "VLT.log";
    paths.TriedPluginsPath = paths.DataFolder + "TriedPlugins.txt";
    return paths;
}

}  // namespace vlt
