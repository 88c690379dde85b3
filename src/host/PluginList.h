#pragma once
// The loaded plugins, in load order, with one current-record cursor: the start-up scan fills
// it, and menus, launchers and the exit find plugins only through it. GUI thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Descriptor.h"
#include "host/FileIdentity.h"
#include "host/PluginRecord.h"
#include "host/PluginThreads.h"
#include "host/PluginTrial.h"
#include "host/TriedPlugins.h"

namespace vlt {

class IdRegistry;
class TraceLog;

class PluginList {
  public:
    PluginList(IdRegistry& ids, TraceLog& log);
    PluginList(const PluginList&) = delete;
    PluginList& operator=(const PluginList&) = delete;

    // Loads every "*.so" file of folder, in name order, after removing the copies that installs
    // cut short left there (PluginCopy.h). Returns 0.
    int VLT_Plugin_LoadFolder(const std::string& folder);
    // 1 when the library was accepted and appended (it becomes current), else 0. A file that was
    // not tried before, or changed since, is tried first (see `trial`); one refused before, or
    // during whose load the program ended, is refused until it changes.
    int VLT_Plugin_Load(const std::string& path);
    // Loads the plugin file open on `fd`, which was checked as openPluginFile does and has passed
    // its trial (the plugin manager's install); as VLT_Plugin_Load otherwise. `fd` stays the
    // caller's.
    int loadTried(int fd, const std::string& path);
    // 1 when the open library's signature is exactly "VLTPlugin_v4.0", else 0.
    static int VLT_Plugin_IsValid(void* library);

    // Rewinds (no current record) and returns the number of records.
    int VLT_Plugin_Count();
    // Makes the next record current; 1 while there is one, 0 after the last.
    int VLT_Plugin_Next();
    int VLT_Plugin_GetCurrent() const;
    // Makes record `index` current; -1 leaves the cursor alone. Returns 1.
    int VLT_Plugin_Select(int index);

    // Fields of the current record ("" / 0 / -1 without one).
    std::int32_t VLT_Plugin_GetID() const;
    std::u16string VLT_Plugin_GetName() const;
    std::u16string VLT_Plugin_GetVersion() const;
    std::u16string VLT_Plugin_GetDescription() const;
    std::u16string VLT_Plugin_GetAuthor() const;
    std::int32_t VLT_Plugin_GetIcon() const;
    void* VLT_Plugin_GetHandle() const;
    std::int32_t VLT_Plugin_GetType() const;
    std::int32_t VLT_Plugin_GetThread() const;
    int VLT_Plugin_SetThread(std::int32_t thread);

    int VLT_Plugin_CountPreviewers();
    // Signals every plugin that exports Plugin_QuitSignal and waits for its running thread, as
    // long as quitWait says; the others are left to end with the process. Returns 0.
    int VLT_Plugin_SendQuitSignal();

    // How the quit walk waits for a signalled plugin: `patience` at a time, then it asks
    // keepWaiting, with the plugin's name, whether to wait that long again; false gives that
    // plugin up and goes on with the next. Without keepWaiting it waits as long as it takes.
    struct QuitWait {
        std::chrono::milliseconds patience{10'000};
        std::function<bool(const std::u16string& plugin)> keepWaiting;
    };
    QuitWait quitWait;

    // How new and changed plugin files are tried before they are loaded, and where the verdicts
    // are remembered.
    PluginTrialSettings trial;
    // The files refused so far because they could not be tried (the trial program is missing,
    // say), and why the last of them could not.
    struct Untried {
        int count = 0;
        std::u16string reason;
    };
    const Untried& untried() const { return untried_; }

    // Asks the record at `index` to quit, waits for its thread, closes its library and drops the
    // record. False, with everything left as it was, when the plugin runs and cannot be asked to
    // quit: its code must not be unmapped under its thread.
    bool unload(int index);
    // Index of the record with that ID, -1 when none.
    int indexOf(std::int32_t id) const;

    // An export of the current record's library; null when missing or the library is closed.
    void* currentExport(const char* name) const;
    const std::vector<VLTPlg>& records() const { return records_; }
    PluginThreads& threads() { return threads_; }

  private:
    const VLTPlg* current() const;
    std::int32_t newPluginId();
    // One file on its way in: checked and open, and under trial when it needs one.
    struct Attempt {
        std::string path;
        Descriptor fd;
        std::u16string refusal;  // why it was refused before its trial
        std::optional<FileIdentity> identity;
        std::unique_ptr<PluginTrial> trial;
    };
    // Checks and opens the file and consults the record on it.
    Attempt prepare(std::string path);
    // What the record says of the open file as it is now: refused (the attempt then holds no
    // file), passed, or to be tried (the trial is then started).
    void consult(Attempt& attempt);
    // Traces the attempt, waits for the trial's verdict and loads what passed.
    int finish(Attempt& attempt);
    // Loads the checked and tried file `fd` into the program, if it is still as it was checked
    // (`checked`).
    int admit(int fd, const std::string& path, const FileIdentity& checked);
    int refuse(std::u16string_view reason);
    TriedPlugins& tried();

    IdRegistry& ids_;
    TraceLog& log_;
    std::optional<TriedPlugins> tried_;
    Untried untried_;
    std::vector<VLTPlg> records_;
    int current_ = -1;
    std::int32_t iconCount_ = 0;
    PluginThreads threads_;
};

}  // namespace vlt
