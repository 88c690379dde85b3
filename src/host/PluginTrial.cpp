#include "host/PluginTrial.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/Utf.h"
#include "engine/text/Text.h"
#include "host/PluginLibrary.h"
#include "host/TrustedFile.h"
#include "host/trial/TrialReport.h"

extern char** environ;

namespace vlt {
namespace {

using Clock = std::chrono::steady_clock;

std::u16string systemError(int error) {
    return fromUtf8(std::strerror(error));
}

std::u16string cannotRun(const std::string& program, const std::u16string& why) {
    return u"the trial program could not be run: " + fromUtf8(program) + u": " + why;
}

// Starts the trial program open on `program` with the library on kTrialLibraryFd, the pipe's write
// end on kTrialReportFd, nothing to read or write on the standard input and output, and no other
// descriptor of this process, as the leader of a process group of its own, so that whatever the
// library starts there can be ended with it. It is run from the very descriptor it was checked on
// (through /proc, which the loading of plugins needs anyway), so that the file run is the file
// checked. The error number, 0 when it started.
int spawnTrial(int program, int library, int report, pid_t& pid) {
    // All are moved above the numbers they go to first, so that none overwrites another.
    const Descriptor programAbove(::fcntl(program, F_DUPFD_CLOEXEC, kTrialProgramFd + 1));
    const Descriptor libraryAbove(::fcntl(library, F_DUPFD_CLOEXEC, kTrialProgramFd + 1));
    const Descriptor reportAbove(::fcntl(report, F_DUPFD_CLOEXEC, kTrialProgramFd + 1));
    if (!programAbove || !libraryAbove || !reportAbove) {
        return errno;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, libraryAbove.get(), kTrialLibraryFd);
    posix_spawn_file_actions_adddup2(&actions, reportAbove.get(), kTrialReportFd);
    // Open across the exec, which a script's interpreter needs; the trial program closes it.
    posix_spawn_file_actions_adddup2(&actions, programAbove.get(), kTrialProgramFd);
    // Descriptors opened without close-on-exec, by this program or a library in it, stay here.
    posix_spawn_file_actions_addclosefrom_np(&actions, kTrialProgramFd + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
    char name[] = "vlt-plugin-trial";
    char* argv[] = {name, nullptr};
    const std::string path = "/proc/self/fd/" + std::to_string(kTrialProgramFd);
    const int error = ::posix_spawn(&pid, path.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

// Ends the trial and every process it started, and waits for the trial, so that it leaves no
// zombie. The trial's process ID names its group only while the trial is not waited for.
int endTrial(pid_t pid) {
    ::kill(-pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

enum class TrialState {
    Running,
    Ended,  // and not waited for yet
    Gone,   // waited for elsewhere
};

TrialState stateOf(pid_t pid) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
        return errno == ECHILD ? TrialState::Gone : TrialState::Running;
    }
    return info.si_pid == pid ? TrialState::Ended : TrialState::Running;
}

struct Ending {
    bool ended = false;  // false: it was ended for taking too long
    int status = 0;      // as waitpid gives it
    std::string report;
};

// Reads what the trial reports until it ends or its time is up; then it is ended, with what it
// started.
Ending await(pid_t pid, int report, Clock::time_point deadline) {
    // Readable once the process has ended. A library in the trial may start processes that keep
    // the pipe open, so its end alone cannot tell.
    const Descriptor ended(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    ::fcntl(report, F_SETFL, O_NONBLOCK);
    bool open = true;
    Ending ending;
    TrialState state = TrialState::Running;
    const auto drain = [&] {
        char buffer[512];
        for (;;) {
            const ssize_t n = ::read(report, buffer, sizeof buffer);
            if (n > 0) {
                const std::size_t room = kMaxTrialReport - ending.report.size();
                ending.report.append(buffer, std::min(room, static_cast<std::size_t>(n)));
                continue;
            }
            if (n < 0 && errno == EINTR) {
                continue;
            }
            // 0: every writer has closed it.
            open = open && n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
            return;
        }
    };
    for (;;) {
        state = stateOf(pid);
        if (state != TrialState::Running) {
            ending.ended = true;
            break;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            break;
        }
        pollfd watched[2];
        nfds_t count = 0;
        if (open) {
            watched[count++] = pollfd{report, POLLIN, 0};
        }
        if (ended) {
            watched[count++] = pollfd{ended.get(), POLLIN, 0};
        }
        // Without a process descriptor the process is looked at every few milliseconds.
        const long wait = std::min<long>(left.count(), ended ? INT_MAX : 5);
        if (::poll(watched, count, static_cast<int>(wait)) > 0 && open && watched[0].revents != 0) {
            drain();
        }
    }
    if (state != TrialState::Gone) {
        ending.status = endTrial(pid);
    }
    drain();
    return ending;
}

std::u16string signalName(int signal) {
    const char* abbreviation = ::sigabbrev_np(signal);
    const char* description = ::sigdescr_np(signal);
    if (abbreviation == nullptr) {
        return u"signal " + decimal(signal);
    }
    return u"SIG" + fromUtf8(abbreviation) +
           (description != nullptr ? u" (" + fromUtf8(description) + u")" : u"");
}

std::u16string duration(std::chrono::milliseconds time) {
    return time.count() % 1000 == 0 ? decimal(time.count() / 1000) + u" seconds"
                                    : decimal(time.count()) + u" ms";
}

TrialVerdict judge(const Ending& ending, const std::string& path,
                   std::chrono::milliseconds patience) {
    if (!ending.ended) {
        return {TrialOutcome::NoLibrary, u"its trial did not end within " + duration(patience)};
    }
    if (WIFSIGNALED(ending.status)) {
        return {TrialOutcome::NoLibrary,
                u"its trial ended with " + signalName(WTERMSIG(ending.status))};
    }
    if (WIFEXITED(ending.status) && WEXITSTATUS(ending.status) != 0) {
        return {TrialOutcome::NoLibrary,
                u"its trial ended with exit code " + decimal(WEXITSTATUS(ending.status))};
    }
    const char answer = ending.report.empty() ? '\0' : ending.report.front();
    std::string text = ending.report.substr(ending.report.empty() ? 0 : 1);
    switch (answer) {
        case kTrialPassed:
            return {TrialOutcome::Passed, {}};
        case kTrialNoLibrary:
            nameByPath(text, "/proc/self/fd/" + std::to_string(kTrialLibraryFd), path);
            return {TrialOutcome::NoLibrary, fromUtf8(text)};
        case kTrialNoPlugin:
            return {TrialOutcome::NoPlugin, fromUtf8(text)};
        default:
            return {TrialOutcome::NoLibrary, u"its trial gave no answer"};
    }
}

}  // namespace

std::string DefaultTrialProgram() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : (self.parent_path() / "vlt-plugin-trial").string();
}

PluginTrial::PluginTrial(int fd, const PluginTrialSettings& settings)
    : fd_(fd),
      deadline_(Clock::now() + settings.patience),
      patience_(settings.patience),
      before_(identityOf(fd)) {
    if (!before_) {
        failed_.reason = systemError(errno);
        return;
    }
    if (settings.program.empty()) {
        failed_.reason = u"the trial program is not known";
        return;
    }
    // Whoever could change the trial program could run anything as this user: it is checked as
    // a plugin file is, and a refused one counts as a missing one.
    std::u16string refusal;
    const Descriptor program(openTrustedFile(settings.program, refusal));
    if (!program) {
        failed_.reason = cannotRun(settings.program, refusal);
        return;
    }
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        failed_.reason = u"it could not be tried: " + systemError(errno);
        return;
    }
    report_.reset(pipe[0]);
    const Descriptor writeEnd(pipe[1]);
    const int error = spawnTrial(program.get(), fd, writeEnd.get(), pid_);
    if (error != 0) {
        pid_ = -1;
        failed_.reason = cannotRun(settings.program, systemError(error));
    }
}

PluginTrial::~PluginTrial() {
    if (pid_ > 0) {
        endTrial(pid_);
    }
}

TrialVerdict PluginTrial::verdict(const std::string& path) {
    if (pid_ <= 0) {
        return failed_;
    }
    const Ending ending = await(pid_, report_.get(), deadline_);
    pid_ = -1;
    const TrialVerdict verdict = judge(ending, path, patience_);
    if (verdict.outcome == TrialOutcome::Passed && identityOf(fd_) != before_) {
        return {TrialOutcome::Changed, u"the file changed while it was tried"};
    }
    return verdict;
}

TrialVerdict tryPluginFile(int fd, const std::string& path, const PluginTrialSettings& settings) {
    return PluginTrial(fd, settings).verdict(path);
}

}  // namespace vlt
