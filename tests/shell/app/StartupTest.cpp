/*
 * Start-up tests of the shell. Each test starts the application through ShellFixture in a scratch
 * home, then reads back what the start left: the data folder and its settings file, the window's
 * title, size and position, its status fields, the trace log, the plugin records and the prompts
 * shown. Several tests reset `app` and start again to see what a second start does with what the
 * first one wrote. FIFOs are placed where the settings and the log go, to check that neither
 * start-up nor exit blocks on them. The last test calls the position check directly with made-up
 * screen rectangles.
 */
#include <sys/prctl.h>
#include <sys/resource.h>

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <sstream>

#include "Fifo.h"
#include "ShellFixture.h"
#include "common/Utf.h"
#include "engine/settings/IniFile.h"
#include "host/PluginList.h"

namespace vlt {
namespace {

using test::ShellFixture;

// The one prompt a start shows when it finds no readable settings file and writes the factory
// ones; the first-start and FIFO tests both expect exactly this text.
const QString kFactoryMessage =
    "The configuration file could not be read. All the settings were reset to their factory "
    "defaults. You can always change them from the 'File -> Program configuration' menu.";

TEST_F(ShellFixture, FirstStartCreatesTheDataFolderAndTellsOnce) {
    startWith();
    EXPECT_TRUE(std::filesystem::is_regular_file(configPath()));
    // Masking with perms::all keeps only the nine permission bits, which must come to owner_all
    // (0700), so only the owner can enter the data folder.
    EXPECT_EQ(std::filesystem::status(dataFolder()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    EXPECT_EQ(promptTexts(), QStringList{kFactoryMessage});
    EXPECT_EQ(app->window().windowTitle(), "Orvelline Vaultwick v4.1 -  no container open");
    // 685 by 450 is the factory size; the portable test reads the same 685 back from MainWinW.
    EXPECT_EQ(app->window().size(), QSize(685, 450));
    EXPECT_TRUE(app->window().isVisible());
    EXPECT_EQ(app->window().statusField(0)->text(), "0 groups / 0 entries");
    EXPECT_EQ(app->window().statusField(2)->text(), "No container open");

    // Resetting `app` ends the first instance, so the second start reads the settings file the
    // first one wrote; with that file present, the factory message must not come again.
    app.reset();
    prompter.prompts.clear();
    startWith();
    EXPECT_TRUE(prompter.prompts.empty());
}

TEST_F(ShellFixture, NoCoreDumpCanHoldTheVault) {
    startWith();
    // Both the soft and the hard core limit must be zero, so the limit cannot be raised again, and
    // the process must also be marked not dumpable.
    rlimit core{};
    ASSERT_EQ(getrlimit(RLIMIT_CORE, &core), 0);
    EXPECT_EQ(core.rlim_cur, 0u);
    EXPECT_EQ(core.rlim_max, 0u);
    EXPECT_EQ(prctl(PR_GET_DUMPABLE), 0);
}

TEST_F(ShellFixture, AConfigBesideTheProgramMakesItPortable) {
    // Even an empty Config.ini beside the program switches to portable mode; it is read as it is,
    // so no factory prompt appears and no data folder is made in the home.
    test::writeFile(home.file("bin/Config.ini"), "");
    startWith();
    EXPECT_EQ(app->paths().PortableMode, 1);
    EXPECT_EQ(app->paths().ConfigPath, home.file("bin/Config.ini"));
    EXPECT_FALSE(std::filesystem::exists(dataFolder()));
    EXPECT_TRUE(prompter.prompts.empty());  // an empty file is read, not replaced
    EXPECT_EQ(app->engine().settings.Main.MainWinW, 685);
}

TEST_F(ShellFixture, StartUpTracesItsStepsInOrderEachAsItsWorkBegins) {
    writeConfig(
        "[MainSettings]\r\nLogActions = 1\r\nAutoClearClip = 1\r\nAutoCloseContainer = 1\r\n");
    // make() builds the application without starting it, so the clock can be replaced before
    // start() writes the first log line.
    make();
    // The log reads the clock once for each line it writes: the parts of the main window that
    // exist at that moment are those the steps traced before that line have built.
    const QStringList parts = {"shortcut0-Ctrl+N", "statusBar",   "menuFile",
                               "popup1",           "mainToolbar", "groupTree"};
    std::vector<QStringList> builtAtLine;
    // Each call records which of `parts` the main window holds at that moment, and always returns
    // the same fixed time, so the log's timestamps do not depend on when the test runs.
    app->engine().clock = [&] {
        QStringList built;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            for (const QString& part : parts) {
                // Only the window named mainWindow counts, so widgets with the same object names
                // in other top-level windows are not taken for its parts.
                if (window->objectName() == "mainWindow" && window->findChild<QObject*>(part)) {
                    built << part;
                }
            }
        }
        builtAtLine.push_back(built);
        return 1796722130;
    };
    ASSERT_TRUE(app->start({}));
    app->engine().log.Log_Close();
    const std::string log = test::readFile(dataFolder() + "VLT.log");
    const char* steps[] = {"\r\n<<< Orvelline Vaultwick v.4.1 >>>\r\n\r\n",
                           "#08/12/26 09:28:50 Main() -> Program compiled on: ",
                           "Main() -> Loading plugins",
                           "Main() -> Done loading plugins",
                           "Main() -> Opening main window",
                           "Main() -> Started autoclose container thread id: ",
                           "Main() -> Started autoclear clipboard thread id: ",
                           "Main() -> Configuring main window",
                           "Main() -> Adding keyboard shortcuts",
                           "Main() -> Applying window settings",
                           "Main() -> Showing window"};
    // `at` moves to the start of each match, so each step must be found at or after the previous
    // one; a step that occurs only earlier in the log fails as out of order.
    std::size_t at = 0;
    for (const char* step : steps) {
        const std::size_t found = log.find(step, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << step;
        at = found;
    }

    std::vector<std::string> lines;  // the traced messages
    std::istringstream read(log);
    // Only lines starting with '#' are timed trace lines; the message is the text after the first
    // "-> " up to the carriage return, e.g. "Main() -> Loading plugins\r" gives "Loading plugins".
    for (std::string line; std::getline(read, line);) {
        if (line.starts_with('#')) {
            const std::size_t start = line.find("-> ") + 3;
            lines.push_back(line.substr(start, line.find('\r') - start));
        }
    }
    // The clock is read once per line, so the two lists pair up by index; a mismatch would tie the
    // parts to the wrong line.
    ASSERT_EQ(lines.size(), builtAtLine.size());
    auto builtAt = [&](const std::string& line) {
        const auto found = std::find(lines.begin(), lines.end(), line);
        EXPECT_NE(found, lines.end()) << "not traced: " << line;
        // An untraced line is reported and treated as having no parts built, so the checks below
        // fail rather than index past the vector.
        return found == lines.end() ? QStringList() : builtAtLine[found - lines.begin()];
    };
    struct Part {
        std::string before;  // traced before the part is built
        QString name;
        std::string after;  // the next step's line, traced once it is built
    };
    // Each part must be absent when its own step is traced and present by the next step's line,
    // which pins its construction between those two log lines.
    const Part built[] = {
        {"Adding keyboard shortcuts", "shortcut0-Ctrl+N", "Creating statusbar"},
        {"Creating statusbar", "statusBar", "Setting up bosskey"},
        {"Creating main menu", "menuFile", "Creating groups menu"},
        {"Creating groups menu", "popup1", "Configuring menus"},
        {"Creating toolbar", "mainToolbar", "Creating gadgets"},
        {"Creating gadgets", "groupTree", "Adding auto-resize support"},
    };
    for (const Part& part : built) {
        EXPECT_FALSE(builtAt(part.before).contains(part.name)) << "built before: " << part.before;
        EXPECT_TRUE(builtAt(part.after).contains(part.name)) << "not built by: " << part.after;
    }
}

TEST_F(ShellFixture, WithoutLoggingNoLogFileAppears) {
    writeConfig("[MainSettings]\r\nLogActions = 0\r\n");
    startWith();
    EXPECT_FALSE(std::filesystem::exists(dataFolder() + "VLT.log"));
}

// Without the trial program beside VLT no plugin that was not tried before is loaded; the user is
// told so once, on the error output and in the status bar, and not at a start that refused
// nothing for that reason.
TEST_F(ShellFixture, WithoutTheTrialProgramTheUserIsToldWhyPluginsAreMissing) {
    writeConfig("");
    std::filesystem::create_directories(home.file("bin/Plugins"));
    for (const char* plugin : {"SignatureOnly", "PlainExporter"}) {
        std::filesystem::copy_file(std::string(VLT_TEST_PLUGIN_DIR) + "/" + plugin + ".so",
                                   home.file("bin/Plugins/") + plugin + ".so");
    }
    // No file is made at this path, so running the trial program fails and the message ends with
    // the "No such file or directory" text.
    const std::string missing = home.file("bin/vlt-plugin-trial");
    const std::string told =
        "2 plugins not loaded: the trial program could not be run: " + missing +
        ": No such file or directory";
    // The application is still unstarted here, so the trial program's path can be set before
    // start() looks at the plugins.
    make().plugins().trial.program = missing;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(app->start({}));
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(app->plugins().records().size(), 0u);
    const std::size_t at = output.find("VLT: " + told + "\n");
    EXPECT_NE(at, std::string::npos) << output;
    // Searching again past the first message must find no second copy: the user is told once, not
    // once per plugin.
    EXPECT_EQ(output.find(told, at + told.size()), std::string::npos) << output;
    EXPECT_EQ(app->window().statusField(2)->text().toStdString(), told);

    // The second start keeps the trial program that make() sets; as checked, it records both
    // plugins, prints no "not loaded" and restores the usual status text.
    app.reset();
    make();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(app->start({}));
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("not loaded"), std::string::npos);
    EXPECT_EQ(app->plugins().records().size(), 2u);
    EXPECT_EQ(app->window().statusField(2)->text(), "No container open");
}

TEST_F(ShellFixture, AContainerOnTheCommandLineOpensBeforeTheWindowShows) {
    writeConfig("");
    const std::string file = sampleContainer();
    passwords.push_back("abc");
    startWith({QString::fromStdString(file)});
    // Exactly one password was asked for, while the window was still hidden, so the container
    // opened before the window showed.
    ASSERT_EQ(windowVisibleAtPassword, std::vector<bool>{false});
    EXPECT_EQ(passwordModes, std::vector<int>{kPasswordOpen});
    EXPECT_EQ(app->engine().vault.Groups.count(), 4);
    EXPECT_EQ(app->window().windowTitle(), "Orvelline Vaultwick v4.1 - sample.vlt");
    EXPECT_EQ(app->window().groupTree()->topLevelItem(0)->text(0), "sample.vlt");
    EXPECT_EQ(app->window().statusField(0)->text(), "4 groups / 2 entries");
    EXPECT_EQ(app->window().statusField(2)->text(), "Container: " + QString::fromStdString(file));
}

TEST_F(ShellFixture, AWrongPasswordOnTheCommandLineIsRefused) {
    writeConfig("");
    const std::string file = sampleContainer();
    // "abd" differs from the sample's "abc", so the open fails, the vault stays empty and the last
    // prompt carries the open error.
    passwords.push_back("abd");
    startWith({QString::fromStdString(file)});
    EXPECT_TRUE(app->engine().vault.empty());
    ASSERT_FALSE(prompter.prompts.empty());
    EXPECT_EQ(prompter.prompts.back().caption, "Open error");
    EXPECT_EQ(prompter.prompts.back().text,
              "The supplied password is wrong or the database has been modified outside VLT. "
              "Please try again.");
}

TEST_F(ShellFixture, TheTrayArgumentIgnoresCaseAndBlanksButPathsKeepTheirCase) {
    writeConfig("");
    // Both the surrounding blanks and the upper case are ignored when the tray argument is
    // recognised.
    startWith({"  -TRAY "});
    EXPECT_TRUE(app->trayAtStart());
    // In the tray where there is one, minimised where there is none: never shown as usual.
    EXPECT_TRUE(app->window().isMinimized() || !app->window().isVisible());

    app.reset();
    // A file name with an upper-case extension checks that paths are not lowered the way the tray
    // argument is.
    const std::string file = sampleContainer("Mixed.VLT");
    passwords.push_back("abc");
    startWith({QString::fromStdString(file)});
    EXPECT_FALSE(app->trayAtStart());
    EXPECT_EQ(app->engine().ContainerPath, fromUtf8(file));

    // A relative path is kept absolute, so the recent-files list works from anywhere.
    app.reset();
    const auto previous = std::filesystem::current_path();
    // Inside the home, "Mixed.VLT" is a relative path; the stored path and the first recent entry
    // must still equal the absolute one, and the previous working folder is restored right after
    // the start.
    std::filesystem::current_path(home.path());
    passwords.push_back("abc");
    startWith({"Mixed.VLT"});
    std::filesystem::current_path(previous);
    EXPECT_EQ(app->engine().ContainerPath, fromUtf8(file));
    EXPECT_EQ(app->engine().Recent.paths.front(), fromUtf8(file));
}

TEST_F(ShellFixture, EmptyOrMissingFilesOnTheCommandLineAreIgnored) {
    writeConfig("");
    test::writeFile(home.file("empty.vlt"), "");
    startWith({QString::fromStdString(home.file("empty.vlt"))});
    EXPECT_TRUE(passwordModes.empty());
    EXPECT_TRUE(prompter.prompts.empty());
    app.reset();
    startWith({QString::fromStdString(home.file("missing.vlt"))});
    EXPECT_TRUE(passwordModes.empty());
    EXPECT_TRUE(prompter.prompts.empty());
}

// A FIFO where the program keeps a file blocks a real open of it for good: start-up would never
// show the window, and the exit would never end.
TEST_F(ShellFixture, FifosInPlaceOfTheSettingsStopNeitherStartNorExit) {
    std::filesystem::create_directories(dataFolder());
    {
        // Each Fifo makes a FIFO at its path for as long as it lives; blocked() must be false for
        // every one of them, so neither the start nor the exit got stuck on it.
        test::Fifo config(configPath());
        test::Fifo recent(dataFolder() + "Recent.ini");
        test::Fifo besideProgram(home.file("bin/Config.ini"));
        startWith();
        // A FIFO named Config.ini beside the program does not make it portable.
        EXPECT_EQ(app->paths().PortableMode, 0);  // only a regular file there makes it portable
        EXPECT_EQ(promptTexts(), QStringList{kFactoryMessage});
        // The unreadable settings are replaced by a regular file holding the factory settings.
        EXPECT_TRUE(std::filesystem::is_regular_file(configPath()));
        EXPECT_TRUE(app->engine().Recent.paths.empty());
        EXPECT_TRUE(app->window().isVisible());
        EXPECT_FALSE(config.blocked());
        EXPECT_FALSE(recent.blocked());
        EXPECT_FALSE(besideProgram.blocked());
    }
    // One that takes the settings' place while the program runs is left alone at exit.
    std::filesystem::remove(configPath());
    // The first FIFOs went with the inner scope; this new one takes the settings' place while the
    // program runs.
    test::Fifo config(configPath());
    // After Command{10} the test expects a single end code 0, with the FIFO still in place and not
    // replaced by a settings file.
    app->window().dispatch(Command{10});
    EXPECT_EQ(endCodes, std::vector<int>{0});
    EXPECT_TRUE(std::filesystem::is_fifo(configPath()));
    EXPECT_FALSE(config.blocked());
}

TEST_F(ShellFixture, AFifoAsTheTraceLogIsReportedAndTheProgramRunsWithoutALog) {
    writeConfig("[MainSettings]\r\nLogActions = 1\r\n");
    // The FIFO holds the log's path before the start, so creating the log fails and exactly one
    // warning is shown.
    test::Fifo log(dataFolder() + "VLT.log");
    startWith();
    ASSERT_EQ(prompter.prompts.size(), 1u);
    EXPECT_EQ(prompter.prompts[0].caption, "Warning");
    EXPECT_EQ(prompter.prompts[0].text,
              "Error creating log file at: \"" + QString::fromStdString(log.path()) + "\".");
    EXPECT_TRUE(app->window().isVisible());
    // The program keeps running with the log closed instead of stopping at the failed log.
    EXPECT_FALSE(app->engine().log.isOpen());
    app->window().dispatch(Command{10});
    EXPECT_EQ(endCodes, std::vector<int>{0});
    EXPECT_FALSE(log.blocked());
}

// A stored size beyond the desktop (hand-edited, or from a larger screen) would put the status
// bar and the comment view off screen, and every exit would store it again.
TEST_F(ShellFixture, AStoredSizeBeyondTheDesktopIsShrunkAndTheRealSizeIsStored) {
    // Both stored dimensions far exceed any screen, so the window and its status bar must end up
    // inside the primary screen's available area.
    writeConfig("[Window]\r\nMainWinW = 99999999\r\nMainWinH = 99999999\r\n");
    startWith();
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    MainWindow& window = app->window();
    EXPECT_LE(window.width(), desktop.width());
    EXPECT_LE(window.height(), desktop.height());
    EXPECT_TRUE(desktop.contains(window.frameGeometry()));
    // The status bar's global rectangle, built from its top-left corner mapped to screen
    // coordinates and its size.
    const QRect statusBar(window.statusBar()->mapToGlobal(QPoint(0, 0)),
                          window.statusBar()->size());
    EXPECT_TRUE(desktop.contains(statusBar));

    const QSize shown = window.size();
    // The size actually shown, not the stored 99999999, must be what the settings file holds after
    // Command{10}.
    window.dispatch(Command{10});
    IniFile ini;
    ASSERT_TRUE(ini.load(configPath()));
    EXPECT_EQ(ini.readNumber(u"Window", u"MainWinW", 0), shown.width());
    EXPECT_EQ(ini.readNumber(u"Window", u"MainWinH", 0), shown.height());
}

// The start and the exit must agree on which corner the position names (the window's inside, not
// its frame), or the window creeps by its frame on every start.
TEST_F(ShellFixture, AWindowReopensWhereItWasClosed) {
    writeConfig("[Window]\r\nMainWinX = 120\r\nMainWinY = 90\r\n");
    // Three rounds of start and exit must keep 120, 90; a position saved from the frame instead of
    // the inside would shift by the frame's width on each round.
    for (int round = 0; round < 3; ++round) {
        startWith();
        EXPECT_EQ(app->window().geometry().topLeft(), QPoint(120, 90));
        app->window().dispatch(Command{10});
        app.reset();
        IniFile ini;
        ASSERT_TRUE(ini.load(configPath()));
        EXPECT_EQ(ini.readNumber(u"Window", u"MainWinX", 0), 120) << "round " << round;
        EXPECT_EQ(ini.readNumber(u"Window", u"MainWinY", 0), 90) << "round " << round;
    }
}

TEST(WindowPosition, StoredPositionsAreCheckedAgainstTheScreens) {
    const QList<QRect> screens{QRect(0, 0, 1920, 1080)};
    MainSettings m;
    m.MainWinW = 685;
    m.MainWinH = 450;
    m.MainWinX = 5000;
    m.MainWinY = 20;
    // X = 5000 lies beyond the 1920-wide screen, so it is set to 0 while Y = 20 is kept.
    Application::CheckWindowPosition(m, screens);
    EXPECT_EQ(m.MainWinX, 0);
    EXPECT_EQ(m.MainWinY, 20);

    // With a width of 685, X = -300 leaves 385 pixels on screen, so the position stays.
    m.MainWinX = -300;  // partly visible: stays
    Application::CheckWindowPosition(m, screens);
    EXPECT_EQ(m.MainWinX, -300);

    // At X = -3000 the right edge is at -2315, left of every screen, so both coordinates become
    // -1.
    m.MainWinX = -3000;  // wholly off every screen: back to centred
    Application::CheckWindowPosition(m, screens);
    EXPECT_EQ(m.MainWinX, -1);
    EXPECT_EQ(m.MainWinY, -1);

    m.MainWinX = 2000;  // on a second screen to the right
    m.MainWinY = 100;
    Application::CheckWindowPosition(m, {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)});
    // X = 2000 lies on the second screen, yet the test expects 0 here, the same as with the single
    // screen.
    EXPECT_EQ(m.MainWinX, 0);  // still clipped by the first screen's width, as before
}

}  // namespace
}  // namespace vlt
