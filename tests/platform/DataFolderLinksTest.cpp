#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <vector>

#include "ChildProcess.h"
#include "TempDir.h"
#include "platform/DataFolder.h"

namespace vlt {
namespace {

constexpr uid_t kUser = test::kNobody;
constexpr uid_t kThirdUser = test::kNobody - 1;

void makeFolder(const std::string& path, uid_t owner) {
    std::filesystem::create_directories(path);
    ASSERT_EQ(::chown(path.c_str(), owner, owner), 0);
}

void makeLink(const std::string& target, const std::string& path, uid_t owner) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::filesystem::create_directory_symlink(target, path);
    ASSERT_EQ(::lchown(path.c_str(), owner, owner), 0);
}

// Everything below `folder`, so that what a start made there shows.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        names.push_back(std::filesystem::relative(entry.path(), folder).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct LinkCase {
    const char* what;
    const char* link;  // where the user's link lies in the home
    uid_t linkOwner;
    // The folder the link leads to, owned by `targetOwner`, or through a second link of
    // `secondLinkOwner` (when not -1) lying beside it.
    uid_t targetOwner;
    int secondLinkOwner;
    bool followed;
};

// Run by root in a user's home (as sudo without -H), the user's links on the way to the data
// folder decide where root's files go: one leading into a folder of root's, or of a third user's,
// leaves no data folder, and nothing is made behind it. Links into the user's own folders, and
// root's own links, are followed as ever.
TEST(DataFolderLinks, AnotherUsersLinkIsFollowedOnlyIntoThatUsersFolder) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can make another user's links";
    }
    const LinkCase cases[] = {
        {"the data folder, into root's", ".config/Orvelline/Orvelline Vaultwick", kUser, 0, -1,
         false},
        {"a level above, into root's", ".config/Orvelline", kUser, 0, -1, false},
        {"the configuration home, into root's", ".config", kUser, 0, -1, false},
        {"into a third user's", ".config/Orvelline", kUser, kThirdUser, -1, false},
        {"through a third user's link into the user's", ".config/Orvelline", kUser, kUser,
         int(kThirdUser), false},
        {"into the user's own", ".config/Orvelline/Orvelline Vaultwick", kUser, kUser, -1, true},
        {"through root's link into the user's", ".config/Orvelline", kUser, kUser, 0, true},
        {"root's own link into root's", ".config/Orvelline", 0, 0, -1, true},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        const std::string folder = std::filesystem::canonical(dir.path()).string();
        const std::string home = folder + "/home";
        makeFolder(home, kUser);
        const std::string link = home + "/" + c.link;
        makeFolder(std::filesystem::path(link).parent_path().string(), kUser);
        const std::string target = folder + "/target";
        makeFolder(target, c.targetOwner);
        std::string leadsTo = target;
        if (c.secondLinkOwner != -1) {
            leadsTo = folder + "/second";
            makeLink(target, leadsTo, uid_t(c.secondLinkOwner));
        }
        makeLink(leadsTo, link, c.linkOwner);
        test::writeFile(target + "/Config.ini", "[MainSettings]\r\n");
        const auto before = namesIn(target);

        const auto env = [&home](const char* name) -> const char* {
            return std::string_view(name) == "HOME" ? home.c_str() : nullptr;
        };
        const ProgramPaths paths = ChooseProgramPaths("/nonexistent/VLT", env);
        if (c.followed) {
            EXPECT_EQ(paths.ForeignLink, "");
            EXPECT_EQ(paths.ConfigPath, home + "/.config/Orvelline/Orvelline Vaultwick/Config.ini");
            EXPECT_TRUE(std::filesystem::is_directory(paths.DataFolder));
        } else {
            // The first link that leads elsewhere: a third user's met on the way counts too.
            EXPECT_EQ(paths.ForeignLink, c.secondLinkOwner == int(kThirdUser) ? leadsTo : link);
            EXPECT_EQ(paths.DataFolder, "");
            for (const std::string& path :
                 {paths.ConfigPath, paths.RecentPath, paths.LogPath, paths.TriedPluginsPath}) {
                EXPECT_EQ(path, "");
            }
            EXPECT_EQ(namesIn(target), before);
        }
    }
}

}  // namespace
}  // namespace vlt
