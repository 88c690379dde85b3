// Where the keyboard finds its layouts file: beside its library, whatever the folder's name holds.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "LibraryFolder.h"
#include "TempDir.h"

namespace tapboard {
namespace {

// The program may be installed anywhere: in a folder whose name holds a line break (which the
// kernel's map of the process writes as "\012"), or the text "\012" itself.
TEST(LibraryFolder, IsTheFolderOfTheLoadedLibraryWhateverItsName) {
    vlt::test::TempDir home;
    for (const std::string name : {"plain", "line\nbreak", "back\\012slash"}) {
        const std::string folder = home.file(name) + "/";
        std::filesystem::create_directory(folder);
        std::filesystem::copy_file(TAPBOARD_PLUGIN, folder + "Tapboard.so");
        void* library = ::dlopen((folder + "Tapboard.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << ::dlerror();
        const void* code = ::dlsym(library, "Plugin_Start");
        EXPECT_EQ(LibraryFolder(code), folder);
        // Where the kernel's links to the mappings cannot be read, the process map's line names
        // the file, escaped; only a backslash of the name's own reads as an escape there.
        if (name.find('\\') == std::string::npos) {
            EXPECT_EQ(LibraryFolder(code, home.file("no-links")), folder);
        }
        ::dlclose(library);
    }
    EXPECT_EQ(LibraryFolder(nullptr), "");
}

TEST(LibraryFolder, MapsPathsHaveTheirEscapesDecoded) {
    EXPECT_EQ(DecodeMapsPath("/opt/a\\012b/T.so"), "/opt/a\nb/T.so");
    EXPECT_EQ(DecodeMapsPath("/opt/\\134x\\011"), "/opt/\\x\t");
    // What is no escape stays as it is.
    EXPECT_EQ(DecodeMapsPath("/a\\01"), "/a\\01");
    EXPECT_EQ(DecodeMapsPath("/a\\400\\8"), "/a\\400\\8");
}

}  // namespace
}  // namespace tapboard
