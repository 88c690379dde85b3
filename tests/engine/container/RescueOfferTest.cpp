#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <new>
#include <set>

#include "ChildProcess.h"
#include "ContainerFlowFixture.h"
#include "TraceCapture.h"
#include "engine/container/ContainerCodec.h"
#include "engine/container/RescueCopy.h"
#include "engine/container/SystemMemory.h"

namespace vlt {
namespace {

// What an interrupted save leaves: a damaged file and beside it the whole copy made before the
// rewrite began. Every kind of damage offers the copy, dated, with the file's own last change,
// whatever their times; No gives the refusal as before, Yes opens the copy's vault as the file's
// own, and only a save over the file itself removes the copy. A file failing only the password
// check, beginning as its copy does and changed a little after it was made, was left incomplete
// by the rewrite: it is offered the copy that opens with the password typed, which then opens
// without asking again.
TEST_F(ContainerFlow, ADamagedFileOffersTheCopyAnInterruptedSaveLeft) {
    test::RawContainer copy;
    const Vault rescued = test::SampleVault({1, 40});  // the damaged files' own header
    copy.addVault(rescued);
    const std::string target = dir.file("bad.vlt");
    const std::string copyPath = dir.file(".bad.vlt.rescue");
    for (const DamagedFile& c : damagedFiles()) {
        SCOPED_TRACE(c.name);
        const bool checksumOnly = c.message == kWrongPassword;
        const std::time_t changed = checksumOnly ? kNow - 3590 : kNow;
        test::writeFile(target, c.bytes);
        ASSERT_EQ(WriteRescueCopy(target, "", copy.bytes(), engine.writer), 0);
        setWritten(copyPath, kNow - 3600);
        setWritten(target, changed);
        for (const bool accept : {false, true}) {
            SCOPED_TRACE(accept ? "Yes" : "No");
            loadSomething();
            desktop.messages.clear();
            desktop.yesNoAnswers = {true, accept};
            desktop.passwordAnswers.clear();
            const int asked = checksumOnly ? 1 : int{c.asksPassword} + int{accept};
            for (int i = 0; i < asked; ++i) {
                desktop.passwordAnswers.push_back(u"abc");
            }
            const int opened = OpenContainer(engine, path("bad.vlt"));
            ASSERT_GE(desktop.messages.size(), 2u);
            EXPECT_TRUE(desktop.messages[1].question);
            EXPECT_EQ(toUtf8(desktop.messages[1].text),
                      copyOffer(copyPath, kNow - 3600, changed,
                                checksumOnly ? Offer::Incomplete : Offer::Damaged));
            EXPECT_TRUE(desktop.passwordAnswers.empty());
            EXPECT_EQ(desktop.passwordModes.size(), static_cast<std::size_t>(asked));
            desktop.passwordModes.clear();
            if (!accept) {
                EXPECT_EQ(opened, 0);
                EXPECT_EQ(toUtf8(desktop.lastMessage()->text),
                          toUtf8(checksumOnly ? kIncomplete : c.message));
                expectSomethingKept();
                continue;
            }
            ASSERT_EQ(opened, 1);
            EXPECT_EQ(desktop.messages.size(), 2u);
            test::ExpectSameVault(rescued, engine.vault);
            EXPECT_TRUE(engine.ContainerPath == path("bad.vlt"));
            EXPECT_TRUE(engine.ContainerPassword.view() == u"abc");
            EXPECT_TRUE(desktop.status[2] == u"Container: " + path("bad.vlt"));
            EXPECT_TRUE(engine.Recent.paths.back() == path("bad.vlt"));
        }
        EXPECT_EQ(test::readFile(target), c.bytes);
        EXPECT_EQ(test::readFile(copyPath), copy.text());
    }

    // Saved elsewhere, the damaged file still needs its copy; saved over it, it does not.
    engine.settings.Main.AutoBackupBeforeMod = 0;
    desktop.passwordAnswers.push_back(u"other");
    desktop.saveFileAnswers.push_back(path("other.vlt"));
    ASSERT_EQ(SaveContainerAs(engine, u"", kSaveAs), 1);
    EXPECT_EQ(test::readFile(copyPath), copy.text());
    ASSERT_EQ(SaveContainerAs(engine, path("bad.vlt"), kSaveOver), 1);
    EXPECT_FALSE(std::filesystem::exists(copyPath));
    expectOpensWhole(path("bad.vlt"), u"other", rescued);
}

// A save cut short while it rewrote the file in place leaves its new header before its old
// records: the file fails only the password check. Typing the password of that save, the user is
// told that the file is incomplete and its copy complete, not that the password is wrong.
TEST_F(ContainerFlow, AFileARewriteLeftIncompleteIsNotCalledAWrongPassword) {
    const Vault vault = test::SampleVault({1 << 20});
    saveAs(vault, "torn.vlt", u"pw");
    engine.settings.Main.AutoBackupBeforeMod = 0;
    // A second name makes the save rewrite the file in place; the same records keep their sizes.
    ASSERT_EQ(::link(dir.file("torn.vlt").c_str(), dir.file("second.vlt").c_str()), 0);
    engine.writer.rewriteFault = [](std::size_t rewritten) { return rewritten > 0 ? EIO : 0; };
    ASSERT_EQ(SaveContainer(engine), 0);
    engine.writer.rewriteFault = nullptr;
    const std::string torn = test::readFile(dir.file("torn.vlt"));
    const std::string copy = dir.file(".torn.vlt.rescue");
    const std::time_t copied = test::statOf(copy).st_mtime;
    const std::time_t changed = test::statOf(dir.file("torn.vlt")).st_mtime;

    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "Yes" : "No");
        loadSomething();
        desktop.messages.clear();
        desktop.yesNoAnswers = {true, accept};
        desktop.passwordAnswers = {u"pw"};
        EXPECT_EQ(OpenContainer(engine, path("torn.vlt")), accept ? 1 : 0);
        ASSERT_EQ(desktop.messages.size(), accept ? 2u : 3u);
        EXPECT_EQ(toUtf8(desktop.messages[1].text),
                  copyOffer(copy, copied, changed, Offer::Incomplete));
        if (!accept) {
            EXPECT_TRUE(desktop.messages[2].text == kIncomplete);
            expectSomethingKept();
        }
    }
    test::ExpectSameVault(vault, engine.vault);
    EXPECT_TRUE(engine.ContainerPath == path("torn.vlt"));
    EXPECT_TRUE(test::readFile(dir.file("torn.vlt")) == torn);
}

// A copy that matches the file is one whose save completed before it could be removed: a wrong
// password then stays a wrong password.
TEST_F(ContainerFlow, ACopyLikeTheFileItselfIsNotOffered) {
    saveAs(test::SampleVault({7}), "whole.vlt", u"pw");
    const std::string bytes = test::readFile(dir.file("whole.vlt"));
    ASSERT_EQ(WriteRescueCopy(
                  dir.file("whole.vlt"), "",
                  std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                  engine.writer),
              0);
    desktop.messages.clear();
    EXPECT_EQ(open(path("whole.vlt"), u"wrong"), 0);
    ASSERT_EQ(desktop.messages.size(), 2u);  // the question about the open vault, the refusal
    EXPECT_EQ(toUtf8(desktop.messages[1].text), toUtf8(kWrongPassword));
}

// A copy is offered on a wrong password only where the file may be what a rewrite from it left:
// the rewrite writes the copy over the file from its start, so the file begins with the copy's
// header, random vectors and all, and the copy was made no later than the file's last change and
// at most 10 minutes before it. A whole vault saved a few minutes after a copy made under another
// password is no such file, nor is one whose copy is older than that: the copy's password is
// then a wrong password, nothing is offered, and the file stays as it is.
TEST_F(ContainerFlow, AWrongPasswordOffersOnlyTheCopyOfTheFilesOwnCutShortRewrite) {
    const Vault rewritten = test::SampleVault({7});
    const Vault newer = test::SampleVault({7, 9});
    saveAs(rewritten, "copy.vlt", u"copy's");
    saveAs(rewritten, "previous.vlt", u"file's");  // what the rewrite was writing over
    saveAs(newer, "newer.vlt", u"file's");
    const std::string copyBytes = test::readFile(dir.file("copy.vlt"));
    const std::string previous = test::readFile(dir.file("previous.vlt"));
    struct File {
        const char* name;
        std::string bytes;
        bool torn;
    };
    const File files[] = {
        {"whole newer vault", test::readFile(dir.file("newer.vlt")), false},
        {"whole, the same records", previous, false},  // only the random header values differ
        {"torn after the header", copyBytes.substr(0, kHeaderSize) + previous.substr(kHeaderSize),
         true},
    };
    const std::string target = dir.file("k.vlt");
    const std::string copy = dir.file(".k.vlt.rescue");
    test::writeFile(copy, copyBytes);
    CloseContainer(engine, kCloseWithoutAsking);
    const std::time_t changed = kNow;
    for (const auto& [name, bytes, torn] : files) {
        SCOPED_TRACE(name);
        test::writeFile(target, bytes);
        setWritten(target, changed);
        const std::pair<std::time_t, bool> cases[] = {
            {changed - 30 * 86400, false},
            {changed - 601, false},
            {changed + 1, false},
            {changed - 600, torn},
            {changed - 540, torn},
            {changed - 300, torn},
            {changed, torn},
        };
        for (const auto& [copied, offered] : cases) {
            SCOPED_TRACE(copied - changed);
            setWritten(copy, copied);
            desktop.messages.clear();
            desktop.yesNoAnswers = {false};
            EXPECT_EQ(open(path("k.vlt"), u"copy's"), 0);
            if (offered) {
                EXPECT_EQ(desktop.messageTexts(),
                          (std::vector<std::u16string>{
                              fromUtf8(copyOffer(copy, copied, changed, Offer::Incomplete)),
                              kIncomplete}));
            } else {
                EXPECT_EQ(desktop.messageTexts(), std::vector<std::u16string>{kWrongPassword});
                desktop.yesNoAnswers.clear();
            }
            EXPECT_TRUE(engine.vault.empty());
            EXPECT_TRUE(test::readFile(target) == bytes);
            EXPECT_TRUE(test::readFile(copy) == copyBytes);
        }
    }

    // Yes to an offer opens the copy as the file's own, without asking for the password again;
    // the whole file opens with its own password, whatever copy lies beside it.
    setWritten(copy, changed - 60);
    desktop.passwordModes.clear();
    desktop.yesNoAnswers = {true};
    ASSERT_EQ(open(path("k.vlt"), u"copy's"), 1);
    EXPECT_EQ(desktop.passwordModes.size(), 1u);
    test::ExpectSameVault(rewritten, engine.vault);
    EXPECT_TRUE(engine.ContainerPath == path("k.vlt"));
    EXPECT_TRUE(test::readFile(target) == files[2].bytes);
    test::writeFile(target, files[0].bytes);
    expectOpensWhole(path("k.vlt"), u"file's", newer);
}

// A copy that fails its own checks opens nothing: the password the file refused stays a wrong
// password, no copy is offered, and neither the file, the copy nor the open vault changes.
TEST_F(ContainerFlow, AWrongPasswordWhoseCopyIsDamagedIsAWrongPassword) {
    test::RawContainer older;
    older.password = u"old";
    older.addVault(test::SampleVault({9}));
    const std::string whole = older.text();
    // The file begins as the copy does, as after a rewrite cut short, and fails only "old".
    const std::string target = dir.file("k.vlt");
    test::RawContainer file = older;
    file.password = u"new";
    const std::string fileBytes = file.text();
    test::writeFile(target, fileBytes);
    std::string flipped = whole;
    flipped[kHeaderSize + 8 + 3] ^= 0x01;
    const std::pair<const char*, std::string> copies[] = {
        {"flipped ciphertext", flipped},
        {"truncated", whole.substr(0, whole.size() - 1)},
        {"bad start", "VLT3" + whole.substr(4)},
        {"empty", ""},
    };
    const std::string copy = dir.file(".k.vlt.rescue");
    desktop.passwordModes.clear();
    for (const auto& [name, bytes] : copies) {
        SCOPED_TRACE(name);
        test::writeFile(copy, bytes);
        setWritten(copy, kNow - 60);
        setWritten(target, kNow);
        loadSomething();
        desktop.messages.clear();
        EXPECT_EQ(open(path("k.vlt"), u"old"), 0);
        ASSERT_EQ(desktop.messages.size(), 2u);  // the question about the open vault, the refusal
        EXPECT_EQ(toUtf8(desktop.messages[1].text), toUtf8(kWrongPassword));
        EXPECT_EQ(desktop.passwordModes.size(), 1u);
        desktop.passwordModes.clear();
        expectSomethingKept();
        EXPECT_TRUE(test::readFile(target) == fileBytes);
        EXPECT_TRUE(test::readFile(copy) == bytes);
    }
}

}  // namespace
}  // namespace vlt
