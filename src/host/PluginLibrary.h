#pragma once
// The operating-system side of a plugin file: which files may be loaded, opening and closing,
// and export lookup.

#include <cstdint>
#include <string>
#include <string_view>

#include "host/PluginFaults.h"

namespace vlt {

// No plugin comes near this size (the largest built here is about 120 kB); a larger file is
// refused before it is read, hashed or copied.
inline constexpr std::int64_t kMaxPluginFileSize = std::int64_t{64} << 20;

// Opens the plugin file at `path` for loading, or returns -1 with the reason in `refusal`: a file
// that openTrustedFile opens, and that is a complete shared library of this machine (see
// ElfImage.h) of at most kMaxPluginFileSize bytes.
int openPluginFile(const std::string& path, std::u16string& refusal);
// dlopen(RTLD_NOW | RTLD_LOCAL) of the open library file `fd` (which stays the caller's to
// close); null on failure, with dlopen's reason in *error when given, naming the file as `path`.
// The fault handler the library installed as it was loaded goes to *faultHandler when given;
// the host's own stays on top either way.
void* openPluginLibrary(int fd, const std::string& path, std::string* error = nullptr,
                        PluginFaultHandler* faultHandler = nullptr);
void closePluginLibrary(void* handle);
// The loader names a library by the name it was opened under, `openedAs`; the user knows it by its
// path. Puts the path in its place in `reason`.
void nameByPath(std::string& reason, std::string_view openedAs, const std::string& path);
// The export, or null when it is missing or the library is not open.
void* pluginExport(void* handle, const char* name);

}  // namespace vlt
