#pragma once
// Trying a plugin file before it is first loaded, in a short-lived process of its own. No look at
// a library's headers can tell whether it is damaged inside, and a damaged library that is loaded
// can end the program (a fault while it is mapped or relocated, or in its load-time code). The
// trial program, built and installed beside VLT, loads the library from the very descriptor the
// host checked and calls what the host's load calls (TrialProgram.cpp); only a library that came
// through that whole is loaded into the program.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

#include "host/Descriptor.h"
#include "host/FileIdentity.h"

namespace vlt {

// "vlt-plugin-trial" beside the running program; "" when the running program cannot be found.
std::string DefaultTrialProgram();

struct PluginTrialSettings {
    std::string program = DefaultTrialProgram();
    // Where the files tried and passed are remembered (TriedPlugins.h); "" remembers none, so
    // that every file is tried each time it is loaded.
    std::string record;
    // How long a trial may take before it is ended and its file refused.
    std::chrono::milliseconds patience{5000};
};

enum class TrialOutcome {
    Passed,
    NoLibrary,  // the loader refused it, or it crashed, failed or hung in its trial
    NoPlugin,   // it loaded, but its signature is missing or wrong
    NotTried,   // the trial could not be made (the trial program is missing, say)
    Changed,    // the file changed while it was tried
};

struct TrialVerdict {
    TrialOutcome outcome = TrialOutcome::NotTried;
    std::u16string reason;  // why it is refused; a file is named by its path
};

// One trial of the open plugin file `fd`, under way from its construction: the trial program runs
// with `fd` and no other descriptor of this process. Trials of several files may run at once.
class PluginTrial {
  public:
    PluginTrial(int fd, const PluginTrialSettings& settings);
    // A trial still running is ended; either way no process is left behind.
    ~PluginTrial();
    PluginTrial(const PluginTrial&) = delete;
    PluginTrial& operator=(const PluginTrial&) = delete;

    // Waits for the trial to end, or ends it once it has taken longer than the settings' patience
    // from its start, and judges it; `path` names the file in the reason. Passed only when the
    // trial loaded the file as a plugin and the file is as it was before (FileIdentity). Once.
    TrialVerdict verdict(const std::string& path);

  private:
    int fd_;
    std::chrono::steady_clock::time_point deadline_;
    std::chrono::milliseconds patience_;
    std::optional<FileIdentity> before_;
    TrialVerdict failed_;  // why it did not start, when it did not
    pid_t pid_ = -1;
    Descriptor report_;
};

// Tries the open plugin file `fd`, whose path is `path`, and waits for the verdict.
TrialVerdict tryPluginFile(int fd, const std::string& path, const PluginTrialSettings& settings);

}  // namespace vlt
