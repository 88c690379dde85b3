/*
 * Builds, writes and removes the log-on autostart desktop entry: AutostartEntryPath places it
 * under the configuration folder, AutostartEntry fills in its text, and SetAutostart checks that
 * folder for another user's link before writing or removing anything.
 */
#include "platform/Autostart.h"

#include <filesystem>
#include <system_error>

#include "common/Folders.h"
#include "platform/DataFolder.h"
#include "platform/DesktopEntry.h"

namespace vlt {

namespace {

constexpr const char* kEntryName = "orvelline-vaultwick.desktop";

}  // namespace

std::string AutostartEntryPath(const std::function<const char*(const char*)>& getenv) {
    const std::string home = XdgConfigHome(getenv);
    if (home.empty()) {
        return {};
    }
    // A configuration folder of "/" gets no second slash, giving
    // "/autostart/orvelline-vaultwick.desktop".
    return (home == "/" ? home : home + "/") + "autostart/" + kEntryName;
}

std::string AutostartEntry(const std::string& programFile) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Orvelline Vaultwick\n"
           "Comment=Password manager\n"
           "Exec=" +
           DesktopExecValue(programFile, "-tray") +
           "\n"
           "Icon=orvelline-vaultwick\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool SetAutostart(bool on, const std::string& programFile,
                  const std::function<const char*(const char*)>& getenv, std::string* foreignLink) {
    const std::string path = AutostartEntryPath(getenv);
    if (path.empty()) {
        return false;
    }
    // The check comes before both branches, so no entry is removed behind another user's link
    // either.
    if (std::string link = ForeignLinkOnTheWay(FolderOf(path)); !link.empty()) {
        if (foreignLink != nullptr) {
            *foreignLink = std::move(link);
        }
        return false;
    }
    if (!on) {
        std::error_code error;
        // Removing an entry that is not there sets no error, so turning autostart off twice still
        // returns true.
        std::filesystem::remove(path, error);
        return !error;
    }
    return WriteDesktopFile(path, AutostartEntry(programFile));
}

}  // namespace vlt
