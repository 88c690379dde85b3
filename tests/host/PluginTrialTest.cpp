// Trying a plugin file in a process of its own before it is loaded: a library damaged inside, which
// no look at its headers can find, ends its trial and not the program; the trial gets the file and
// nothing else of the program and leaves no process behind; and a file that passed is not tried
// again until it changes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "LoadTrace.h"
#include "PluginFolder.h"
#include "TraceCapture.h"
#include "TrialWrapper.h"
#include "engine/vault/ID.h"
#include "host/PluginList.h"
#include "host/TriedPlugins.h"

namespace vlt {
namespace {

namespace fs = std::filesystem;
using test::PluginFolder;
using Clock = std::chrono::steady_clock;

// A trial program that is a shell script of these lines, and not the real one.
std::string trialScript(const test::TempDir& dir, const std::string& lines) {
    const std::string script = dir.file("script.sh");
    test::writeFile(script, "#!/bin/sh\n" + lines + "\n");
    ::chmod(script.c_str(), 0700);
    return script;
}

// How a process that loaded the test plugin Descriptors was started (one line it wrote).
struct Described {
    std::uint64_t ignored = 0;  // signals, 1 << (number - 1) each
    std::uint64_t blocked = 0;
    unsigned long long core = 0;  // the core file limit
    int death = -1;               // the signal the parent's end sends
    std::string output;           // where the standard output goes
};

Described describedProcess(std::istream& lines) {
    std::string line;
    std::getline(lines, line);
    std::istringstream words(line);
    Described process;
    std::string name;
    words >> name >> std::hex >> process.ignored >> name >> process.blocked >> std::dec >> name >>
        process.core >> name >> process.death >> name >> process.output;
    EXPECT_TRUE(words) << line;
    return process;
}

// Whether the process `pid` has ended (gone, or a zombie no one has reaped yet), given up to two
// seconds to do so.
bool ends(pid_t pid) {
    for (const auto until = Clock::now() + std::chrono::seconds(2); Clock::now() < until;
         std::this_thread::sleep_for(std::chrono::milliseconds(10))) {
        std::istringstream stat(test::readFile("/proc/" + std::to_string(pid) + "/stat"));
        std::string number;
        std::string name;
        char state = 0;
        if (!(stat >> number >> name >> state) || state == 'Z') {
            return true;
        }
    }
    return false;
}

// A plugin that comes with VLT, built with the SDK and Qt.
std::string realPlugin() {
    return test::readFile(std::string(VLT_TOOL_PLUGIN_DIR) + "/Dicebox.so");
}

class PluginTrials : public ::testing::Test {
  protected:
    std::string reason(const std::string& path) { return test::refusalOf(trace.lines(), path); }

    PluginFolder folder;
    IdRegistry ids;
    test::TraceCapture trace;
    PluginList plugins{ids, trace.log()};
};

TEST_F(PluginTrials, ALibraryDamagedInsideEndsItsTrialNotTheProgram) {
    const std::string whole = realPlugin();
    std::vector<std::string> damaged;
    // Its full length, with the bytes after the first ones zeros: a copy into a pre-sized file
    // that was cut off, or blocks zeroed after a power loss.
    for (const std::size_t kept : {512, 4096, 65536}) {
        ASSERT_LT(kept, whole.size());
        damaged.push_back(folder.file("zeroed" + std::to_string(kept) + ".so"));
        test::writeFile(damaged.back(),
                        whole.substr(0, kept) + std::string(whole.size() - kept, '\0'));
    }
    // A sparse file whose first 4 KB alone were written.
    damaged.push_back(folder.file("sparse.so"));
    test::writeFile(damaged.back(), whole.substr(0, 4096));
    fs::resize_file(damaged.back(), whole.size());
    test::writeFile(folder.file("whole.so"), whole);

    ASSERT_EQ(plugins.VLT_Plugin_LoadFolder(folder.path()), 0);
    ASSERT_EQ(plugins.VLT_Plugin_Count(), 1);
    EXPECT_EQ(plugins.records()[0].Path, folder.file("whole.so"));
    // A signal names the fault; under a sanitizer the trial may end by its report instead.
    for (const std::string& path : damaged) {
        EXPECT_EQ(reason(path).rfind("its trial ended with ", 0), 0u)
            << path << ": " << reason(path);
    }
}

// The trial program runs with the file it tries and nothing else of the program: a descriptor the
// program left open without close-on-exec stays behind.
TEST_F(PluginTrials, TheTrialGetsTheFileItTriesAndNoOtherDescriptor) {
    const std::string list = folder.file("descriptors.txt");
    const int leaked = ::open("/dev/null", O_RDONLY);
    ASSERT_GT(leaked, 4);
    ::setenv("VLT_TEST_DESCRIPTORS", list.c_str(), 1);
    const int loaded = plugins.VLT_Plugin_Load(folder.add("Descriptors"));
    ::unsetenv("VLT_TEST_DESCRIPTORS");
    ::close(leaked);
    EXPECT_EQ(loaded, 1);
    // One line from the trial, then one from the program's own load, which has that descriptor.
    const std::string lines = test::readFile(list);
    const std::size_t firstEnd = lines.find('\n');
    ASSERT_NE(firstEnd, std::string::npos);
    EXPECT_EQ(lines.substr(0, firstEnd), "0 1 2 3 4 ");
    const std::string number = std::to_string(leaked);
    EXPECT_NE(lines.find(' ' + number + ' ', firstEnd), std::string::npos) << lines;
}

// A library that never returns from its load-time code is ended once its time is up, and the
// rest load. The trial leaves no process behind, ended or not.
TEST_F(PluginTrials, ATrialThatTakesTooLongIsEndedAndItsFileRefused) {
    plugins.trial.patience = std::chrono::milliseconds(200);
    const std::string hanging = folder.add("Hanging");
    folder.add("SignatureOnly");
    ASSERT_EQ(plugins.VLT_Plugin_LoadFolder(folder.path()), 0);
    EXPECT_EQ(plugins.VLT_Plugin_Count(), 1);
    EXPECT_EQ(reason(hanging), "its trial did not end within 200 ms");
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

// A file is tried the first time it is loaded, and again only once it changed. Without the trial
// program a file that was not tried is refused, never loaded untried.
TEST_F(PluginTrials, AFileThatPassedIsTriedAgainOnlyOnceItChanged) {
    test::TempDir data;
    const std::string record = data.file("TriedPlugins.txt");
    const std::string missing = data.file("no-trial-program");
    const std::string path = folder.add("SignatureOnly");
    const auto load = [&](const std::string& program) {
        PluginList list(ids, trace.log());
        list.trial.record = record;
        if (!program.empty()) {
            list.trial.program = program;
        }
        return list.VLT_Plugin_Load(path);
    };
    EXPECT_EQ(load(missing), 0);
    EXPECT_EQ(reason(path),
              "the trial program could not be run: " + missing + ": No such file or directory");
    EXPECT_EQ(load(""), 1);
    EXPECT_EQ(test::statOf(record).st_mode & 07777, 0600u);
    EXPECT_EQ(load(missing), 1);
    // Touched: the same bytes, but its times changed.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), nullptr, 0), 0);
    EXPECT_EQ(load(missing), 0);
    EXPECT_EQ(load(""), 1);
    EXPECT_EQ(load(missing), 1);
    // A record that is not what this program writes means: try again.
    for (const std::string& foreign :
         {std::string("VLT tried plugins\n1 2 x\n"), std::string("\0\0\0", 3), std::string()}) {
        test::writeFile(record, foreign);
        EXPECT_EQ(load(missing), 0);
    }
}

// The record keeps the newest files it was told of, up to its limit.
TEST(TriedPluginsRecord, ForgetsTheOldestFileBeyondItsLimit) {
    test::TempDir data;
    const std::string path = data.file("TriedPlugins.txt");
    const auto file = [](std::int64_t n) { return FileIdentity{1, 2, n, n, 5, -6, 7}; };
    TriedPlugins record(path);
    for (std::size_t n = 0; n <= TriedPlugins::kMaxFiles; ++n) {
        record.remember(file(static_cast<std::int64_t>(n)));
    }
    ASSERT_TRUE(record.save());
    const TriedPlugins read(path);
    EXPECT_FALSE(read.passed(file(0)));
    EXPECT_TRUE(read.passed(file(1)));
    EXPECT_TRUE(read.passed(file(TriedPlugins::kMaxFiles)));
    EXPECT_FALSE(read.passed(FileIdentity{1, 2, 1, 1, 5, -6, 8}));
}

// What the trial program ran on is what the program loads: a file changed after its trial, here
// zeroed after its headers, is refused, never mapped into the program.
TEST_F(PluginTrials, AFileChangedAfterItsTrialIsRefused) {
    test::TempDir scripts;
    plugins.trial.program = test::wrappedTrial(scripts, "", test::zeroAfter512("$tried"));
    const std::string path = folder.add("SignatureOnly");
    EXPECT_EQ(plugins.VLT_Plugin_Load(path), 0);
    EXPECT_EQ(reason(path), "the file changed while it was tried");
}

// Only an answer passes: a trial that ends well but says nothing has not loaded the file.
TEST_F(PluginTrials, ATrialThatEndsWellWithoutAnAnswerIsRefused) {
    test::TempDir scripts;
    plugins.trial.program = trialScript(scripts, "exit 0");
    const std::string path = folder.add("SignatureOnly");
    EXPECT_EQ(plugins.VLT_Plugin_Load(path), 0);
    EXPECT_EQ(reason(path), "its trial gave no answer");
}

// The trial starts as a process of its own, whatever the program set for itself: no signal
// ignored or blocked, its standard output going nowhere, no core file, and ended when the program
// ends.
TEST_F(PluginTrials, TheTrialStartsWithNothingOfTheProgramsStateAndDiesWithIt) {
    const std::string described = folder.file("process.txt");
    struct rlimit core {};
    ASSERT_EQ(::getrlimit(RLIMIT_CORE, &core), 0);
    const struct rlimit raised { std::min<rlim_t>(core.rlim_max, 1 << 20), core.rlim_max };
    if (raised.rlim_cur == 0) {
        GTEST_SKIP() << "core files are off for good here";
    }
    ASSERT_EQ(::setrlimit(RLIMIT_CORE, &raised), 0);
    const auto oldHandler = std::signal(SIGUSR2, SIG_IGN);
    sigset_t usr1;
    sigset_t oldMask;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    ::pthread_sigmask(SIG_BLOCK, &usr1, &oldMask);
    ::setenv("VLT_TEST_PROCESS", described.c_str(), 1);
    const int loaded = plugins.VLT_Plugin_Load(folder.add("Descriptors"));
    ::unsetenv("VLT_TEST_PROCESS");
    ::pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
    std::signal(SIGUSR2, oldHandler);
    ::setrlimit(RLIMIT_CORE, &core);
    EXPECT_EQ(loaded, 1);

    // One line from the trial, then one from the program's own load.
    std::istringstream lines(test::readFile(described));
    const Described trial = describedProcess(lines);
    const Described program = describedProcess(lines);
    const auto bit = [](int signal) { return std::uint64_t{1} << (signal - 1); };
    EXPECT_EQ(trial.ignored & bit(SIGUSR2), 0u);
    EXPECT_EQ(trial.blocked, 0u);
    EXPECT_EQ(trial.core, 0u);
    EXPECT_EQ(trial.death, SIGTERM);
    EXPECT_EQ(trial.output, "/dev/null");
    // What the program had set, which the trial did not take over.
    EXPECT_NE(program.ignored & bit(SIGUSR2), 0u);
    EXPECT_NE(program.blocked & bit(SIGUSR1), 0u);
    EXPECT_NE(program.core, 0u);
}

// Whoever could change the trial program could run anything as this user: a trial program that
// another user could have changed is never run, and a file not tried before is refused as
// without one.
TEST_F(PluginTrials, ATrialProgramOthersCouldChangeIsNotRun) {
    test::TempDir scripts;
    const std::string ran = folder.file("ran");
    const std::string program = trialScript(scripts, "echo >> \"" + ran + "\"");
    const std::string path = folder.add("SignatureOnly");
    plugins.trial.program = program;
    const auto refusedFor = [&](const std::string& why) {
        EXPECT_EQ(plugins.VLT_Plugin_Load(path), 0) << why;
        EXPECT_EQ(reason(path), "the trial program could not be run: " + program + ": " + why);
    };
    ASSERT_EQ(::chmod(program.c_str(), 0777), 0);
    refusedFor("writable by others");
    ASSERT_EQ(::chmod(program.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(scripts.path().c_str(), 0777), 0);
    refusedFor("folder " + scripts.path().string() + " writable by others");
    ASSERT_EQ(::chmod(scripts.path().c_str(), 0700), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(program.c_str(), 65534, 65534), 0);
        refusedFor("owned by another user");
        ASSERT_EQ(::chown(program.c_str(), 0, 0), 0);
    }
    EXPECT_FALSE(fs::exists(ran));
    // As it is now, it runs (and answers nothing).
    EXPECT_EQ(plugins.VLT_Plugin_Load(path), 0);
    EXPECT_EQ(reason(path), "its trial gave no answer");
    EXPECT_TRUE(fs::exists(ran));
}

// A trial that is dropped before its verdict is ended at once, not waited for, and leaves no
// zombie behind.
TEST(PluginTrial, ATrialNotJudgedIsKilledAndReaped) {
    test::TempDir scripts;
    PluginFolder folder;
    PluginTrialSettings settings;
    settings.program = trialScript(scripts, "exec sleep 5");
    const Descriptor file(::open(folder.add("SignatureOnly").c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(file);
    const auto start = Clock::now();
    { const PluginTrial dropped(file.get(), settings); }
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

// What a trial started ends with it, whether the trial ended by itself or was ended.
TEST_F(PluginTrials, ProcessesATrialStartedEndWithIt) {
    test::TempDir scripts;
    const std::string pids = scripts.file("pids");
    plugins.trial.program =
        test::wrappedTrial(scripts, "sleep 30 &\necho $! >> \"" + pids + "\"", "");
    EXPECT_EQ(plugins.VLT_Plugin_Load(folder.add("SignatureOnly")), 1);
    plugins.trial.patience = std::chrono::milliseconds(300);
    EXPECT_EQ(plugins.VLT_Plugin_Load(folder.add("Hanging")), 0);

    std::istringstream started(test::readFile(pids));
    int count = 0;
    for (pid_t pid = 0; started >> pid; ++count) {
        const bool ended = ends(pid);
        EXPECT_TRUE(ended) << "process " << pid << " of trial " << count + 1;
        if (!ended) {
            ::kill(pid, SIGKILL);
        }
    }
    EXPECT_EQ(count, 2);
}

// What a trial started ends also when the program ends before the trial, however it ends: here a
// plugin whose load-time code started a process and hangs.
TEST(PluginTrial, ProcessesATrialStartedEndWhenTheProgramEnds) {
    PluginFolder folder;
    const std::string hanging = folder.add("Hanging");
    for (const int signal : {SIGKILL, SIGTERM}) {
        const std::string pids = folder.file("pids" + std::to_string(signal));
        const pid_t program = ::fork();
        ASSERT_GE(program, 0);
        if (program == 0) {
            ::setenv("VLT_TEST_CHILD", pids.c_str(), 1);
            PluginTrialSettings settings;
            settings.patience = std::chrono::seconds(30);
            const Descriptor file(::open(hanging.c_str(), O_RDONLY | O_CLOEXEC));
            tryPluginFile(file.get(), hanging, settings);
            ::_exit(0);
        }
        pid_t started = 0;
        for (const auto until = Clock::now() + std::chrono::seconds(10);
             !(std::istringstream(test::readFile(pids)) >> started) && Clock::now() < until;
             std::this_thread::sleep_for(std::chrono::milliseconds(10))) {
        }
        ::kill(program, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(program, &status, 0), program);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        ASSERT_GT(started, 0) << "the plugin started no process";
        const bool ended = ends(started);
        EXPECT_TRUE(ended) << "after signal " << signal;
        if (!ended) {
            ::kill(started, SIGKILL);
        }
    }
}

}  // namespace
}  // namespace vlt
