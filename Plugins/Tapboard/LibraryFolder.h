#pragma once
// Where the library that holds some code lies. The host loads a plugin through its open
// descriptor, so the loader's name for it (/proc/self/fd/N) tells nothing of its folder; the
// kernel's map of the process names the file each mapping comes from.

#include <string>
#include <string_view>

namespace tapboard {

// The folder of the file mapped at `address`, ending in "/"; "" when no file is mapped there.
// `links` is the kernel's folder of links from each mapping to its file; where the link cannot be
// read there, the process map's line names the file.
std::string LibraryFolder(const void* address, const std::string& links = "/proc/self/map_files");

// A path as /proc/self/maps writes it, with the kernel's octal escapes decoded: it writes a line
// break in a name as "\012".
std::string DecodeMapsPath(std::string_view path);

}  // namespace tapboard
