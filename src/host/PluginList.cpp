#include "host/PluginList.h"

#include <unistd.h>

#include <QByteArray>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <system_error>

#include "PluginABI.h"
#include "common/Trim.h"
#include "common/Utf.h"
#include "engine/crypto/MD5.h"
#include "engine/log/Logging.h"
#include "engine/text/Text.h"
#include "engine/vault/ID.h"
#include "host/PluginCopy.h"
#include "host/PluginLibrary.h"
#include "host/trial/PluginProbe.h"

namespace vlt {
namespace {

constexpr std::string_view kLoad = "VLT_Plugin_Load";
// Trials that run at once during a scan.
constexpr std::size_t kTrialsAtOnce = 8;

template <typename Fn>
Fn exportOf(void* handle, const char* name) {
    return reinterpret_cast<Fn>(pluginExport(handle, name));
}

std::u16string handleText(void* handle) {
    return decimal(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(handle)));
}

}  // namespace

PluginList::PluginList(IdRegistry& ids, TraceLog& log) : ids_(ids), log_(log) {}

int PluginList::VLT_Plugin_LoadFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (trimBlanks(fromUtf8(folder)).empty() || !fs::is_directory(folder, error)) {
        return 0;
    }
    removeStaleCopies(folder);
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // Whatever else the name stands for is refused by the loader, which traces why.
        if (it->path().extension() == ".so") {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    // The files are loaded in name order, while the trials of the next few run meanwhile.
    std::deque<Attempt> ahead;
    std::size_t next = 0;
    while (next < files.size() || !ahead.empty()) {
        while (next < files.size() && ahead.size() < kTrialsAtOnce) {
            ahead.push_back(prepare(files[next++].string()));
        }
        finish(ahead.front());
        ahead.pop_front();
    }
    tried().save();
    return 0;
}

int PluginList::VLT_Plugin_Load(const std::string& path) {
    Attempt attempt = prepare(path);
    const int loaded = finish(attempt);
    tried().save();
    return loaded;
}

int PluginList::loadTried(int fd, const std::string& path) {
    log_.Trace(u"Trying to load plugin: " + fromUtf8(path), kLoad);
    const std::optional<FileIdentity> identity = identityOf(fd);
    if (!identity) {
        return refuse(fromUtf8(std::strerror(errno)));
    }
    return admit(fd, path, *identity);
}

// A file that is not loaded says why, so that a plugin's author can tell.
int PluginList::refuse(std::u16string_view reason) {
    log_.Trace(u"Plugin not loaded: " + std::u16string(reason), kLoad);
    return 0;
}

TriedPlugins& PluginList::tried() {
    if (!tried_ || tried_->path() != trial.record) {
        tried_.emplace(trial.record);
    }
    return *tried_;
}

PluginList::Attempt PluginList::prepare(std::string path) {
    Attempt attempt{std::move(path), Descriptor(), {}, std::nullopt, nullptr};
    attempt.fd.reset(openPluginFile(attempt.path, attempt.refusal));
    if (attempt.fd) {
        consult(attempt);
    }
    return attempt;
}

void PluginList::consult(Attempt& attempt) {
    attempt.trial.reset();
    attempt.identity = identityOf(attempt.fd.get());
    if (!attempt.identity) {
        attempt.refusal = fromUtf8(std::strerror(errno));
        attempt.fd.reset();
        return;
    }
    // A refusal stands until the file changes: a file whose trial hung would cost its time again
    // at every start, and one whose load ended the program would end it again.
    if (const std::u16string earlier = tried().refusal(*attempt.identity); !earlier.empty()) {
        attempt.refusal = u"refused at an earlier start, unchanged since: " + earlier;
        attempt.fd.reset();
        return;
    }
    if (!tried().passed(*attempt.identity)) {
        attempt.trial = std::make_unique<PluginTrial>(attempt.fd.get(), trial);
    }
}

int PluginList::finish(Attempt& attempt) {
    log_.Trace(u"Trying to load plugin: " + fromUtf8(attempt.path), kLoad);
    // A file that passed before was compared with the record when the scan opened it, and the
    // files before it have been loaded since, which can take seconds: rewritten meanwhile, it is
    // no longer the file that passed.
    if (attempt.fd && !attempt.trial && identityOf(attempt.fd.get()) != attempt.identity) {
        consult(attempt);
    }
    if (!attempt.fd) {
        return refuse(attempt.refusal);
    }
    if (attempt.trial) {
        const TrialVerdict verdict = attempt.trial->verdict(attempt.path);
        switch (verdict.outcome) {
            case TrialOutcome::Passed:
                // The trial made sure that the file did not change meanwhile: this is the file
                // that passed.
                tried().remember(*attempt.identity);
                break;
            case TrialOutcome::NoLibrary:
            case TrialOutcome::NoPlugin:
                tried().rememberRefusal(*attempt.identity, verdict.reason);
                return refuse(verdict.reason);
            case TrialOutcome::NotTried:
                ++untried_.count;
                untried_.reason = verdict.reason;
                return refuse(verdict.reason);
            case TrialOutcome::Changed:
                return refuse(verdict.reason);
        }
    }
    return admit(attempt.fd.get(), attempt.path, *attempt.identity);
}

int PluginList::admit(int fd, const std::string& path, const FileIdentity& checked) {
    // Until the plugin is in, the record names it as the file being loaded: should the program end
    // meanwhile, the next start does not load it untried again.
    TriedPlugins& record = tried();
    record.loading(checked);
    // Compared once more after the note, which may have had to wait for the disk.
    if (identityOf(fd) != checked) {
        record.loaded();
        return refuse(u"the file changed before it was loaded");
    }
    std::string error;
    PluginFaultHandler faultHandler;
    void* handle = openPluginLibrary(fd, path, &error, &faultHandler);
    if (handle == nullptr) {
        record.loaded();
        return refuse(fromUtf8(error));
    }
    if (const char* refusal = signatureRefusal(handle)) {
        closePluginLibrary(handle);
        record.loaded();
        return refuse(fromUtf8(refusal));
    }
    const PluginIdentity identity = readIdentity(handle);
    VLTPlg plugin;
    plugin.Name = identity.Name;
    plugin.Version = identity.Version;
    plugin.Description = identity.Description;
    plugin.Author = identity.Author;
    if (identity.IconSize > 0 && identity.IconAddress != nullptr) {
        plugin.IconImage =
            QImage::fromData(static_cast<const uchar*>(identity.IconAddress), identity.IconSize);
        if (!plugin.IconImage.isNull()) {
            plugin.Icon = ++iconCount_;
        }
    }
    record.loaded();
    plugin.Type = identity.Type;
    plugin.ID = newPluginId();
    plugin.Path = path;
    plugin.Handle = handle;
    plugin.Thread = -1;
    plugin.FaultHandler = faultHandler;
    records_.push_back(std::move(plugin));
    current_ = static_cast<int>(records_.size()) - 1;

    const VLTPlg& p = records_.back();
    log_.Trace(u"VLTPlg()\\ID: " + decimal(p.ID), kLoad);
    log_.Trace(u"VLTPlg()\\MD5: " + FileMD5Hex(fd), kLoad);
    log_.Trace(u"VLTPlg()\\Name: " + p.Name, kLoad);
    log_.Trace(u"VLTPlg()\\Version: " + p.Version, kLoad);
    log_.Trace(u"VLTPlg()\\Description: " + p.Description, kLoad);
    log_.Trace(u"VLTPlg()\\Author: " + p.Author, kLoad);
    log_.Trace(u"VLTPlg()\\Icon: " + decimal(p.Icon), kLoad);
    log_.Trace(u"VLTPlg()\\Handle: " + handleText(p.Handle), kLoad);
    log_.Trace(u"VLTPlg()\\Type: " + decimal(p.Type), kLoad);
    return 1;
}

int PluginList::VLT_Plugin_IsValid(void* library) {
    return library != nullptr && signatureRefusal(library) == nullptr ? 1 : 0;
}

std::int32_t PluginList::newPluginId() {
    // The vault's IDs can be cleared while plugins stay loaded; a plugin's ID must still name
    // only that plugin.
    for (;;) {
        const std::int32_t id = ids_.ID_New();
        if (std::none_of(records_.begin(), records_.end(),
                         [id](const VLTPlg& p) { return p.ID == id; })) {
            return id;
        }
    }
}

int PluginList::VLT_Plugin_Count() {
    current_ = -1;
    return static_cast<int>(records_.size());
}

int PluginList::VLT_Plugin_Next() {
    if (current_ + 1 >= static_cast<int>(records_.size())) {
        current_ = static_cast<int>(records_.size());
        return 0;
    }
    ++current_;
    return 1;
}

int PluginList::VLT_Plugin_GetCurrent() const {
    return current() != nullptr ? current_ : -1;
}

int PluginList::VLT_Plugin_Select(int index) {
    if (index != -1) {
        current_ = index;
    }
    return 1;
}

const VLTPlg* PluginList::current() const {
    if (current_ < 0 || current_ >= static_cast<int>(records_.size())) {
        return nullptr;
    }
    return &records_[static_cast<std::size_t>(current_)];
}

std::int32_t PluginList::VLT_Plugin_GetID() const {
    return current() ? current()->ID : 0;
}
std::u16string PluginList::VLT_Plugin_GetName() const {
    return current() ? current()->Name : u"";
}
std::u16string PluginList::VLT_Plugin_GetVersion() const {
    return current() ? current()->Version : u"";
}
std::u16string PluginList::VLT_Plugin_GetDescription() const {
    return current() ? current()->Description : u"";
}
std::u16string PluginList::VLT_Plugin_GetAuthor() const {
    return current() ? current()->Author : u"";
}
std::int32_t PluginList::VLT_Plugin_GetIcon() const {
    return current() ? current()->Icon : 0;
}
void* PluginList::VLT_Plugin_GetHandle() const {
    return current() ? current()->Handle : nullptr;
}
std::int32_t PluginList::VLT_Plugin_GetType() const {
    return current() ? current()->Type : -1;
}
std::int32_t PluginList::VLT_Plugin_GetThread() const {
    return current() ? current()->Thread : -1;
}

int PluginList::VLT_Plugin_SetThread(std::int32_t thread) {
    if (current() != nullptr) {
        records_[static_cast<std::size_t>(current_)].Thread = thread;
    }
    return 0;
}

int PluginList::VLT_Plugin_CountPreviewers() {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                          [](const VLTPlg& p) { return p.Type == Previewer; }));
}

void* PluginList::currentExport(const char* name) const {
    return current() != nullptr ? pluginExport(current()->Handle, name) : nullptr;
}

bool PluginList::unload(int index) {
    if (index < 0 || index >= static_cast<int>(records_.size())) {
        return false;
    }
    VLTPlg& plugin = records_[static_cast<std::size_t>(index)];
    auto quit = exportOf<Plugin_QuitSignal_Fn>(plugin.Handle, "Plugin_QuitSignal");
    if (quit == nullptr && threads_.isRunning(plugin.Thread)) {
        return false;
    }
    if (quit != nullptr) {
        quit();
        threads_.waitFor(plugin.Thread);
    }
    closePluginLibrary(plugin.Handle);
    ids_.ID_Free(plugin.ID);
    records_.erase(records_.begin() + index);
    current_ = -1;
    return true;
}

int PluginList::indexOf(std::int32_t id) const {
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (records_[i].ID == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int PluginList::VLT_Plugin_SendQuitSignal() {
    for (const VLTPlg& plugin : records_) {
        auto quit = exportOf<Plugin_QuitSignal_Fn>(plugin.Handle, "Plugin_QuitSignal");
        if (quit == nullptr) {
            continue;
        }
        quit();
        // A plugin named by its file when it gives no name of its own.
        const std::u16string name =
            !plugin.Name.empty() ? plugin.Name
                                 : fromUtf8(std::filesystem::path(plugin.Path).filename().string());
        while (!threads_.waitFor(plugin.Thread, quitWait.patience) &&
               (!quitWait.keepWaiting || quitWait.keepWaiting(name))) {
        }
    }
    return 0;
}

}  // namespace vlt
