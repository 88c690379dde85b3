// Qt's own state that its file chooser writes, where root works in another user's home.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <filesystem>

#include "ChildProcess.h"
#include "FakePrompter.h"
#include "TempDir.h"
#include "shell/app/QtDesktop.h"

namespace vlt {
namespace {

// Run by root with another user's home (as sudo without -H), the file Qt's file chooser keeps its
// state in, QtProject.conf in the configuration folder, is that user's once the chooser closed.
TEST(QtRequesters, TheChoosersOwnStateInAnotherUsersHomeIsThatUsers) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can write into another user's home";
    }
    test::TempDir dir;
    const std::string config = dir.folderOf("config", test::kNobody);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(config));
    test::FakePrompter prompter;
    QtDesktop desktop(prompter);
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* chooser = QApplication::activeModalWidget()) {
            chooser->close();
        }
    });
    closer.start(20);
    desktop.requesters().openFile(nullptr, QStringLiteral("Open"), QStringLiteral("All (*)"));
    closer.stop();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    const struct stat info = test::statOf(config + "/QtProject.conf");
    EXPECT_EQ(info.st_uid, test::kNobody);
    EXPECT_EQ(info.st_gid, test::kNobody);
}

}  // namespace
}  // namespace vlt
