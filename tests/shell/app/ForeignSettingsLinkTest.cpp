// Root starting VLT in another user's home (as sudo without -H does), where that user made the
// settings folder a link: root's files go behind it only where the folder is that user's own.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <filesystem>

#include "ChildProcess.h"
#include "ShellFixture.h"
#include "shell/app/QtDesktop.h"

namespace vlt::test {
namespace {

const QString kNotKept = QStringLiteral(
    "The settings file could not be created. Any change you make in the settings dialog may not "
    "be remembered.");
const std::string kSettings = "[MainSettings]\r\nLogActions = 1\r\n";

class ForeignSettingsLink : public ShellFixture {
  protected:
    // The user's configuration home `config` and the folder above the data folder are the user's;
    // the data folder is the user's link to `target`, a folder owned by `owner` holding
    // `kSettings`.
    void linkDataFolderTo(const std::string& target, uid_t owner,
                          const std::string& config = "config") {
        ::setenv("XDG_CONFIG_HOME", home.file(config).c_str(), 1);  // restored by the fixture
        for (const std::string& folder : {home.file(config), home.file(config + "/Orvelline")}) {
            std::filesystem::create_directories(folder);
            ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
        }
        std::filesystem::create_directories(target);
        ASSERT_EQ(::chown(target.c_str(), owner, owner), 0);
        writeFile(target + "/Config.ini", kSettings);
        ASSERT_EQ(::chown((target + "/Config.ini").c_str(), owner, owner), 0);
        const std::string link = home.file(config + "/Orvelline/Orvelline Vaultwick");
        std::filesystem::create_directory_symlink(target, link);
        ASSERT_EQ(::lchown(link.c_str(), kNobody, kNobody), 0);
        std::filesystem::create_directories(home.file("bin/Plugins"));
        std::filesystem::copy_file(VLT_TEST_PLUGIN_DIR "/ProbeImporter.so",
                                   home.file("bin/Plugins/ProbeImporter.so"));
    }
    // Starts VLT opening a container, so that it would note a recent file, its error output
    // caught.
    std::string startOpening() {
        const std::string container = sampleContainer();
        passwords.push_back("abc");
        const std::string caught = home.file("stderr");
        const int saved = ::dup(2);
        const int file = ::open(caught.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(file, 2);
        startWith({QString::fromStdString(container)});
        ::dup2(saved, 2);
        ::close(saved);
        ::close(file);
        EXPECT_FALSE(app->engine().ContainerPath.empty());
        return readFile(caught);
    }
};

TEST_F(ForeignSettingsLink, IntoRootsFolderNothingIsKeptThereAndTheUserIsTold) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can start in a home whose links are another user's";
    }
    const std::string roots = home.file("roots");
    // Named to set the terminal's title, were it printed as it is.
    linkDataFolderTo(roots, 0, "config\x1b]0;owned\x07");
    const std::string error = startOpening();

    EXPECT_EQ(readFile(roots + "/Config.ini"), kSettings);
    EXPECT_EQ(filesIn(roots), 1u);  // no recent files, trace log or plugin record
    EXPECT_EQ(app->engine().settings.Main.LogActions, 0);  // the factory settings
    EXPECT_EQ(promptTexts(), QStringList{kNotKept});
    const std::string link = std::filesystem::canonical(home.path()).string() +
                             "/config?]0;owned?/Orvelline/Orvelline Vaultwick";
    EXPECT_NE(error.find("The settings are not kept: \"" + link +
                         "\" is another user's link to a folder not theirs.\n"),
              std::string::npos)
        << error;
}

TEST_F(ForeignSettingsLink, IntoTheUsersOwnFolderEverythingIsKeptThere) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can start in a home whose links are another user's";
    }
    const std::string users = home.file("users");
    linkDataFolderTo(users, kNobody);
    EXPECT_EQ(startOpening().find("not kept"), std::string::npos);

    EXPECT_TRUE(prompter.prompts.empty());
    for (const char* name : {"Config.ini", "Recent.ini", "VLT.log", "TriedPlugins.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(statOf(users + "/" + name).st_uid, kNobody);
    }
}

// The whole configuration home a link of the user's into a folder of root's: Qt's file chooser,
// which keeps its state there, keeps none behind it.
TEST_F(ForeignSettingsLink, QtKeepsNoStateOfItsOwnBehindTheLink) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can start in a home whose links are another user's";
    }
    const std::string roots = home.file("roots");
    std::filesystem::create_directories(roots);
    const std::string link = home.file("config");
    std::filesystem::remove_all(link);
    std::filesystem::create_directory_symlink(roots, link);
    ASSERT_EQ(::lchown(link.c_str(), kNobody, kNobody), 0);
    // Where Qt, started in this home, keeps its own state.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(link));
    startWith();
    QtDesktop chooser(prompter);
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
        }
    });
    closer.start(20);
    chooser.requesters().openFile(nullptr, QStringLiteral("Open"), QStringLiteral("All (*)"));
    closer.stop();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    EXPECT_EQ(filesIn(roots), 0u);
}

}  // namespace
}  // namespace vlt::test
