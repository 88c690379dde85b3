#include "host/PluginInstall.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <system_error>

#include "common/RegularFile.h"
#include "common/Utf.h"
#include "engine/crypto/MD5.h"
#include "host/Descriptor.h"
#include "host/ElfImage.h"
#include "host/FileIdentity.h"
#include "host/PluginCopy.h"
#include "host/PluginLibrary.h"
#include "host/PluginList.h"
#include "host/PluginTrial.h"
#include "host/trial/PluginProbe.h"

namespace vlt {
namespace {

namespace fs = std::filesystem;

constexpr std::u16string_view kPattern = u"VLT plugins (*.so)|*.so|All files (*.*)|*.*";
// A running plugin without Plugin_QuitSignal can neither be stopped nor waited for, so its
// library stays; the user has to close it.
constexpr std::u16string_view kCannotQuit =
    u"The plugin is running and cannot be asked to quit. Close it first.";
constexpr std::u16string_view kNoLibrary =
    u"The file you have chosen is not a valid DLL. Installation aborted.";
constexpr std::u16string_view kNoPlugin =
    u"The file you have chosen is not a valid VLT plugin. Installation aborted.";
constexpr std::u16string_view kTooLarge =
    u"The file you have chosen is larger than 64 MiB. Installation aborted.";
constexpr std::u16string_view kCopyFailed =
    u"Error copying the plugin file. Note that you need administrator priviledges to install "
    u"plugins.";

void warn(Desktop& desktop, std::u16string_view text) {
    desktop.Message(u"Warning", text, MessageIcon::Warning);
}

// Why a copy that is a sound library may still not be loaded from the plugin folder (the folder
// others may write, say).
std::u16string notLoadable(std::u16string_view reason) {
    return u"The plugin could not be loaded: " + std::u16string(reason) +
           u". Installation aborted.";
}

// Only loaded files of the copy's size are read: a file replaced since it was loaded may be of
// any size.
bool sameContentLoaded(const PluginList& plugins, int copy) {
    struct stat info {};
    const std::u16string md5 = ::fstat(copy, &info) == 0 ? FileMD5Hex(copy) : std::u16string();
    for (const VLTPlg& p : plugins.records()) {
        struct stat loaded {};
        if (!md5.empty() && ::stat(p.Path.c_str(), &loaded) == 0 &&
            loaded.st_size == info.st_size && FileMD5Hex(p.Path) == md5) {
            return true;
        }
    }
    return false;
}

bool sameFile(int a, int b) {
    const std::optional<FileIdentity> first = identityOf(a);
    const std::optional<FileIdentity> second = identityOf(b);
    return first && second && first->device == second->device && first->inode == second->inode;
}

// The text a refused copy gets, by what its trial found.
std::u16string refusalMessage(const TrialVerdict& verdict) {
    switch (verdict.outcome) {
        case TrialOutcome::NoLibrary:
            return std::u16string(kNoLibrary);
        case TrialOutcome::NoPlugin:
            return std::u16string(kNoPlugin);
        default:
            return notLoadable(verdict.reason);
    }
}

// The copy as the loader takes it: opened through its checks, tried, and asked who it is.
struct CheckedCopy {
    Descriptor fd;
    std::optional<FileIdentity> tried;  // the file as it was tried
    PluginIdentity identity;
    std::u16string refusal;  // the message when it is refused
};

CheckedCopy checkCopy(const PluginCopy& copy, const std::string& chosen,
                      const PluginTrialSettings& trial) {
    CheckedCopy checked;
    if (!elfImageRefusal(copy.fd()).empty()) {
        checked.refusal = kNoLibrary;
        return checked;
    }
    std::u16string refusal;
    checked.fd.reset(openPluginFile(copy.path(), refusal));
    if (!checked.fd || !sameFile(checked.fd.get(), copy.fd())) {
        checked.refusal =
            notLoadable(!checked.fd ? refusal : u"the file was replaced while it was checked");
        return checked;
    }
    checked.tried = identityOf(checked.fd.get());
    const TrialVerdict verdict = tryPluginFile(checked.fd.get(), chosen, trial);
    if (verdict.outcome != TrialOutcome::Passed) {
        checked.refusal = refusalMessage(verdict);
        return checked;
    }
    void* library = openPluginLibrary(checked.fd.get(), chosen);
    if (library == nullptr) {
        checked.refusal = kNoLibrary;
    } else if (PluginList::VLT_Plugin_IsValid(library) != 1) {
        checked.refusal = kNoPlugin;
    } else {
        checked.identity = readIdentity(library);
    }
    closePluginLibrary(library);
    return checked;
}

}  // namespace

int VLT_Plugin_Install(PluginList& plugins, Desktop& desktop, const std::string& folder,
                       const std::function<void()>& changed) {
    const std::string chosen = toUtf8(desktop.OpenFileRequester(u"Browse for plugin", kPattern));
    if (chosen.empty()) {
        return 0;
    }
    struct stat info {};
    const Descriptor source(OpenRegularFile(chosen, O_RDONLY, 0, nullptr, &info));
    if (!source || info.st_size <= 0) {
        warn(desktop, u"The file size is smaller or equal to 0. Installation aborted.");
        return 0;
    }
    if (info.st_size > kMaxPluginFileSize) {
        warn(desktop, kTooLarge);
        return 0;
    }
    // Everything from here on is done to a private copy in the plugin folder, so that a file that
    // changes meanwhile cannot be tried in one state and installed in another.
    std::error_code error;
    fs::create_directories(folder, error);
    PluginCopy copy;
    // A refused copy is gone before the user reads why.
    const auto abandon = [&](std::u16string_view text, int result) {
        copy.discard();
        warn(desktop, text);
        return result;
    };
    switch (copy.make(source.get(), folder)) {
        case PluginCopy::Result::TooLarge:
            return abandon(kTooLarge, 0);
        case PluginCopy::Result::Failed:
            return abandon(kCopyFailed, 1);
        case PluginCopy::Result::Copied:
            break;
    }
    // The same library under another path would share the loaded copy's handle and state.
    if (sameContentLoaded(plugins, copy.fd())) {
        return abandon(u"The plugin you have chosen is already installed. Installation aborted.",
                       0);
    }
    const CheckedCopy checked = checkCopy(copy, chosen, plugins.trial);
    if (!checked.refusal.empty()) {
        return abandon(checked.refusal, 1);
    }
    const PluginIdentity& identity = checked.identity;

    int replaced = -1;
    const auto& records = plugins.records();
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].Name == identity.Name) {
            replaced = static_cast<int>(i);
            break;
        }
    }
    if (replaced >= 0) {
        const std::u16string question =
            u"The plugin you are trying to install is already installed:\r\n\r\nCurrent plugin "
            u"version: " +
            records[static_cast<std::size_t>(replaced)].Version + u"\r\nNew plugin version: " +
            identity.Version + u"\r\n\r\nWould you like To replace the existing one?";
        if (!desktop.AskYesNo(u"Please confirm", question, MessageIcon::Question)) {
            return 1;
        }
    }
    const std::string target = (fs::path(folder) / fs::path(chosen).filename()).string();
    // A library of another plugin loaded from the target name would shadow the new file.
    const int occupant = [&] {
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (records[i].Path == target && static_cast<int>(i) != replaced) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }();
    if (occupant >= 0) {
        return abandon(u"Another plugin is installed under this file name. Installation aborted.",
                       1);
    }
    // Only the file that was tried is put in place.
    if (identityOf(checked.fd.get()) != checked.tried) {
        return abandon(notLoadable(u"the file changed while it was tried"), 1);
    }
    std::string replacedPath;
    if (replaced >= 0) {
        replacedPath = records[static_cast<std::size_t>(replaced)].Path;
        if (!plugins.unload(replaced)) {
            copy.discard();
            desktop.Message(u"Information", kCannotQuit, MessageIcon::Information);
            return 1;
        }
        changed();
    }
    if (!copy.place(target)) {
        return abandon(kCopyFailed, 1);
    }
    // The plugin replaced under another file name goes as Remove takes a plugin away, so that the
    // next start does not load it beside the new one.
    if (!replacedPath.empty() && replacedPath != target &&
        ::rename(replacedPath.c_str(), (replacedPath + ".bak").c_str()) != 0) {
        warn(desktop, u"The file could not be removed.");
    }
    if (plugins.loadTried(checked.fd.get(), target) != 1) {
        warn(desktop, u"The plugin file was copied but could not be loaded.");
        return 1;
    }
    changed();
    desktop.Message(u"Success", u"Plugin installation completed successfully.",
                    MessageIcon::Information);
    return 1;
}

int VLT_Plugin_Remove(PluginList& plugins, Desktop& desktop, std::int32_t pluginId,
                      const std::function<void()>& changed) {
    const int index = plugins.indexOf(pluginId);
    if (index < 0) {
        desktop.Message(u"Information", u"Please select a plugin from the list first.",
                        MessageIcon::Information);
        return 0;
    }
    const VLTPlg& plugin = plugins.records()[static_cast<std::size_t>(index)];
    if (!desktop.AskYesNo(u"Please confirm",
                          u"Are you sure you want to remove the " + plugin.Name +
                              u" plugin? This action cannot be reverted unless you reinstall the "
                              u"plugin file!",
                          MessageIcon::Question)) {
        return 0;
    }
    const std::string path = plugin.Path;
    if (!plugins.unload(index)) {
        desktop.Message(u"Information", kCannotQuit, MessageIcon::Information);
        return 0;
    }
    changed();
    // Renaming keeps the file whole as the backup; it no longer ends in ".so", so it is not
    // loaded again.
    if (::rename(path.c_str(), (path + ".bak").c_str()) != 0) {
        warn(desktop, u"The file could not be removed.");
        return 0;
    }
    desktop.Message(u"Success", u"The plugin was successfully removed.", MessageIcon::Information);
    return 0;
}

}  // namespace vlt
