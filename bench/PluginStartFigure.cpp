/*
 * Times the start-up scan of a plugin folder, each time in a fresh child process of this same
 * program. PrintPluginStartFigures runs two children per round: the first after the trial record
 * is removed, so every file is tried, and the second with the record the first one left. Each
 * child runs TimePluginStart, which prints its milliseconds and plugin count on standard output.
 * The parent reads that text through a pipe, parses it, and print reports the median and the
 * range.
 */
#include "PluginStartFigure.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/log/Logging.h"
#include "engine/vault/ID.h"
#include "host/PluginList.h"

namespace vlt::bench {
namespace {

// Each round yields one first start and one later start, so each line reports seven starts and its
// median is the fourth fastest.
constexpr int kRuns = 7;

struct Start {
    double ms = -1;
    int plugins = 0;
};

// Runs this program again to time one start; its standard output is the figure.
Start startInFreshProcess(const std::string& folder, const std::string& record) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end; the descriptors from pipe2 itself
    // close when the child execs.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<std::string> args = {"vlt-bench", "--plugin-start", folder, "--trial-record",
                                     record};
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    std::fflush(stdout);
    pid_t child = 0;
    const bool spawned =
        ::posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char buffer[256];
    // Reading stops at end of file, which comes only after the child exits, because the parent has
    // already closed its own write end.
    for (ssize_t n; spawned && (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    const bool ended = spawned && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                       WEXITSTATUS(status) == 0;
    Start start;
    // A failed spawn, a nonzero exit or unparseable output yields the default Start, whose ms is
    // -1.
    if (!ended || std::sscanf(text.c_str(), "%lf %d", &start.ms, &start.plugins) != 2) {
        return {};
    }
    return start;
}

void print(const char* what, std::vector<Start> starts) {
    std::sort(starts.begin(), starts.end(),
              [](const Start& a, const Start& b) { return a.ms < b.ms; });
    // Failed starts keep ms -1 and sort first, so a single failure turns the whole line into
    // "failed".
    if (starts.empty() || starts.front().ms < 0) {
        std::printf("plugin start ms (%s): failed\n", what);
        return;
    }
    std::printf("plugin start ms (%d plugins, %s): %.1f (%.1f .. %.1f over %zu starts)\n",
                starts.front().plugins, what, starts[starts.size() / 2].ms, starts.front().ms,
                starts.back().ms, starts.size());
}

}  // namespace

void PrintPluginStartFigures(const std::string& folder) {
    const std::string record = (std::filesystem::temp_directory_path() /
                                ("vlt-bench-tried-" + std::to_string(::getpid()) + ".txt"))
                                   .string();
    std::vector<Start> first;
    std::vector<Start> later;
    for (int run = 0; run < kRuns; ++run) {
        // Without this removal, every round after the first would see files tried before.
        std::filesystem::remove(record);
        first.push_back(startInFreshProcess(folder, record));
        later.push_back(startInFreshProcess(folder, record));
    }
    std::filesystem::remove(record);
    print("first start, every file tried", first);
    print("later start, every file tried before", later);
}

int TimePluginStart(const std::string& folder, const std::string& record) {
    int argc = 1;
    char name[] = "vlt-bench";
    char* argv[] = {name, nullptr};
    // As in the program, the plugins load into a process that runs Qt.
    QCoreApplication app(argc, argv);
    IdRegistry ids;
    TraceLog log;
    PluginList plugins(ids, log);
    plugins.trial.record = record;
    const auto start = std::chrono::steady_clock::now();
    plugins.VLT_Plugin_LoadFolder(folder);
    // Only the folder scan is timed, not the Qt and registry setup before it.
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.3f %d\n", ms, plugins.VLT_Plugin_Count());
    return 0;
}

}  // namespace vlt::bench
