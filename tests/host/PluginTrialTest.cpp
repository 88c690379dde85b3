// Trying a plugin file in a process of its own before it is loaded: a library damaged inside, which
// no look at its headers can find, ends its trial and not the program; the trial gets the file and
// nothing else of the program and leaves no process behind; and a file that passed is not tried
// again until it changes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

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
    EXPECT_EQ(reason(path), "it could not be tried: " + missing + ": No such file or directory");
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

}  // namespace
}  // namespace vlt
