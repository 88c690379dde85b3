#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "ChildProcess.h"
#include "TempDir.h"
#include "host/TriedPlugins.h"

namespace vlt {
namespace {

// Root starting with another user's home (as sudo without -H) writes the record of tried plugins
// into that user's data folder as the user's own file, which the user's next start then rewrites.
TEST(TriedPluginsRecord, WrittenByRootInAnotherUsersFolderIsThatUsers) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can write into another user's folder";
    }
    test::TempDir dir;
    const std::string data = dir.folderOf("data", test::kNobody);
    const std::string path = data + "/TriedPlugins.txt";
    TriedPlugins record(path);
    record.remember(FileIdentity{1, 2, 3, 4, 5, 6, 7});
    ASSERT_TRUE(record.save());
    const struct stat info = test::statOf(path);
    EXPECT_EQ(info.st_uid, test::kNobody);
    EXPECT_EQ(info.st_gid, test::kNobody);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(test::runAsOrdinaryUser([&] {
                  TriedPlugins again(path);
                  again.remember(FileIdentity{1, 2, 3, 4, 5, 6, 8});
                  return again.passed(FileIdentity{1, 2, 3, 4, 5, 6, 7}) && again.save() ? 0 : 1;
              }),
              0);
}

}  // namespace
}  // namespace vlt
