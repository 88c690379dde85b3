// Files torn by a rewrite in place, and saved again or torn anew before they were whole: whatever
// stops the saves, the vault opens again under a password the user gave it, with everything of
// the vault the user last opened or more.

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "ContainerFlowFixture.h"
#include "engine/session/PasswordChange.h"

namespace vlt {
namespace {

const std::u16string kFirst = u"first";
const std::u16string kSecond = u"second";
constexpr std::size_t kPage = 4096;

// The vault after `edits` edits of its first save. Only a date moves, so every record keeps its
// size and a torn file fails nothing but the password check. Its attachment makes a rewrite in
// place take four pieces.
Vault edited(int edits) {
    Vault vault = test::SampleVault({200000});
    vault.Entries.at(0).AccessDate += edits;
    return vault;
}

int editsIn(const Vault& vault) {
    return vault.Entries.at(0).AccessDate - edited(0).Entries.at(0).AccessDate;
}

struct TornRewrite : ContainerFlow {
    std::string name;
    std::string firstSave;  // the file's bytes before it was torn

    std::string target() { return dir.file(name); }
    std::string copy() { return dir.file("." + name + ".rescue"); }

    // Saves the first vault as `file` with a second name beside it, so that every save rewrites
    // it in place, then edits it and saves again, with the password `password`; that save stops
    // after its first piece, leaving the file torn and its copy beside it.
    void tear(const std::string& file, const std::u16string& password) {
        name = file;
        engine.settings.Main.AutoBackupBeforeMod = 0;
        saveAs(edited(0), name, kFirst);
        firstSave = test::readFile(target());
        ASSERT_EQ(::link(target().c_str(), (target() + ".link").c_str()), 0);
        if (password != kFirst) {
            desktop.passwordAnswers = {password};
            ASSERT_EQ(ChangePassword(engine), 1);
        }
        engine.vault.Entries.at(0).AccessDate += 1;
        engine.writer.rewriteFault = [](std::size_t rewritten) { return rewritten > 0 ? EIO : 0; };
        ASSERT_EQ(SaveContainer(engine), 0);
        engine.writer.rewriteFault = nullptr;
    }

    // Edits the vault again, with a new password when `newPassword`, and saves it.
    int saveAgain(bool newPassword) {
        if (newPassword) {
            desktop.passwordAnswers = {kSecond};
            EXPECT_EQ(ChangePassword(engine), 1);
        }
        engine.vault.Entries.at(0).AccessDate += 1;
        return SaveContainer(engine);
    }

    // Opens the file as its user would: with each password given to it, the newest first, taking
    // any copy offered. It opens with the vault taken from the copy, or with the one saved after
    // it under the password it was saved with.
    void expectOpensUnderAPasswordGiven(bool newPassword) {
        CloseContainer(engine, kCloseWithoutAsking);
        std::vector<std::u16string> given{kFirst};
        if (newPassword) {
            given.insert(given.begin(), kSecond);
        }
        for (const std::u16string& password : given) {
            desktop.yesNoAnswers = {true};
            desktop.passwordAnswers = {password, password};
            const int opened = OpenContainer(engine, fromUtf8(target()));
            desktop.yesNoAnswers.clear();
            desktop.passwordAnswers.clear();
            if (opened == 1) {
                const int edits = editsIn(engine.vault);
                ASSERT_TRUE(edits == 1 || edits == 2) << edits << " edits";
                test::ExpectSameVault(edited(edits), engine.vault);
                EXPECT_TRUE(password == (edits == 2 && newPassword ? kSecond : kFirst));
                EXPECT_TRUE(engine.ContainerPath == fromUtf8(target()));
                return;
            }
        }
        ADD_FAILURE() << "no password given to the vault opens it";
    }
};

// A save cut short tears the file; opening it, the user takes the copy that save made. The next
// save, with or without a new password, writes a copy of its own and then stops: at any piece it
// writes over the file, by an I/O error, and once its new copy is in place and before the file's
// first byte changes, by a full disk or by being killed. The copy the torn file needed is not
// given up before the file stops needing it: the vault still opens.
TEST_F(TornRewrite, ASaveOfARescuedVaultStoppedAnywhereLeavesItUnderAPasswordGiven) {
    int trials = 0;
    for (const bool newPassword : {false, true}) {
        SCOPED_TRACE(newPassword ? "new password" : "same password");
        std::vector<std::pair<int, int>> stops;  // the piece (-1: once the copy is in place), how
        for (int piece = 0; piece < 12; ++piece) {
            stops.emplace_back(piece, EIO);
        }
        stops.emplace_back(-1, ENOSPC);
        stops.emplace_back(-1, SIGKILL);
        int completed = 0;
        for (const auto& [piece, how] : stops) {
            SCOPED_TRACE("piece " + std::to_string(piece) + ", stopped by " + std::to_string(how));
            tear(std::to_string(++trials) + ".vlt", kFirst);
            desktop.yesNoAnswers = {true, true};  // the open vault goes, the copy is taken
            desktop.passwordAnswers = {kFirst};
            ASSERT_EQ(OpenContainer(engine, fromUtf8(target())), 1);
            ASSERT_EQ(editsIn(engine.vault), 1);
            const std::string taken = test::readFile(copy());
            int calls = 0;
            // True where the save stops: at that piece, or once its own copy replaced the one
            // taken, before its first piece over the file.
            auto stopsHere = [&, piece](std::size_t rewritten) {
                const int call = calls++;
                return piece < 0 ? rewritten == 0 && test::readFile(copy()) != taken
                                 : call == piece;
            };
            if (how == SIGKILL) {
                EXPECT_EQ(test::runInChild([&] {
                              engine.writer.rewriteFault = [&](std::size_t rewritten) {
                                  if (stopsHere(rewritten)) {
                                      ::kill(::getpid(), SIGKILL);
                                  }
                                  return 0;
                              };
                              return saveAgain(newPassword);
                          }),
                          128 + SIGKILL);
            } else {
                engine.writer.rewriteFault = [&, how](std::size_t rewritten) {
                    return stopsHere(rewritten) ? how : 0;
                };
                completed += saveAgain(newPassword);
                engine.writer.rewriteFault = nullptr;
            }
            if (piece < 0) {
                EXPECT_TRUE(test::readFile(copy()) != taken) << "stopped before its copy";
            }
            expectOpensUnderAPasswordGiven(newPassword);
        }
        EXPECT_GE(completed, 1) << "no stop came after the save's last piece";
    }
}

// A loss of power in the middle of a rewrite in place may keep any page of it from the disk. With
// the first page the old one and a later one the new save's, the file begins with its old header
// while the new save's records follow. Those records, encrypted under that save's own random
// values, are found nowhere else: the file is what that save tore, whatever its header says and
// whatever its time (reserving space for a save changes it without changing a byte), and the copy
// the save made is offered with its password.
TEST_F(TornRewrite, AFileWhoseFirstPageAPowerLossKeptOldIsOfferedTheCopyOfTheSaveThatTore) {
    for (const bool newPassword : {false, true}) {
        SCOPED_TRACE(newPassword ? "new password" : "same password");
        const std::u16string password = newPassword ? kSecond : kFirst;
        tear(newPassword ? "changed.vlt" : "kept.vlt", password);
        std::string torn = test::readFile(target());
        ASSERT_NE(torn.compare(kPage, kPage, firstSave, kPage, kPage), 0);
        torn.replace(0, kPage, firstSave, 0, kPage);
        test::writeFile(target(), torn);
        const std::time_t copied = test::statOf(copy()).st_mtime;
        setWritten(target(), copied + 3600);
        for (const bool accept : {false, true}) {
            SCOPED_TRACE(accept ? "Yes" : "No");
            loadSomething();
            desktop.messages.clear();
            desktop.yesNoAnswers = {true, accept};
            desktop.passwordAnswers = {password};
            EXPECT_EQ(OpenContainer(engine, fromUtf8(target())), accept ? 1 : 0);
            ASSERT_GE(desktop.messages.size(), 2u);
            EXPECT_EQ(toUtf8(desktop.messages[1].text),
                      copyOffer(copy(), copied, copied + 3600, Offer::Incomplete));
            if (!accept) {
                EXPECT_TRUE(desktop.lastMessage()->text == kIncomplete);
                expectSomethingKept();
                continue;
            }
            test::ExpectSameVault(edited(1), engine.vault);
            EXPECT_TRUE(engine.ContainerPath == fromUtf8(target()));
        }
        EXPECT_TRUE(test::readFile(target()) == torn);
    }
}

}  // namespace
}  // namespace vlt
