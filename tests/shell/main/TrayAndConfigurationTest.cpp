// The tray, the configuration window, help and the about box, driven through the main window's
// commands.
#include <fcntl.h>
#include <unistd.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>

#include "ChildProcess.h"
#include "FileAssociationCheck.h"
#include "ShellFixture.h"
#include "TempDir.h"
#include "Widgets.h"
#include "engine/settings/ConfigFile.h"
#include "engine/settings/IniFile.h"
#include "platform/Autostart.h"
#include "platform/FileAssociation.h"
#include "shell/app/IdleGuards.h"
#include "shell/commands/PopupMenus.h"
#include "shell/dialogs/AboutWindow.h"
#include "shell/dialogs/SettingsWindow.h"
#include "shell/main/TrayIcon.h"

namespace vlt {
namespace {

using test::child;
using test::press;

// Fixture whose tests start the program from a small settings file and then drive it through
// dispatched commands, modal windows reached from zero timers, and the trace log.
class TrayAndConfiguration : public test::ShellFixture {
  protected:
    // Logging is on by default so the tests can read the trace log afterwards; the return value is
    // the started application's main window.
    MainWindow& start(const std::string& config = "[MainSettings]\r\nLogActions = 1\r\n") {
        writeConfig(config);
        startWith();
        return app->window();
    }
    // Reads the whole trace log from the data folder; the tray test searches it for the restore
    // line.
    std::string log() const { return test::readFile(dataFolder() + "VLT.log"); }
    // Runs `drive` on the configuration window once it is open, then the command.
    void configure(const std::function<void(SettingsWindow&)>& drive) {
        // The zero timer fires inside the modal loop that dispatching Configuration enters, so
        // `drive` sees the open window; an ASSERT failing in there only leaves the lambda.
        QTimer::singleShot(0, [drive] {
            auto* window = qobject_cast<SettingsWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            drive(*window);
            // If `drive` left the window open, reject() closes it so that dispatch returns and the
            // test does not hang in the modal loop.
            if (window->isVisible()) {
                window->reject();
            }
        });
        app->window().dispatch(Command::Configuration);
        // Once dispatch has returned, no modal window may be left open.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
};

TEST_F(TrayAndConfiguration, TheTrayHidesAndRestoresTheWindowOrMinimisesWithoutANotificationArea) {
    MainWindow& window = start("[MainSettings]\r\nLogActions = 1\r\nMinSendTray = 1\r\n");
    TrayIcon& tray = *window.tray();
    // The notification area is made to look available, whatever the test machine offers.
    tray.trayAvailable = [] { return true; };

    window.dispatch(Command::SendToTray);
    EXPECT_FALSE(window.isVisible());
    ASSERT_TRUE(tray.isShown());
    EXPECT_EQ(tray.icon()->toolTip(), "Orvelline Vaultwick");
    // A double click on the icon restores the window, and counts as use of the program.
    app->engine().AutoCloseState.IdleSeconds = 30;
    emit tray.icon()->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(app->engine().AutoCloseState.IdleSeconds, 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    // The icon goes once the window is really on the screen, not before: should the window
    // manager keep the window minimised, the icon is the only way back.
    EXPECT_TRUE(tray.isShown());
    // Processing pending events lets the window reach the screen, and only then is the icon
    // removed.
    QApplication::processEvents();
    EXPECT_FALSE(tray.isShown());
    window.dispatch(Command::SendToTray);
    window.dispatch(Command::TrayRestore);
    EXPECT_TRUE(window.isVisible());

    // Minimising with MinSendTray = 1 ends in the tray once the minimising is over.
    window.showMinimized();
    // The minimising finishes in the event loop; with MinSendTray = 1 the window then ends up
    // hidden, with the icon shown.
    QApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(tray.isShown());
    tray.RestoreFromTray();
    QApplication::processEvents();
    EXPECT_FALSE(tray.isShown());
    // Restoring with no icon (after the boss key, say) still shows the window.
    window.hide();
    // The window was hidden while no icon was shown, yet RestoreFromTray still brings it back.
    tray.RestoreFromTray();
    EXPECT_TRUE(window.isVisible());

    // No notification area: hidden, nothing could bring the window back; it is minimised.
    tray.trayAvailable = [] { return false; };
    // With no notification area, sending to the tray must leave the window visible and minimised,
    // with no icon.
    window.dispatch(Command::SendToTray);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isMinimized());
    EXPECT_FALSE(tray.isShown());

    // The log is read only at the end, so every restore above has been traced by then; this line
    // is the one written when the icon was found and removed.
    EXPECT_NE(log().find("RestoreFromTray() -> Systray icon found, removing\r\n"),
              std::string::npos);
}

TEST_F(TrayAndConfiguration, ApplyTakesEveryPageIntoEffectAndEscapeChangesNothing) {
    MainWindow& window = start();
    const std::string autostart = AutostartEntryPath();
    // rfind at position 0 only matches at the start, so this checks that the autostart entry lies
    // under the scratch home's config folder and nothing is written outside it.
    ASSERT_EQ(autostart.rfind(home.file("config"), 0), 0u);  // under the scratch home

    configure([](SettingsWindow& w) {
        // The page list shows one page at a time.
        child<QTreeWidget>(&w, "pageList")
            ->setCurrentItem(child<QTreeWidget>(&w, "pageList")->topLevelItem(2));
        // Selecting the third top-level item in the page list hides page0 and shows page2.
        EXPECT_FALSE(child<QWidget>(&w, "page0")->isVisible());
        EXPECT_TRUE(child<QWidget>(&w, "page2")->isVisible());
        child<QCheckBox>(&w, "drawGrid")->setChecked(true);
        child<QCheckBox>(&w, "autostart")->setChecked(true);
        child<QCheckBox>(&w, "recents")->setChecked(false);
        child<QComboBox>(&w, "bossKey1")->setCurrentIndex(1);
        child<QComboBox>(&w, "bossKey2")->setCurrentIndex(5);
        child<QCheckBox>(&w, "autoCloseContainer")->setChecked(true);
        // Return applies wherever the focus is.
        press(child<QCheckBox>(&w, "drawGrid"), Qt::Key_Return);
        // Return was pressed on a checkbox, not on a button, and must still apply the changes and
        // close the window.
        EXPECT_FALSE(w.isVisible());
    });
    // Every page's change takes effect: the grid in the entry list, the autostart entry with
    // -tray, the .vlt association, the running auto-close guard, the settings in memory and the
    // file on disk.
    EXPECT_TRUE(window.entryList()->showGrid());
    EXPECT_NE(test::readFile(autostart).find(" -tray\n"), std::string::npos);
    EXPECT_TRUE(test::IsFileAssociationApplied(home.file("bin/VLT")));
    EXPECT_TRUE(app->idleGuards()->autoCloseRunning());
    const MainSettings& m = app->engine().settings.Main;
    EXPECT_EQ(m.Recents, 0);
    EXPECT_EQ(m.BossKey1, 1);
    EXPECT_EQ(m.BossKey2, 5);
    IniFile ini;
    ASSERT_TRUE(ini.load(configPath()));
    EXPECT_EQ(ini.readNumber(u"MainSettings", u"DrawGrid", 0), 1);
    EXPECT_EQ(ini.readNumber(u"MainSettings", u"BossKey2", 0), 5);

    // Escape discards the cleared grid box, so the list keeps its grid and DrawGrid stays 1.
    configure([](SettingsWindow& w) {
        child<QCheckBox>(&w, "drawGrid")->setChecked(false);
        press(&w, Qt::Key_Escape);
    });
    EXPECT_TRUE(window.entryList()->showGrid());
    EXPECT_EQ(m.DrawGrid, 1);

    // Clearing both boxes and clicking Apply removes the autostart entry and the association.
    configure([](SettingsWindow& w) {
        child<QCheckBox>(&w, "autostart")->setChecked(false);
        child<QCheckBox>(&w, "associateVLT")->setChecked(false);
        child<QPushButton>(&w, "applyButton")->click();
    });
    EXPECT_FALSE(std::filesystem::exists(autostart));
    EXPECT_FALSE(test::IsFileAssociationApplied(home.file("bin/VLT")));

    // A confirmed Defaults closes the window without applying what it showed.
    prompter.answers.push_back(true);
    // The queued true answers the confirmation that Defaults asks for.
    configure([](SettingsWindow& w) {
        child<QCheckBox>(&w, "drawGrid")->setChecked(false);
        child<QPushButton>(&w, "defaultsButton")->click();
        EXPECT_FALSE(w.isVisible());
    });
    // After a confirmed Defaults the settings file is gone, while the grid box cleared in the
    // window was never applied.
    EXPECT_FALSE(std::filesystem::exists(configPath()));
    EXPECT_TRUE(window.entryList()->showGrid());
    EXPECT_EQ(prompter.prompts.back().caption, "OK");
}

// Root applying in another user's home whose data home is that user's link into a folder of
// root's: the association is not set there, Apply says so, and the error output says why.
TEST_F(TrayAndConfiguration, ApplyTellsThatTheAssociationCannotGoBehindAnotherUsersLink) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can make another user's links";
    }
    const std::string roots = home.file("roots");
    std::filesystem::create_directories(roots);
    // The fixture's data home is replaced by a link to `roots`, which root created; lchown gives
    // the link itself, not its target, to test::kNobody.
    const std::string link = home.file("data");  // the fixture's XDG_DATA_HOME
    std::filesystem::remove_all(link);
    std::filesystem::create_directory_symlink(roots, link);
    ASSERT_EQ(::lchown(link.c_str(), test::kNobody, test::kNobody), 0);
    start();

    const std::string caught = home.file("stderr");
    // Standard error goes into a file around the Apply; the saved descriptor is then restored so
    // later output reaches the original stream again.
    const int saved = ::dup(2);
    const int file = ::open(caught.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ::dup2(file, 2);
    configure([](SettingsWindow& w) {
        child<QCheckBox>(&w, "associateVLT")->setChecked(true);
        child<QCheckBox>(&w, "autostart")->setChecked(true);
        child<QPushButton>(&w, "applyButton")->click();
    });
    ::dup2(saved, 2);
    ::close(saved);
    ::close(file);

    // Nothing may appear behind the link, yet the autostart entry, which lives under the config
    // home, is still written.
    EXPECT_EQ(test::filesIn(roots), 0u);
    // The link stops the association only.
    EXPECT_TRUE(std::filesystem::exists(AutostartEntryPath()));
    EXPECT_EQ(promptTexts(),
              QStringList{QStringLiteral("The .vlt file association could not be set.")});
    // Said once, whatever Qt itself prints there.
    const std::string error = test::readFile(caught);
    const std::string reason = "The file association is not set: \"" +
                               std::filesystem::canonical(home.path()).string() +
                               "/data\" is another user's link to a folder not theirs.\n";
    EXPECT_NE(error.find(reason), std::string::npos) << error;
    // The first and last match of "another user's" are at the same place, so the phrase appears
    // exactly once in the captured output.
    EXPECT_EQ(error.find("another user's"), error.rfind("another user's")) << error;
}

TEST_F(TrayAndConfiguration, TheWindowGreysWhatItsSwitchesTurnOffAndEditsColoursAndNumbers) {
    // The window is built directly from factory settings, with services that make the program
    // portable, make the boss key unavailable, and have the colour picker record the colour it was
    // offered and return a fixed one.
    MainSettings s = FactorySettings().Main;
    s.EnableGroupBKColor = 1;
    s.GroupBKColor = 0x0000FF;  // red
    SettingsWindowServices services;
    services.portable = true;
    services.bossKeyAvailable = false;
    QColor offered;
    services.pickColor = [&offered](QWidget*, const QColor& start) {
        offered = start;
        return QColor(0, 128, 255);
    };
    SettingsWindow w(s, services);
    w.show();

    // Portable mode greys the association and an unavailable boss key greys its switch and keys;
    // the entry background button is off with its switch off, while the group one is on because
    // EnableGroupBKColor is 1.
    EXPECT_FALSE(child<QCheckBox>(&w, "associateVLT")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(&w, "enableBossKey")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(&w, "enableBossKey")->text().contains("unavailable"));
    EXPECT_FALSE(child<QComboBox>(&w, "bossKey1")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&w, "entryBackChoose")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(&w, "groupBackChoose")->isEnabled());
    auto* seconds = child<QSpinBox>(&w, "autoCloseSecs");
    EXPECT_FALSE(seconds->isEnabled());
    child<QCheckBox>(&w, "autoCloseContainer")->setChecked(true);
    EXPECT_TRUE(seconds->isEnabled());
    // 5000000 is outside the spin box's range and is clamped to kMaxNumber, which the edited
    // settings show as 1000000.
    seconds->setValue(5000000);
    EXPECT_EQ(seconds->value(), SettingsWindow::kMaxNumber);

    child<QPushButton>(&w, "groupBackChoose")->click();
    // The stored 0x0000FF, read as 0x00BBGGRR, is red 0xFF, green 0, blue 0, so the picker is
    // offered pure red.
    EXPECT_EQ(offered, QColor(255, 0, 0));
    child<QCheckBox>(&w, "commentTextEnable")->setChecked(true);
    child<QPushButton>(&w, "commentTextChoose")->click();
    child<QPushButton>(&w, "commentTextReset")->click();  // back to black

    const MainSettings edited = w.edited(s);
    // The picked QColor(0, 128, 255) packs as blue 0xFF, green 0x80, red 0x00, giving 0xFF8000.
    EXPECT_EQ(edited.GroupBKColor, 0xFF8000);  // 0x00BBGGRR
    EXPECT_EQ(edited.EnableCommentFGColor, 1);
    // Reset sets the comment colour back to black, 0, even though the picker returned another
    // colour.
    EXPECT_EQ(edited.CommentFGColor, 0);
    EXPECT_EQ(edited.AutoCloseContainer, 1);
    EXPECT_EQ(edited.AutoCloseSecs, 1000000);
    EXPECT_EQ(edited.AssociateVLT, s.AssociateVLT);  // greyed, never changed
}

TEST_F(TrayAndConfiguration, HelpOpensThePageBesideTheProgramAndTheAboutBoxTellsTheInstallation) {
    MainWindow& window = start();
    std::filesystem::create_directories(home.file("bin/help"));
    for (const char* page : {"Introduction.html", "ConfiguringVLT.html"}) {
        test::writeFile(home.file("bin/help/") + page, "<p>help</p>");
    }
    // Help is reached in three ways: the Help command, the configuration window's link and the
    // group editor's link; each opening is appended to openedUrls.
    window.dispatch(Command::HelpContents);
    configure([](SettingsWindow& w) {
        QLabel* link = child<QLabel>(&w, "helpLink");
        emit link->linkActivated(QString());
    });
    // The group editor's link leads there too.
    QTimer::singleShot(0, [] {
        // AddGroup opens the group editor as a modal window, so the timer finds it as the active
        // modal widget, follows its help link and closes it with Escape.
        QWidget* editor = QApplication::activeModalWidget();
        ASSERT_NE(editor, nullptr);
        emit child<QLabel>(editor, "helpLink")->linkActivated(QString());
        press(editor, Qt::Key_Escape);
    });
    window.dispatch(Command::AddGroup);
    ASSERT_EQ(openedUrls.size(), 3);
    // The Help command opens Introduction.html from the help folder beside the program, as a file
    // URL.
    EXPECT_EQ(openedUrls[0],
              "file://" + QString::fromStdString(home.file("bin/help")) + "/Introduction.html");
    EXPECT_TRUE(openedUrls[1].endsWith("/bin/help/ConfiguringVLT.html"));
    EXPECT_EQ(openedUrls[2], openedUrls[1]);

    // The About box is driven the same way: its website button must open kHomePage, and Escape
    // closes the box.
    QTimer::singleShot(0, [] {
        QWidget* about = QApplication::activeModalWidget();
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(about->windowTitle(), "About VLT");
        child<QPushButton>(about, "websiteButton")->click();
        press(about, Qt::Key_Escape);
    });
    window.dispatch(Command::About);
    EXPECT_EQ(openedUrls.last(), AboutWindow::kHomePage);

    // 8 << 30 bytes is 8 GiB, shown as 8192MB.
    const std::uint64_t eightGiB = 8ULL << 30;
    EXPECT_TRUE(AboutWindow::aboutText(false, eightGiB).contains("\r\nVersion: 4.1\r\n\r\n"));
    // Adding 1048575 bytes, one short of another MiB, still shows 8192MB, so the figure is rounded
    // down; portable mode adds "(portable)" after the version.
    const QString portable = AboutWindow::aboutText(true, eightGiB + 1048575);
    EXPECT_TRUE(portable.contains("\r\nVersion: 4.1 (portable)\r\n\r\n"));
    EXPECT_TRUE(portable.endsWith("\r\n\r\nTotal memory available: 8192MB"));
}

TEST_F(TrayAndConfiguration, AHiddenColumnCannotBeDraggedOpenOnlyShownAgainFromTheHeaderMenu) {
    MainWindow& window = start();
    window.dispatch(Command::ShowPasswordColumn);
    QHeaderView* header = window.entryList()->horizontalHeader();
    ASSERT_TRUE(header->isSectionHidden(kColPasswords));
    // Drag the divider where the hidden column sits to the right.
    const int edge = header->sectionViewportPosition(kColURLs);
    // The left edge of the URL column is taken as the divider of the hidden column; `send`
    // delivers a synthetic mouse event to the header's viewport at height 5, giving both the local
    // and the global position.
    auto send = [header](QEvent::Type type, int x, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(x, 5), header->mapToGlobal(QPointF(x, 5)), Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(header->viewport(), &event);
    };
    send(QEvent::MouseButtonPress, edge, Qt::LeftButton);
    send(QEvent::MouseMove, edge + 60, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, edge + 60, Qt::NoButton);
    // A 60-pixel drag there leaves the hidden column hidden, with size 0.
    EXPECT_TRUE(header->isSectionHidden(kColPasswords));
    EXPECT_EQ(header->sectionSize(kColPasswords), 0);
    // The same drag on a shown column's divider does resize it.
    const int before = header->sectionSize(kColURLs);
    // One pixel left of where the attachments column starts is the divider ending the URL column,
    // which the expected 60-pixel growth of kColURLs confirms.
    const int e2 = header->sectionViewportPosition(kColAttachments) - 1;
    send(QEvent::MouseButtonPress, e2, Qt::LeftButton);
    send(QEvent::MouseMove, e2 + 60, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, e2 + 60, Qt::NoButton);
    EXPECT_EQ(header->sectionSize(kColURLs), before + 60);

    // A right click on the header opens the column menu; its item shows the column again.
    QMenu* columns = window.popups()->popup(PopupMenus::kListHeaderPopup);
    bool shown = false;
    // The zero timer runs while the context menu's popup loop is active; it records whether that
    // menu is the active popup, then closes it so sendEvent returns.
    QTimer::singleShot(0, [columns, &shown] {
        shown = QApplication::activePopupWidget() == columns;
        columns->close();
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                            header->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(header->viewport(), &click);
    EXPECT_TRUE(shown);
    // Triggering the menu's password item shows the column again, with a nonzero width.
    window.popups()->item(Command::HeaderPasswordColumn)->trigger();
    EXPECT_FALSE(header->isSectionHidden(kColPasswords));
    EXPECT_GT(header->sectionSize(kColPasswords), 0);
}

}  // namespace
}  // namespace vlt
