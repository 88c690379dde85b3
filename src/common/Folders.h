#pragma once
// The folder a file lies in, making folders, and making what changed in a folder survive a crash.
//
// Run by root in a folder of another user (as `sudo` without -H does in that user's home), what
// the program creates there is that user's, as if the user had made it: otherwise the user's
// next start finds its own settings folder and files root's, and can neither keep nor remove them.

#include <sys/types.h>

#include <string>

namespace vlt {

// The folder of a path ("." for a bare name; "/" for a file in the root).
std::string FolderOf(const std::string& path);
// Syncs a folder, so that a rename or removal in it survives a crash.
void SyncFolder(const std::string& folder);

// Gives the file or folder just created and open at `fd` the owner and group of `folder`, where
// it lies, when this process is root and that folder belongs to another user; else leaves it.
void GiveFolderOwner(int fd, const std::string& folder);

// The same for a file that root made at `path` through code that knows nothing of this (a
// library keeping its own state): a regular file of root's with no other name is given the owner
// and group of its folder where that belongs to another user. A link at `path` is not followed.
void GiveRootFileToFolderOwner(const std::string& path);

// Makes every missing level of `folder` with `mode`, from the top down, each new level given its
// parent's owner as above. True when `folder` is a folder by then.
bool CreateFolders(const std::string& folder, mode_t mode);

}  // namespace vlt
