#include "platform/FileAssociation.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "common/RegularFile.h"
#include "platform/DataFolder.h"
#include "platform/DesktopEntry.h"
#include "platform/InstalledEntry.h"
#include "platform/XdgFiles.h"

namespace vlt {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMimePackageName = "orvelline-vaultwick.xml";
constexpr const char* kIconName = "orvelline-vaultwick.png";
constexpr const char* kDefaultsGroup = "[Default Applications]";

struct XdgPlaces {
    fs::path dataHome;
    fs::path userEntry;      // this program's own entry, where no installed one starts it
    fs::path shadowingCopy;  // where earlier versions wrote it, under the installed entry's name
    fs::path mimePackage;
    fs::path icon;
    fs::path mimeFolder;
    fs::path mimeApps;
};

std::string baseFolder(const char* variable, const char* underHome) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/') {
        return value;
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + underHome;
}

XdgPlaces places() {
    const fs::path data = baseFolder("XDG_DATA_HOME", "/.local/share");
    const fs::path config = baseFolder("XDG_CONFIG_HOME", "/.config");
    return {data,
            data / "applications" / kUserDesktopFileName,
            data / "applications" / kDesktopFileName,
            data / "mime" / "packages" / kMimePackageName,
            data / "icons" / "hicolor" / "16x16" / "apps" / kIconName,
            data / "mime",
            config / "mimeapps.list"};
}

// The shipped desktop entry with its Exec line naming `programPath` by its quoted absolute path;
// with `tryExec`, a TryExec line makes desktops drop the entry once the program is removed or
// moved, rather than show a dead one.
std::string desktopEntryFor(const std::string& programPath, bool tryExec) {
    std::istringstream in{std::string(xdg::kDesktopEntry)};
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("Exec=")) {
            line = "Exec=" + DesktopExecValue(programPath, "%f");
            if (tryExec) {
                line += "\nTryExec=" + DesktopStringValue(programPath);
            }
        }
        out += line + '\n';
    }
    return out;
}

// Exactly what earlier versions wrote for the user under the installed entry's name: the shipped
// entry, Exec naming some program by its quoted absolute path, no TryExec. An entry installed
// with the program (Exec=vlt %f) or written by the user is something else.
bool isShadowingCopy(const std::string& text) {
    const std::string program = DesktopExecProgram(DesktopEntryValue(text, "Exec"));
    return program.starts_with('/') && text == desktopEntryFor(program, false);
}

// What the file holds; "" when it is missing or no regular file (a FIFO would block the read).
std::string readText(const fs::path& path) {
    std::string text;
    ReadRegularFile(path.string(), text);
    return text;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool isOurDefault(const std::string& line) {
    return line.starts_with(std::string(kContainerMimeType) + "=");
}

// mimeapps.list with the container type's default line removed, and added again naming `opener`
// unless that is empty.
std::string editedMimeApps(const std::string& text, const std::string& opener) {
    const std::string ours = std::string(kContainerMimeType) + "=" + opener + ";";
    std::string out;
    bool inDefaults = false;
    bool placed = opener.empty();
    for (const std::string& line : linesOf(text)) {
        if (line.starts_with("[")) {
            if (inDefaults && !placed) {
                out += ours + "\n";
                placed = true;
            }
            inDefaults = line == kDefaultsGroup;
        }
        if (inDefaults && isOurDefault(line)) {
            continue;
        }
        out += line + "\n";
    }
    if (!placed) {
        if (!inDefaults) {
            out += std::string(kDefaultsGroup) + "\n";
        }
        out += ours + "\n";
    }
    return out;
}

bool removeFile(const fs::path& path) {
    std::error_code error;
    fs::remove(path, error);
    return !error;
}

// Rebuilds the user's MIME database; without the tool the glob still lies in its package. Run by
// root in another user's folder, the tool runs as that user, so that what it writes there is the
// user's own and root never works through a folder someone else controls.
void updateMimeDatabase(const fs::path& mimeFolder) {
    struct stat folder {};
    const bool asOwner =
        ::geteuid() == 0 && ::stat(mimeFolder.c_str(), &folder) == 0 && folder.st_uid != 0;
    std::string path = mimeFolder.string();
    char tool[] = "update-mime-database";
    char* argv[] = {tool, path.data(), nullptr};
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Between fork and exec the child only changes its user and output: nothing that waits for a
    // lock another thread of this program may have held.
    const pid_t child = ::fork();
    if (child == 0) {
        if (asOwner && (::setgroups(0, nullptr) != 0 ||
                        ::setresgid(folder.st_gid, folder.st_gid, folder.st_gid) != 0 ||
                        ::setresuid(folder.st_uid, folder.st_uid, folder.st_uid) != 0)) {
            ::_exit(127);
        }
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::execvp(tool, argv);
        ::_exit(127);
    }
    if (null >= 0) {
        ::close(null);
    }
    if (child > 0) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

}  // namespace

bool ApplyFileAssociation(bool on, const std::string& programPath, std::string* foreignLink) {
    const XdgPlaces at = places();
    for (const fs::path& file : {at.mimePackage, at.icon, at.userEntry, at.mimeApps}) {
        if (std::string link = ForeignLinkOnTheWay(file.parent_path().string()); !link.empty()) {
            if (foreignLink != nullptr) {
                *foreignLink = std::move(link);
            }
            return false;
        }
    }
    bool done = true;
    // The entry that starts this program stays, whoever wrote it: it is how the desktop starts it.
    if (isShadowingCopy(readText(at.shadowingCopy)) &&
        !EntryStartsProgram(at.dataHome, kDesktopFileName, programPath)) {
        done = removeFile(at.shadowingCopy);
    }
    // An installed entry that starts this program opens the files itself; a copy of our own
    // would only hide it.
    const bool installed = on && EntryStartsProgram(at.dataHome, kDesktopFileName, programPath);
    const std::string opener = !on ? "" : installed ? kDesktopFileName : kUserDesktopFileName;
    const std::string mimeApps = editedMimeApps(readText(at.mimeApps), opener);
    if (on) {
        done = WriteDesktopFile(at.mimePackage, xdg::kMimePackage) && done;
        if (installed) {
            done = removeFile(at.icon) && removeFile(at.userEntry) && done;
        } else {
            done = WriteDesktopFile(at.icon, xdg::kProgramIcon) &&
                   WriteDesktopFile(at.userEntry, desktopEntryFor(programPath, true)) && done;
        }
        done = WriteDesktopFile(at.mimeApps, mimeApps) && done;
    } else {
        for (const fs::path& file : {at.mimePackage, at.icon, at.userEntry}) {
            done = removeFile(file) && done;
        }
        if (fs::exists(at.mimeApps)) {
            done = WriteDesktopFile(at.mimeApps, mimeApps) && done;
        }
    }
    updateMimeDatabase(at.mimeFolder);
    return done;
}

}  // namespace vlt
