/*
 * Gives each test a unique scratch folder under the system temp directory and removes it with all
 * its contents on destruction. Free helpers read and write files as raw bytes, count a folder's
 * entries and stat a path, reporting failures through gtest.
 */
#include "TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vlt::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vlt-test-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, so `pattern` holds the real folder name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::folderOf(const std::string& name, unsigned owner) const {
    const std::string folder = file(name);
    // These are EXPECT checks, so a failed chmod or an unprivileged chown fails the test without
    // stopping it.
    EXPECT_EQ(::chmod(path_.c_str(), 0755), 0);
    std::filesystem::create_directory(folder);
    EXPECT_EQ(::chown(folder.c_str(), owner, owner), 0);
    return folder;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::size_t filesIn(const std::filesystem::path& dir) {
    // Counts only direct entries, subfolders included, without descending into them.
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

struct stat statOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

}  // namespace vlt::test
