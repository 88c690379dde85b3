#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "TempDir.h"
#include "common/AtomicFile.h"
#include "common/Folders.h"

namespace vlt {
namespace {

constexpr uid_t kUser = 65534;   // owns the home
constexpr uid_t kThird = 23456;  // owns one folder in it

// A root-owned scratch folder holding a home of another user's, with a folder of root's and one
// of a third user's in it, and a link from the home into root's own folder.
struct FolderOwner : ::testing::Test {
    void SetUp() override {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "only root can create files in another user's folder";
        }
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        for (const std::string& folder : {home, home + "/root", home + "/third", rootOwn}) {
            std::filesystem::create_directory(folder);
        }
        ASSERT_EQ(::chown(home.c_str(), kUser, kUser + 1), 0);
        ASSERT_EQ(::chown((home + "/third").c_str(), kThird, kThird + 1), 0);
        std::filesystem::create_directory_symlink(rootOwn, home + "/link");
    }
    // Owner and group of a name, not following a link.
    std::pair<uid_t, gid_t> ownerOf(const std::string& path) const {
        struct stat info {};
        EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
        return {info.st_uid, info.st_gid};
    }

    test::TempDir dir;
    const std::string home = dir.file("home");
    const std::string rootOwn = dir.file("root-own");
    const std::pair<uid_t, gid_t> user{kUser, kUser + 1};
    const std::pair<uid_t, gid_t> root{0, 0};
};

// Folders made as a chain each take their own parent's owner and group: the user's under the
// user's, root's under root's (also behind a link), the third user's under theirs.
TEST_F(FolderOwner, EachNewFolderTakesItsParentsOwner) {
    ASSERT_TRUE(CreateFolders(home + "/a/b/c/", 0700));
    ASSERT_TRUE(CreateFolders(home + "/root/d/e", 0700));
    ASSERT_TRUE(CreateFolders(home + "/third/f", 0700));
    ASSERT_TRUE(CreateFolders(home + "/link/g", 0700));
    for (const char* made : {"/a", "/a/b", "/a/b/c"}) {
        EXPECT_EQ(ownerOf(home + made), user) << made;
        EXPECT_EQ(test::statOf(home + made).st_mode & 07777, 0700u);
    }
    EXPECT_EQ(ownerOf(home + "/root/d"), root);
    EXPECT_EQ(ownerOf(home + "/root/d/e"), root);
    EXPECT_EQ(ownerOf(home + "/third/f"), std::make_pair(kThird, gid_t{kThird + 1}));
    EXPECT_EQ(ownerOf(rootOwn + "/g"), root);
    test::writeFile(home + "/file", "");
    EXPECT_FALSE(CreateFolders(home + "/file/h", 0700));
}

// A new file written whole takes its folder's owner, through an unnamed or a named temporary
// file; in root's own folder it stays root's.
TEST_F(FolderOwner, ANewFileTakesItsFoldersOwner) {
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed);
        FileWriter writer;
        writer.unnamedTemporaries = unnamed;
        const std::string name = unnamed ? "/new" : "/named";
        ASSERT_TRUE(writeFileAtomically(home + name, std::string("x"), writer));
        EXPECT_EQ(ownerOf(home + name), user);
        EXPECT_EQ(test::statOf(home + name).st_mode & 07777, 0600u);
        ASSERT_TRUE(writeFileAtomically(home + "/root" + name, std::string("x"), writer));
        EXPECT_EQ(ownerOf(home + "/root" + name), root);
        EXPECT_EQ(test::filesIn(home), unnamed ? 4u : 5u);  // no temporary file left
    }
}

// A file a library made as root is given to the folder's owner only when it is root's, alone
// and no link: a link is not followed, a file with other names or of someone else stays as it is.
TEST_F(FolderOwner, AFileRootMadeIsGivenAwayOnlyWhenItIsRootsAlone) {
    const std::string made = home + "/QtProject.conf";
    test::writeFile(made, "");
    GiveRootFileToFolderOwner(made);
    EXPECT_EQ(ownerOf(made), user);

    const std::string target = rootOwn + "/target";
    test::writeFile(target, "");
    std::filesystem::create_symlink(target, home + "/symbolic");
    std::filesystem::create_hard_link(target, home + "/hard");
    test::writeFile(home + "/third/theirs", "");
    ASSERT_EQ(::chown((home + "/third/theirs").c_str(), kThird, kThird), 0);
    std::filesystem::create_hard_link(home + "/third/theirs", home + "/theirs");
    for (const char* name : {"/symbolic", "/hard", "/theirs"}) {
        GiveRootFileToFolderOwner(home + name);
    }
    EXPECT_EQ(ownerOf(target), root);
    EXPECT_EQ(ownerOf(home + "/symbolic"), root);
    EXPECT_EQ(ownerOf(home + "/theirs"), std::make_pair(kThird, gid_t{kThird}));
}

}  // namespace
}  // namespace vlt
