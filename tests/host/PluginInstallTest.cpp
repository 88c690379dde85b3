// Installing and removing plugins at run time: what is refused, what the folder holds after,
// and that a running plugin is stopped before its library goes.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "Fifo.h"
#include "PluginFolder.h"
#include "ScriptedDesktop.h"
#include "TrialWrapper.h"
#include "common/Utf.h"
#include "engine/log/Logging.h"
#include "engine/vault/ID.h"
#include "host/PluginInstall.h"
#include "host/PluginLaunchers.h"
#include "host/PluginList.h"

namespace vlt {
namespace {

namespace fs = std::filesystem;
using test::PluginFolder;

class PluginInstall : public ::testing::Test {
  protected:
    // Installs the file at `path` and returns the last message shown ("" for none).
    std::u16string install(const std::string& path, int expected = 1) {
        desktop.openFileAnswers.push_back(fromUtf8(path));
        const std::size_t before = desktop.messages.size();
        EXPECT_EQ(VLT_Plugin_Install(plugins, desktop, installed.path(), [this] { ++changes; }),
                  expected);
        return desktop.messages.size() > before ? desktop.messages.back().text : u"";
    }
    bool loaded(const std::string& path) {
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (handle != nullptr) {
            ::dlclose(handle);
        }
        return handle != nullptr;
    }

    PluginFolder offered;    // where the user picks files from
    PluginFolder installed;  // the program's plugin folder
    test::ScriptedDesktop desktop;
    IdRegistry ids;
    TraceLog log;
    PluginList plugins{ids, log};
    int changes = 0;
};

TEST_F(PluginInstall, RefusesWhatIsNoPluginAndInstallsWhatIs) {
    test::writeFile(offered.file("empty.so"), "");
    EXPECT_EQ(install(offered.file("empty.so"), 0),
              u"The file size is smaller or equal to 0. Installation aborted.");
    test::writeFile(offered.file("text.so"), "not a library");
    EXPECT_EQ(install(offered.file("text.so")),
              u"The file you have chosen is not a valid DLL. Installation aborted.");
    EXPECT_EQ(install(offered.add("SignatureLower")),
              u"The file you have chosen is not a valid VLT plugin. Installation aborted.");
    EXPECT_EQ(changes, 0);

    EXPECT_EQ(install(offered.add("WaitingTool")), u"Plugin installation completed successfully.");
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(plugins.records().size(), 1u);
    EXPECT_EQ(plugins.records()[0].Path, installed.file("WaitingTool.so"));
    EXPECT_TRUE(loaded(installed.file("WaitingTool.so")));
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(installed.path()), fs::directory_iterator()), 1);
    // The very same library again would share the loaded one's handle.
    EXPECT_EQ(install(offered.file("WaitingTool.so"), 0),
              u"The plugin you have chosen is already installed. Installation aborted.");
    EXPECT_EQ(plugins.records().size(), 1u);
}

// Whatever is refused leaves nothing in the plugin folder: a library damaged inside ends its trial,
// not the program, and a copy that the plugin folder cannot keep safe from other users is not
// left there either. The copy is gone while the user reads why, so that nothing is left of it
// however the program ends then.
TEST_F(PluginInstall, ARefusedFileLeavesNothingInThePluginFolder) {
    std::size_t filesWhileTold = 0;
    desktop.onMessage = [&] { filesWhileTold += test::filesIn(installed.path()); };
    const std::string whole = test::readFile(std::string(VLT_TOOL_PLUGIN_DIR) + "/Dicebox.so");
    test::writeFile(offered.file("zeroed.so"),
                    whole.substr(0, 4096) + std::string(whole.size() - 4096, '\0'));
    EXPECT_EQ(install(offered.file("zeroed.so")),
              u"The file you have chosen is not a valid DLL. Installation aborted.");
    EXPECT_EQ(test::filesIn(installed.path()), 0u);

    ASSERT_EQ(::chmod(installed.path().c_str(), 0777), 0);
    EXPECT_EQ(install(offered.add("SignatureOnly")),
              u"The plugin could not be loaded: folder " + fromUtf8(installed.path()) +
                  u" writable by others. Installation aborted.");
    EXPECT_EQ(test::filesIn(installed.path()), 0u);
    EXPECT_EQ(filesWhileTold, 0u);
    EXPECT_EQ(plugins.records().size(), 0u);
    EXPECT_EQ(changes, 0);
}

// The chosen file is copied into the plugin folder first, and that copy is what is checked, tried
// and put in place: the chosen file rewritten after the copy changes nothing, and the copy changed
// after its trial is not installed.
TEST_F(PluginInstall, WhatIsTriedIsWhatIsInstalled) {
    test::TempDir scripts;
    const std::string chosen = offered.add("SignatureOnly");
    const std::string original = test::readFile(chosen);
    plugins.trial.program = test::wrappedTrial(scripts, test::zeroAfter512(chosen), "");
    EXPECT_EQ(install(chosen), u"Plugin installation completed successfully.");
    EXPECT_NE(test::readFile(chosen), original);
    EXPECT_EQ(test::readFile(installed.file("SignatureOnly.so")), original);
    EXPECT_EQ(plugins.records().size(), 1u);

    plugins.trial.program = test::wrappedTrial(scripts, "", test::zeroAfter512("$tried"));
    EXPECT_EQ(install(offered.add("WaitingTool")),
              u"The plugin could not be loaded: the file changed while it was tried. Installation "
              u"aborted.");
    EXPECT_EQ(test::filesIn(installed.path()), 1u);
    EXPECT_EQ(plugins.records().size(), 1u);
}

// A plugin replaced by one of the same name under another file name is set aside as Remove does,
// so that the next start does not load that plugin twice.
TEST_F(PluginInstall, ReplacingUnderAnotherFileNameSetsTheOldFileAside) {
    ASSERT_EQ(plugins.VLT_Plugin_Load(installed.add("NoEntryTool", "generator.so")), 1);
    desktop.yesNoAnswers.push_back(true);
    EXPECT_EQ(install(offered.add("NoEntryImporter")),
              u"Plugin installation completed successfully.");
    ASSERT_EQ(plugins.records().size(), 1u);
    EXPECT_EQ(plugins.records()[0].Type, Importer);
    EXPECT_FALSE(fs::exists(installed.file("generator.so")));
    EXPECT_TRUE(fs::exists(installed.file("generator.so.bak")));

    PluginList next(ids, log);
    next.VLT_Plugin_LoadFolder(installed.path());
    EXPECT_EQ(next.records().size(), 1u);
}

// Installing a plugin file under the file name of the plugin it replaces: the new file is what
// stays there, nothing is set aside, and the next start loads the new plugin.
TEST_F(PluginInstall, ReplacingUnderTheSameFileNameKeepsTheNewFile) {
    ASSERT_EQ(plugins.VLT_Plugin_Load(installed.add("NoEntryTool", "generator.so")), 1);
    const std::string chosen = offered.add("NoEntryImporter", "generator.so");
    desktop.yesNoAnswers.push_back(true);
    EXPECT_EQ(install(chosen), u"Plugin installation completed successfully.");
    EXPECT_TRUE(test::readFile(installed.file("generator.so")) == test::readFile(chosen));
    EXPECT_EQ(test::filesIn(installed.path()), 1u);

    PluginList next(ids, log);
    next.VLT_Plugin_LoadFolder(installed.path());
    ASSERT_EQ(next.records().size(), 1u);
    EXPECT_EQ(next.records()[0].Type, Importer);
}

// The copy is put in place only as it was tried: written to, or with another file renamed to its
// private name (which takes a name from the copy, and so changes its change time), while the user
// is asked whether to replace the plugin of the same name, it is refused and nothing of it is
// installed.
TEST_F(PluginInstall, ACopyChangedOrSwappedAfterItsTrialIsRefused) {
    const std::string chosen = offered.add("NoEntryImporter");
    const std::string other = offered.add("SignatureOnly");
    const std::string old = installed.add("NoEntryTool", "generator.so");
    const auto privateCopy = [&] {
        for (const auto& entry : fs::directory_iterator(installed.path())) {
            if (entry.path().filename().string().rfind(".plugin-", 0) == 0) {
                return entry.path().string();
            }
        }
        ADD_FAILURE() << "no private copy";
        return std::string();
    };
    const std::vector<std::function<void(const std::string&)>> meddlers = {
        // Grown by a few bytes, which the loader would not even read.
        [](const std::string& copy) { std::ofstream(copy, std::ios::app) << "more"; },
        [&](const std::string& copy) {
            fs::copy_file(other, copy + ".new");
            fs::rename(copy + ".new", copy);
        },
    };
    for (const auto& meddle : meddlers) {
        ASSERT_EQ(plugins.VLT_Plugin_Load(old), 1);
        desktop.yesNoAnswers.push_back(true);
        desktop.onQuestion = [&] { meddle(privateCopy()); };
        EXPECT_EQ(install(chosen),
                  u"The plugin could not be loaded: the file changed while it was tried. "
                  u"Installation aborted.");
        EXPECT_FALSE(fs::exists(installed.file("NoEntryImporter.so")));
        EXPECT_EQ(test::filesIn(installed.path()), 1u);
    }
}

// Reading a FIFO would block for good: one chosen for installing is refused before it is read,
// and a loaded plugin's file replaced by one is left out of the same-content check.
TEST_F(PluginInstall, FifosAreNeitherCopiedNorDigested) {
    test::Fifo chosen(offered.file("pipe.so"));
    EXPECT_EQ(install(chosen.path(), 0),
              u"The file size is smaller or equal to 0. Installation aborted.");
    ASSERT_EQ(plugins.VLT_Plugin_Load(installed.add("WaitingTool")), 1);
    fs::remove(installed.file("WaitingTool.so"));
    test::Fifo replaced(installed.file("WaitingTool.so"));
    EXPECT_EQ(install(offered.add("SignatureOnly")),
              u"Plugin installation completed successfully.");
    EXPECT_EQ(plugins.records().size(), 2u);
    EXPECT_FALSE(chosen.blocked());
    EXPECT_FALSE(replaced.blocked());
}

TEST_F(PluginInstall, RemovingARunningToolStopsItFirstAndKeepsABackup) {
    ASSERT_EQ(plugins.VLT_Plugin_Load(installed.add("WaitingTool")), 1);
    const std::string path = plugins.records()[0].Path;
    const std::int32_t id = plugins.records()[0].ID;
    ASSERT_EQ(VLT_Plugin_LaunchTool(plugins), 1);
    const std::int32_t thread = plugins.VLT_Plugin_GetThread();

    desktop.yesNoAnswers.push_back(true);
    VLT_Plugin_Remove(plugins, desktop, id, [this] { ++changes; });
    EXPECT_FALSE(plugins.threads().isRunning(thread));
    EXPECT_EQ(desktop.messages.back().text, u"The plugin was successfully removed.");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(plugins.records().empty());
    EXPECT_FALSE(loaded(path));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(fs::exists(path + ".bak"));
    EXPECT_EQ(ids.ID_Exists(id), 0);
}

TEST_F(PluginInstall, ARunningPluginThatCannotQuitStaysLoaded) {
    ASSERT_EQ(plugins.VLT_Plugin_Load(installed.add("Unsignalled")), 1);
    ASSERT_EQ(VLT_Plugin_LaunchTool(plugins), 1);
    const std::string path = plugins.records()[0].Path;

    desktop.yesNoAnswers.push_back(true);
    VLT_Plugin_Remove(plugins, desktop, plugins.records()[0].ID, [this] { ++changes; });
    // Why it stays: nothing can make it quit, so the user must close it.
    EXPECT_EQ(desktop.messages.back().text,
              u"The plugin is running and cannot be asked to quit. Close it first.");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(plugins.records().size(), 1u);
    EXPECT_TRUE(loaded(path));
    EXPECT_TRUE(fs::exists(path));

    auto release =
        reinterpret_cast<void (*)()>(::dlsym(plugins.records()[0].Handle, "Test_Release"));
    release();
    plugins.threads().waitFor(plugins.VLT_Plugin_GetThread());
}

TEST_F(PluginInstall, RemovingWithoutASelectionOrAnsweringNoChangesNothing) {
    ASSERT_EQ(plugins.VLT_Plugin_Load(installed.add("SignatureOnly")), 1);
    VLT_Plugin_Remove(plugins, desktop, 0, [this] { ++changes; });
    EXPECT_EQ(desktop.messages.back().text, u"Please select a plugin from the list first.");
    desktop.yesNoAnswers.push_back(false);
    VLT_Plugin_Remove(plugins, desktop, plugins.records()[0].ID, [this] { ++changes; });
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(plugins.records().size(), 1u);
}

}  // namespace
}  // namespace vlt
