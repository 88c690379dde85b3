// Root applying the file association and the automatic start in another user's home (as sudo
// without -H does), where that user made ~/.local or ~/.config a link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "ChildProcess.h"
#include "TempDir.h"
#include "platform/Autostart.h"
#include "platform/FileAssociation.h"

namespace vlt {
namespace {

namespace fs = std::filesystem;

// Every name below `folder` with what its file holds ("" for a folder), so that what was made,
// changed or removed there shows.
std::map<std::string, std::string> contentsOf(const std::string& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        contents[fs::relative(entry.path(), folder).string()] =
            entry.is_regular_file() ? test::readFile(entry.path().string()) : "";
    }
    return contents;
}

// The home is the user's; its XDG folders are found through $HOME alone.
class XdgFolderLinks : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            saved_.emplace(name,
                           value != nullptr ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
        folder = fs::canonical(dir.path()).string();
        home = dir.folderOf("home", test::kNobody);
        ::setenv("HOME", home.c_str(), 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    // `home`/`name` made a link of the user's to `target`, a folder of `owner`'s.
    std::string linkHomeFolder(const std::string& name, const std::string& target, uid_t owner) {
        fs::create_directories(target);
        EXPECT_EQ(::chown(target.c_str(), owner, owner), 0);
        const std::string link = home + "/" + name;
        fs::create_directory_symlink(target, link);
        EXPECT_EQ(::lchown(link.c_str(), test::kNobody, test::kNobody), 0);
        return link;
    }

    static constexpr const char* kVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
    const std::string program = "/opt/vlt/VLT";
    test::TempDir dir;
    std::string folder;  // `dir` without links
    std::string home;

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// The user's link into a folder of root's would have root's program write and remove its
// association there (and rebuild the MIME database there), or its autostart entry: with a link
// to /usr or /etc/xdg, system-wide. Nothing is made, changed or removed behind it, nor anywhere
// else for the setting it stops, and the link is named.
TEST_F(XdgFolderLinks, AnotherUsersLinkIntoRootsFolderStopsWhatWouldLieBehindIt) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can make another user's links";
    }
    struct Case {
        const char* link;     // in the home
        const char* entries;  // below the root's folder: what turning off would remove
        bool stopsAutostart;
        const char* elsewhere;  // what the association would write outside the link
    };
    const Case cases[] = {{".local", "share/applications/orvelline-vaultwick-user.desktop", false,
                           ".config/mimeapps.list"},
                          {".config", "autostart/orvelline-vaultwick.desktop", true, ".local"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const std::string roots = folder + "/roots" + c.link;
        const std::string link = linkHomeFolder(c.link, roots, 0);
        // What an earlier association of root's own would have left: turning off must keep it too.
        for (const std::string& name :
             {std::string(c.entries), std::string("share/mime/packages/orvelline-vaultwick.xml"),
              std::string("mimeapps.list")}) {
            fs::create_directories(fs::path(roots + "/" + name).parent_path());
            test::writeFile(roots + "/" + name, "root's own\n");
        }
        const auto before = contentsOf(roots);

        for (const bool on : {true, false}) {
            SCOPED_TRACE(on ? "on" : "off");
            std::string associationLink;
            std::string autostartLink;
            EXPECT_FALSE(ApplyFileAssociation(on, program, &associationLink));
            EXPECT_EQ(SetAutostart(on, program, ::getenv, &autostartLink), !c.stopsAutostart);
            EXPECT_EQ(associationLink, link);
            EXPECT_EQ(autostartLink, c.stopsAutostart ? link : "");
            EXPECT_EQ(contentsOf(roots), before);
        }
        // The association is all or nothing: none of it went outside the link either.
        EXPECT_FALSE(fs::exists(home + "/" + c.elsewhere));
        fs::remove(link);
        fs::remove_all(home + "/.config");
    }
}

// Links into the user's own folders are followed as ever, and what root writes there is the user's.
TEST_F(XdgFolderLinks, AnotherUsersLinkIntoThatUsersFolderIsFollowed) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can make another user's links";
    }
    const std::string data = folder + "/users-local";
    const std::string config = folder + "/users-config";
    linkHomeFolder(".local", data, test::kNobody);
    linkHomeFolder(".config", config, test::kNobody);
    std::string associationLink;
    std::string autostartLink;
    ASSERT_TRUE(ApplyFileAssociation(true, program, &associationLink));
    ASSERT_TRUE(SetAutostart(true, program, ::getenv, &autostartLink));
    EXPECT_EQ(associationLink, "");
    EXPECT_EQ(autostartLink, "");
    for (const std::string& path :
         {data + "/share/mime/packages/orvelline-vaultwick.xml", data + "/share/mime/globs2",
          data + "/share/applications/orvelline-vaultwick-user.desktop", config + "/mimeapps.list",
          config + "/autostart/orvelline-vaultwick.desktop"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(test::statOf(path).st_uid, test::kNobody);
    }

    ASSERT_TRUE(ApplyFileAssociation(false, program));
    ASSERT_TRUE(SetAutostart(false, program));
    EXPECT_FALSE(fs::exists(data + "/share/applications/orvelline-vaultwick-user.desktop"));
    EXPECT_FALSE(fs::exists(config + "/autostart/orvelline-vaultwick.desktop"));
}

}  // namespace
}  // namespace vlt
