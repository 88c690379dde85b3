#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string_view>

#include "ChildProcess.h"
#include "ScriptedDesktop.h"
#include "TempDir.h"
#include "common/Folders.h"
#include "engine/log/Logging.h"
#include "engine/settings/ConfigFile.h"
#include "engine/settings/RecentFiles.h"
#include "engine/vault/AttachmentFiles.h"
#include "platform/DataFolder.h"

namespace vlt {
namespace {

const FileWriter writer;

// Starts the program's file keeping in a fresh home, as the start does: the data folder, the
// settings (created, as none are there yet), a recent file and the trace log. Every name then in
// the home, with its owner.
std::map<std::string, uid_t> startIn(const std::string& home) {
    const auto env = [&home](const char* name) -> const char* {
        return std::string_view(name) == "HOME" ? home.c_str() : nullptr;
    };
    const ProgramPaths paths = ChooseProgramPaths("/nonexistent/VLT", env);
    Settings settings;
    test::ScriptedDesktop desktop;
    EXPECT_NE(ReadConfig(settings, desktop, paths.ConfigPath, writer), kConfigNotCreated);
    RecentFiles(paths.RecentPath).AddRecentFile(u"/home/u/a.vlt", 4, writer);
    TraceLog log;
    EXPECT_EQ(log.Log_Open(paths.LogPath), 1);
    std::map<std::string, uid_t> owners;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home)) {
        const struct stat info = test::statOf(entry.path().string());
        EXPECT_EQ(info.st_gid, info.st_uid) << entry.path();
        owners[std::filesystem::relative(entry.path(), home).string()] = info.st_uid;
    }
    return owners;
}

// Run by root with another user's home (as sudo without -H), everything the start makes there is
// that user's, group included, so that the user's own next start can keep its settings; in root's
// own home all of it stays root's.
TEST(AnotherUsersHome, WhatRootMakesThereIsTheUsersOwn) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can work in another user's home";
    }
    test::TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const std::string kFolder = ".config/Orvelline/Orvelline Vaultwick";
    for (const uid_t user : {uid_t{test::kNobody}, uid_t{0}}) {
        SCOPED_TRACE(user);
        const std::string home = dir.file("home" + std::to_string(user));
        std::filesystem::create_directory(home);
        ASSERT_EQ(::chown(home.c_str(), user, user), 0);
        const std::map<std::string, uid_t> expected{
            {".config", user},
            {".config/Orvelline", user},
            {kFolder, user},
            {kFolder + "/Config.ini", user},
            {kFolder + "/Recent.ini", user},
            {kFolder + "/VLT.log", user},
        };
        EXPECT_EQ(startIn(home), expected);
        EXPECT_EQ(test::statOf(home + "/" + kFolder).st_mode & 07777, 0700u);
        EXPECT_EQ(test::statOf(home + "/" + kFolder + "/Config.ini").st_mode & 07777, 0600u);
    }
    // The user's next start keeps its settings and recent files.
    const std::string config = dir.file("home65534/") + kFolder + "/Config.ini";
    EXPECT_EQ(test::runAsOrdinaryUser([&] {
                  Settings settings = FactorySettings();
                  RecentFiles(FolderOf(config) + "/Recent.ini")
                      .AddRecentFile(u"/home/u/b.vlt", 4, writer);
                  return WriteExitSettings(settings, config, writer) ? 0 : 1;
              }),
              0);
}

// An attachment root extracts into another user's folder is that user's, as any new file there.
TEST(AnotherUsersHome, AnExtractedAttachmentIsTheFolderOwners) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can write into another user's folder";
    }
    test::TempDir dir;
    ASSERT_EQ(::chown(dir.path().c_str(), test::kNobody, test::kNobody), 0);
    const std::string file = dir.file("notes.txt");
    const std::uint8_t bytes[] = {'h', 'i'};
    ASSERT_TRUE(WriteAttachmentFile(file, bytes, 0));
    const struct stat info = test::statOf(file);
    EXPECT_EQ(info.st_uid, test::kNobody);
    EXPECT_EQ(info.st_gid, test::kNobody);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

}  // namespace
}  // namespace vlt
