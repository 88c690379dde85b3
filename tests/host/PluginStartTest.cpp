// What the record of tried plugin files lets a start skip, and what no start may skip: a file
// rewritten while the start waits is tried before it is loaded, a file during whose load the
// program ended is not loaded untried again, a refused file is not tried again at every start,
// and what interrupted installs left in the plugin folder goes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "ChildProcess.h"
#include "LoadTrace.h"
#include "PluginFolder.h"
#include "TraceCapture.h"
#include "TrialWrapper.h"
#include "engine/vault/ID.h"
#include "host/Descriptor.h"
#include "host/FileIdentity.h"
#include "host/PluginCopy.h"
#include "host/PluginList.h"
#include "host/TriedPlugins.h"

namespace vlt {
namespace {

namespace fs = std::filesystem;
using test::PluginFolder;

class PluginStart : public ::testing::Test {
  protected:
    // A start's plugin list, remembering in the test's record; `program` is its trial program
    // (by default the real one).
    std::unique_ptr<PluginList> start(const std::string& program = {}) {
        auto list = std::make_unique<PluginList>(ids, trace.log());
        list->trial.record = record;
        if (!program.empty()) {
            list->trial.program = program;
        }
        return list;
    }
    // Writes the record as a start would that tried the file at `path` as it is now, and passed it.
    void recordAsPassed(const std::string& path) {
        const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(file);
        TriedPlugins passed(record);
        passed.remember(*identityOf(file.get()));
        ASSERT_TRUE(passed.save());
    }
    std::string reason(const std::string& path) { return test::refusalOf(trace.lines(), path); }

    PluginFolder folder;
    test::TempDir data;
    const std::string record = data.file("TriedPlugins.txt");
    const std::string noTrialProgram = data.file("no-trial-program");
    const std::string noTrial =
        "the trial program could not be run: " + noTrialProgram + ": No such file or directory";
    IdRegistry ids;
    test::TraceCapture trace;
};

// A file that passed at an earlier start is compared with the record as the scan opens it, but
// loaded only after the files before it, which can take seconds. Rewritten in place meanwhile (as
// `cp` over it does), it is tried before it is loaded.
TEST_F(PluginStart, ARememberedFileRewrittenWhileTheStartWaitsIsTriedBeforeItIsLoaded) {
    const std::string later = folder.add("SignatureOnly", "b.so");
    recordAsPassed(later);
    const std::string first = folder.add("SignatureLower", "a.so");
    const std::string tried = data.file("tried.txt");
    // The trial of the first file rewrites the second one, once the scan has compared it.
    const std::string before = "echo \"$tried\" >> \"" + tried + "\"\nif [ \"$tried\" = \"" +
                               fs::canonical(first).string() + "\" ]; then sleep 0.3; cat \"" +
                               VLT_TEST_PLUGIN_DIR + "/PlainExporter.so\" > \"" + later + "\"; fi";
    test::TempDir scripts;
    const auto plugins = start(test::wrappedTrial(scripts, before, ""));
    plugins->VLT_Plugin_LoadFolder(folder.path());

    EXPECT_EQ(test::readFile(tried),
              fs::canonical(first).string() + "\n" + fs::canonical(later).string() + "\n");
    ASSERT_EQ(plugins->records().size(), 1u);
    EXPECT_EQ(plugins->records()[0].Name, u"Plain C exporter");
}

// A file whose load ended the program, here one tried and remembered at an earlier start and
// damaged since without a trace in its size or times, does not end the next start too: it is
// refused until it changes, and then tried first.
TEST_F(PluginStart, AFileDuringWhoseLoadTheProgramEndedIsNotLoadedUntriedAgain) {
    const std::string path = folder.add("EndsAtLoad");
    recordAsPassed(path);
    const auto load = [&](const std::string& program) {
        return test::runInChild([&] { return start(program)->VLT_Plugin_Load(path); });
    };
    // The program ends as it loads the file on the record's word.
    EXPECT_EQ(load(noTrialProgram), 3);
    EXPECT_EQ(load(noTrialProgram), 0);
    EXPECT_EQ(reason(path),
              "refused at an earlier start, unchanged since: VLT ended while loading it");
    EXPECT_EQ(load(""), 0);
    EXPECT_EQ(reason(path),
              "refused at an earlier start, unchanged since: VLT ended while loading it");

    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), nullptr, 0), 0);
    EXPECT_EQ(load(""), 0);
    EXPECT_EQ(reason(path), "its trial ended with exit code 3");
}

// A refused file is remembered too: a file whose trial hangs costs its time once, not at every
// start, until it changes.
TEST_F(PluginStart, ARefusedFileIsRefusedAgainWithoutATrialUntilItChanges) {
    const std::string hanging = folder.add("Hanging");
    const auto first = start();
    first->trial.patience = std::chrono::milliseconds(200);
    EXPECT_EQ(first->VLT_Plugin_Load(hanging), 0);
    EXPECT_EQ(reason(hanging), "its trial did not end within 200 ms");

    EXPECT_EQ(start(noTrialProgram)->VLT_Plugin_Load(hanging), 0);
    EXPECT_EQ(reason(hanging),
              "refused at an earlier start, unchanged since: its trial did not end within 200 ms");
    ASSERT_EQ(::utimensat(AT_FDCWD, hanging.c_str(), nullptr, 0), 0);
    EXPECT_EQ(start(noTrialProgram)->VLT_Plugin_Load(hanging), 0);
    EXPECT_EQ(reason(hanging), noTrial);
}

// A file rewritten with bytes of the same length, its modification time set back as it was, is
// still a changed file: its change time, which no one can set, tells.
TEST_F(PluginStart, ASameSizeRewriteWithItsOldModificationTimeIsTriedAgain) {
    const std::string path = folder.add("SignatureOnly");
    ASSERT_EQ(start()->VLT_Plugin_Load(path), 1);
    const struct stat before = test::statOf(path);
    const std::string bytes = test::readFile(path);
    {
        const Descriptor file(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
        ASSERT_EQ(::pwrite(file.get(), bytes.data(), bytes.size(), 0),
                  static_cast<ssize_t>(bytes.size()));
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::futimens(file.get(), times), 0);
    }
    const struct stat after = test::statOf(path);
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(start(noTrialProgram)->VLT_Plugin_Load(path), 0);
    EXPECT_EQ(reason(path), noTrial);
}

// An install cut short at its question or during its trial leaves its private copy behind; the
// next start removes such copies of this user's, but nothing else, and no copy an install still
// works on.
TEST_F(PluginStart, CopiesThatInterruptedInstallsLeftAreRemoved) {
    const std::string left = folder.file(".plugin-Ab12Cz");
    test::writeFile(left, "left behind");
    const Descriptor source(::open(folder.add("SignatureOnly").c_str(), O_RDONLY | O_CLOEXEC));
    PluginCopy inUse;
    ASSERT_EQ(inUse.make(source.get(), folder.path()), PluginCopy::Result::Copied);
    std::vector<std::string> kept = {folder.file(".plugin-Ab12C"), folder.file(".plugin-Ab12Cz7"),
                                     folder.file("plugin-Ab12Cz"), folder.file(".plugin-Ab_2Cz")};
    for (const std::string& path : kept) {
        test::writeFile(path, "not a copy");
    }
    const std::string target = folder.file("target.txt");
    test::writeFile(target, "a file a link names");
    kept.push_back(folder.file(".plugin-Link12"));
    fs::create_symlink(target, kept.back());
    kept.push_back(folder.file(".plugin-Fold12"));
    fs::create_directory(kept.back());
    if (::geteuid() == 0) {
        kept.push_back(folder.file(".plugin-Other1"));
        test::writeFile(kept.back(), "another user's");
        ASSERT_EQ(::chown(kept.back().c_str(), 65534, 65534), 0);
    }

    start()->VLT_Plugin_LoadFolder(folder.path());
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(inUse.path()));
    EXPECT_TRUE(fs::exists(target));
    for (const std::string& path : kept) {
        EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << path;
    }
}

// The record is the program's own file: a link at its name is replaced, never written through.
// A record as earlier versions wrote it still counts.
TEST(TriedPluginsRecord, ALinkAtItsNameIsReplacedAndOldRecordsAreRead) {
    test::TempDir data;
    const std::string path = data.file("TriedPlugins.txt");
    test::writeFile(path, "VLT tried plugins\n1 2 3 4 5 6 7\n");
    EXPECT_TRUE(TriedPlugins(path).passed(FileIdentity{1, 2, 3, 4, 5, 6, 7}));

    const std::string elsewhere = data.file("elsewhere.txt");
    test::writeFile(elsewhere, "someone's file");
    fs::remove(path);
    fs::create_symlink(elsewhere, path);
    TriedPlugins record(path);
    record.remember(FileIdentity{1, 2, 3, 4, 5, 6, 8});
    ASSERT_TRUE(record.save());
    EXPECT_EQ(test::readFile(elsewhere), "someone's file");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
    EXPECT_TRUE(TriedPlugins(path).passed(FileIdentity{1, 2, 3, 4, 5, 6, 8}));
}

// A note on the file being loaded that a start left behind counts only in the same boot of the
// system: after a power loss it says nothing of the file.
TEST(TriedPluginsRecord, ALoadingNoteOfAnEarlierBootCountsForNothing) {
    test::TempDir data;
    const std::string path = data.file("TriedPlugins.txt");
    std::string boot = test::readFile("/proc/sys/kernel/random/boot_id");
    ASSERT_FALSE(boot.empty());
    boot.pop_back();  // its line end
    test::writeFile(path, "VLT tried plugins\n1 2 3 4 5 6 7\nloading " + boot +
                              " 1 2 3 4 5 6 7\nloading 0-earlier-boot 1 2 3 4 5 6 8\n");
    const TriedPlugins record(path);
    EXPECT_EQ(record.refusal(FileIdentity{1, 2, 3, 4, 5, 6, 7}), kEndedWhileLoading);
    EXPECT_FALSE(record.passed(FileIdentity{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(record.refusal(FileIdentity{1, 2, 3, 4, 5, 6, 8}), u"");
}

// The note is written into the record in place: a record with another name too (someone's file
// linked in under its name) takes none, so that no other file ever changes.
TEST(TriedPluginsRecord, ALoadingNoteGoesIntoTheRecordAloneNeverIntoALinkedFile) {
    test::TempDir data;
    const std::string path = data.file("TriedPlugins.txt");
    const std::string content = "VLT tried plugins\n1 2 3 4 5 6 7\n";
    test::writeFile(path, content);
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked);
        if (linked) {
            ASSERT_EQ(::link(path.c_str(), data.file("someones-file").c_str()), 0);
        }
        TriedPlugins record(path);
        record.loading(FileIdentity{1, 2, 3, 4, 5, 6, 7});
        EXPECT_EQ(test::readFile(path) != content, !linked);
        record.loaded();
        EXPECT_EQ(test::readFile(path), content);
    }
}

}  // namespace
}  // namespace vlt
