#pragma once
// A scratch folder removed with everything in it when the test ends.

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <string>

namespace vlt::test {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // A new folder `name` in it that belongs to `owner` (user and group), as another user's home
    // does for tests run by root; the scratch folder is opened for that user to pass through.
    std::string folderOf(const std::string& name, unsigned owner) const;

  private:
    std::filesystem::path path_;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
// How many names a folder holds.
std::size_t filesIn(const std::filesystem::path& dir);
// What stat() says of a file, the test failing when it fails.
struct stat statOf(const std::string& path);

}  // namespace vlt::test
