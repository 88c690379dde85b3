// What the loader refuses of a plugin file before any of its code runs: a file cut short, built
// for another machine or larger than any plugin, access lists that let others write, links that
// others could replace; and which groups count as the owner's alone.
#include <elf.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "ChildProcess.h"
#include "LoadTrace.h"
#include "PluginFolder.h"
#include "ScriptedDesktop.h"
#include "TraceCapture.h"
#include "common/Utf.h"
#include "engine/vault/ID.h"
#include "host/AccessList.h"
#include "host/PluginInstall.h"
#include "host/PluginList.h"

namespace vlt {
namespace {

namespace fs = std::filesystem;
using test::PluginFolder;

constexpr uid_t kNobody = 65534;

// An access list as the kernel stores it: (tag, permissions, id) after the version.
std::string storedList(std::initializer_list<std::array<std::uint32_t, 3>> entries) {
    std::string out;
    const auto put = [&out](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
        }
    };
    put(2, 4);
    for (const auto& [tag, permissions, id] : entries) {
        put(tag, 2);
        put(permissions, 2);
        put(id, 4);
    }
    return out;
}

// A user other than the one running the tests: nobody, or root where the tests run as nobody.
uid_t otherUser() {
    return ::geteuid() != kNobody ? kNobody : 0;
}

// rwx for the owner, r-x for the group and others, and another user named with `named`, under
// `mask`: the list `setfacl -m u:<other>:<named>,m::<mask>` leaves.
std::string listNamingOtherUser(std::uint32_t named, std::uint32_t mask) {
    return storedList(
        {{0x01, 7, 0}, {0x02, named, otherUser()}, {0x04, 5, 0}, {0x10, mask, 0}, {0x20, 5, 0}});
}

// False (the caller skips) where the file system keeps no access lists.
bool setList(const std::string& path, const std::string& stored) {
    if (::setxattr(path.c_str(), "system.posix_acl_access", stored.data(), stored.size(), 0) == 0) {
        return true;
    }
    EXPECT_TRUE(errno == ENOTSUP || errno == EOPNOTSUPP) << std::strerror(errno);
    return false;
}

class PluginFile : public ::testing::Test {
  protected:
    int load(const std::string& path) { return plugins.VLT_Plugin_Load(path); }
    std::string reason(const std::string& path) { return test::refusalOf(trace.lines(), path); }
    // A copy of the whole plugin with only its first `bytes` kept.
    std::string cut(std::size_t bytes) {
        const std::string path = folder.file("cut" + std::to_string(bytes) + ".so");
        test::writeFile(path, original.substr(0, bytes));
        return path;
    }

    PluginFolder folder;
    const std::string original = test::readFile(folder.add("SignatureOnly", "whole.so"));
    IdRegistry ids;
    test::TraceCapture trace;
    PluginList plugins{ids, trace.log()};
};

// An interrupted copy leaves the first part of a library: mapped as it is, its missing end would
// fault the program at every start. It is refused, and the folder's other plugins load.
TEST_F(PluginFile, ALibraryCutShortIsRefusedAndTheRestLoad) {
    const std::vector<std::size_t> lengths = {3, 40, 1000, 4096, 10000, original.size() / 2};
    for (const std::size_t length : lengths) {
        ASSERT_LT(length, original.size());
        cut(length);
    }
    ASSERT_EQ(plugins.VLT_Plugin_LoadFolder(folder.path()), 0);
    ASSERT_EQ(plugins.VLT_Plugin_Count(), 1);
    EXPECT_EQ(plugins.records()[0].Path, folder.file("whole.so"));
    for (const std::size_t length : lengths) {
        EXPECT_EQ(reason(folder.file("cut" + std::to_string(length) + ".so")),
                  length < 4 ? "not an ELF shared library" : "the file is cut short")
            << length;
    }
}

TEST_F(PluginFile, ALibraryForAnotherMachineOrNoLibraryIsRefused) {
    const auto edited = [&](const std::string& name, std::size_t at, char value) {
        std::string bytes = original;
        bytes[at] = value;
        test::writeFile(folder.file(name), bytes);
        return folder.file(name);
    };
    const std::string otherClass = edited("class.so", EI_CLASS, ELFCLASS32);
    const std::string otherMachine =
        edited("machine.so", offsetof(Elf64_Ehdr, e_machine), static_cast<char>(EM_MIPS));
    const std::string program = edited("program.so", offsetof(Elf64_Ehdr, e_type), ET_EXEC);
    const std::string unresolved = folder.add("Unresolved");
    for (const std::string& path : {otherClass, otherMachine, program, unresolved}) {
        EXPECT_EQ(load(path), 0) << path;
    }
    EXPECT_EQ(reason(otherClass), "built for another kind of machine");
    EXPECT_EQ(reason(otherMachine), "built for another kind of machine");
    EXPECT_EQ(reason(program), "not an ELF shared library");
    // The loader's own reason names the file by its path, not by the descriptor it was read from.
    EXPECT_EQ(reason(unresolved), unresolved + ": undefined symbol: Test_DefinedNowhere");
}

// The plugin manager's install reads the file it tries and copies: a cut one goes nowhere.
TEST_F(PluginFile, InstallingACutLibraryCopiesNothing) {
    PluginFolder installed;
    test::ScriptedDesktop desktop;
    desktop.openFileAnswers.push_back(fromUtf8(cut(4096)));
    EXPECT_EQ(VLT_Plugin_Install(plugins, desktop, installed.path(), [] {}), 1);
    ASSERT_FALSE(desktop.messages.empty());
    EXPECT_EQ(desktop.messages.back().text,
              u"The file you have chosen is not a valid DLL. Installation aborted.");
    EXPECT_EQ(test::filesIn(installed.path()), 0u);
    EXPECT_EQ(plugins.VLT_Plugin_Count(), 0);
}

// A sound library padded to a size no plugin comes near would be hashed whole for the trace log
// at start, and read whole by the install: it is refused before it is read, at start and at
// install. A file of the limit itself is loaded.
TEST_F(PluginFile, FilesLargerThan64MiBAreRefusedBeforeTheyAreRead) {
    constexpr std::uintmax_t kLimit = 64u << 20;
    const std::string padded = folder.add("SignatureOnly", "padded.so");
    fs::resize_file(padded, kLimit + 1);
    const std::string full = folder.add("SignatureOnly", "full.so");
    fs::resize_file(full, kLimit);
    EXPECT_EQ(load(padded), 0);
    EXPECT_EQ(reason(padded), "the file is larger than 64 MiB");
    EXPECT_EQ(load(full), 1);

    PluginFolder installed;
    test::ScriptedDesktop desktop;
    desktop.openFileAnswers.push_back(fromUtf8(padded));
    EXPECT_EQ(VLT_Plugin_Install(plugins, desktop, installed.path(), [] {}), 0);
    ASSERT_FALSE(desktop.messages.empty());
    EXPECT_EQ(desktop.messages.back().text,
              u"The file you have chosen is larger than 64 MiB. Installation aborted.");
    EXPECT_EQ(test::filesIn(installed.path()), 0u);
}

// With an access list the mode's group bits are its mask: a user named in it with write (in
// effect under the mask) can change a file whose mode shows only its owner able to.
TEST_F(PluginFile, AccessListsThatLetOthersWriteAreRefused) {
    const std::string writable = folder.add("SignatureOnly", "named.so");
    const std::string masked = folder.add("SignatureOnly", "masked.so");
    const std::string inside = folder.file("shared");
    fs::create_directory(inside);
    ASSERT_EQ(::chmod(inside.c_str(), 0755), 0);
    fs::copy_file(folder.file("whole.so"), inside + "/p.so");
    if (!setList(writable, listNamingOtherUser(7, 7)) ||
        !setList(masked, listNamingOtherUser(7, 5)) ||
        !setList(inside, listNamingOtherUser(7, 7))) {
        GTEST_SKIP() << "this file system keeps no access lists";
    }
    EXPECT_EQ(load(writable), 0);
    EXPECT_EQ(load(inside + "/p.so"), 0);
    EXPECT_EQ(load(masked), 1);
    EXPECT_EQ(reason(writable), "writable by others");
    EXPECT_EQ(reason(inside + "/p.so"), "folder " + inside + " writable by others");
}

TEST(AccessList, ReadsWritersUnderTheMaskAndRejectsWhatIsNoList) {
    const auto writers = parseAccessList(storedList({{0x01, 7, 0},
                                                     {0x02, 6, 1001},
                                                     {0x02, 5, 1002},
                                                     {0x04, 6, 0},
                                                     {0x08, 7, 50},
                                                     {0x10, 7, 0},
                                                     {0x20, 4, 0}}));
    ASSERT_TRUE(writers);
    EXPECT_TRUE(writers->present);
    EXPECT_TRUE(writers->groupWrites);
    EXPECT_EQ(writers->users, std::vector<uid_t>{1001});
    EXPECT_EQ(writers->groups, std::vector<gid_t>{50});
    // The mask takes write away from every entry but the owner's, wherever it stands.
    const auto masked = parseAccessList(storedList({{0x08, 7, 50}, {0x04, 7, 0}, {0x10, 5, 0}}));
    ASSERT_TRUE(masked);
    EXPECT_FALSE(masked->groupWrites);
    EXPECT_TRUE(masked->groups.empty());
    EXPECT_FALSE(parseAccessList(""));
    std::string otherVersion = storedList({});
    otherVersion[0] = 1;
    EXPECT_FALSE(parseAccessList(otherVersion));
    EXPECT_FALSE(parseAccessList(storedList({{0x01, 7, 0}}) + "x"));  // a torn entry
    EXPECT_FALSE(parseAccessList(storedList({{0x40, 7, 0}})));        // an unknown tag
}

// Only what no one else may write can be trusted: a link in a folder others may write (sticky,
// as /tmp) owned by someone else could point elsewhere by the time it is followed.
TEST_F(PluginFile, LinksOthersCouldReplaceAreNotFollowed) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a link another owner";
    }
    const std::string sticky = folder.file("sticky");
    fs::create_directory(sticky);
    ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
    fs::create_symlink(folder.file("whole.so"), sticky + "/theirs");
    fs::create_symlink(folder.file("whole.so"), sticky + "/ours");
    ASSERT_EQ(::lchown((sticky + "/theirs").c_str(), kNobody, kNobody), 0);
    fs::create_symlink(sticky + "/theirs", folder.file("race.so"));
    fs::create_symlink(sticky + "/ours", folder.file("fine.so"));
    // In a folder only its owner may write, who owns a link does not matter.
    fs::create_symlink(folder.file("whole.so"), folder.file("kept.so"));
    ASSERT_EQ(::lchown(folder.file("kept.so").c_str(), kNobody, kNobody), 0);

    EXPECT_EQ(load(folder.file("race.so")), 0);
    EXPECT_EQ(reason(folder.file("race.so")), "link " + sticky + "/theirs owned by another user");
    EXPECT_EQ(load(folder.file("fine.so")), 1);
    EXPECT_EQ(load(folder.file("kept.so")), 1);
}

// A group that no user but the owner is in, neither by its member list in /etc/group nor as
// primary group (a user's private group, an empty "staff"), is as safe as the owner; one another
// user is in is not, as the file's group or named in its access list. Tried with a group file of
// the test's own, mounted over /etc/group in a child process.
TEST_F(PluginFile, OnlyAGroupNoOtherUserIsInMayWrite) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file any group and mount a group file";
    }
    std::vector<gid_t> unused;
    for (gid_t gid = 42000; unused.size() < 3; ++gid) {
        if (::getgrgid(gid) == nullptr) {
            unused.push_back(gid);
        }
    }
    const gid_t empty = unused[0], ownerOnly = unused[1], shared = unused[2];
    const struct passwd* other = ::getpwuid(kNobody);
    ASSERT_NE(other, nullptr);
    const std::string groups = folder.file("group");
    test::writeFile(groups, test::readFile("/etc/group") + "vlt-empty:x:" + std::to_string(empty) +
                                ":\nvlt-owner:x:" + std::to_string(ownerOnly) +
                                ":root\nvlt-shared:x:" + std::to_string(shared) + ":" +
                                other->pw_name + "\n");
    std::vector<std::string> files;
    // The file's own group, writable.
    for (const gid_t group : {empty, ownerOnly, shared, other->pw_gid}) {
        files.push_back(folder.add("SignatureOnly", "group" + std::to_string(group) + ".so"));
        ASSERT_EQ(::chown(files.back().c_str(), 0, group), 0);
        ASSERT_EQ(::chmod(files.back().c_str(), 0664), 0);
    }
    // A group named in the access list with write.
    for (const gid_t group : {empty, shared, other->pw_gid}) {
        files.push_back(folder.add("SignatureOnly", "listed" + std::to_string(group) + ".so"));
        if (!setList(
                files.back(),
                storedList(
                    {{0x01, 6, 0}, {0x04, 4, 0}, {0x08, 6, group}, {0x10, 6, 0}, {0x20, 4, 0}}))) {
            GTEST_SKIP() << "this file system keeps no access lists";
        }
    }
    // Each file's result is a bit of the child's exit code; 255: no group file of its own.
    const int loaded = test::runInChild([&] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(groups.c_str(), "/etc/group", nullptr, MS_BIND, nullptr) != 0) {
            return 255;
        }
        IdRegistry childIds;
        PluginList list(childIds, trace.log());
        int bits = 0;
        for (std::size_t i = 0; i < files.size(); ++i) {
            bits |= list.VLT_Plugin_Load(files[i]) << i;
        }
        return bits;
    });
    if (loaded == 255) {
        GTEST_SKIP() << "no mount namespace here to try a group file in";
    }
    std::string shown;
    for (std::size_t i = 0; i < files.size(); ++i) {
        shown += (loaded >> i & 1) != 0 ? '1' : '0';
    }
    EXPECT_EQ(shown, "1100100");
}

}  // namespace
}  // namespace vlt
