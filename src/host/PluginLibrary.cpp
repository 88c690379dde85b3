/*
 * Opens a plugin file for loading only after openTrustedFile accepts it, its size is at most
 * kMaxPluginFileSize and elfImageRefusal finds nothing, giving the reason otherwise. The open
 * descriptor is then loaded by dlopen under a /proc/self/fd name built from a descriptor number
 * this process has not loaded from before. Fault handlers are routed around each load, and
 * dlopen's error text names the file by its path.
 */
#include "host/PluginLibrary.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>

#include "common/Utf.h"
#include "host/ElfImage.h"
#include "host/TrustedFile.h"

namespace vlt {
namespace {

std::u16string systemError(int error) {
    return fromUtf8(std::strerror(error));
}

// The loader knows a library by the name it was opened under, and a name that named another
// library before, even one closed since, may give back that one: each load gets a descriptor
// number never used for one before.
int freshDescriptor(int fd) {
    // Numbers are only ever added, so each one names at most one library for the life of the
    // process.
    static std::set<int> used;  // plugins load on one thread
    for (int from = 0;;) {
        const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, from);
        // Returns -1 when fcntl fails; a number seen before is closed and the search goes on above
        // it, e.g. 7 used gives a retry from 8.
        if (copy < 0 || used.insert(copy).second) {
            return copy;
        }
        ::close(copy);
        from = copy + 1;
    }
}

}  // namespace

int openPluginFile(const std::string& path, std::u16string& refusal) {
    const int fd = openTrustedFile(path, refusal);
    if (fd < 0) {
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        refusal = systemError(errno);
    } else if (info.st_size > kMaxPluginFileSize) {
        refusal = u"the file is larger than 64 MiB";
    } else {
        refusal = elfImageRefusal(fd);
    }
    if (!refusal.empty()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void* openPluginLibrary(int fd, const std::string& path, std::string* error,
                        PluginFaultHandler* faultHandler) {
    const int named = freshDescriptor(fd);
    if (named < 0) {
        if (error != nullptr) {
            *error = std::strerror(errno);
        }
        return nullptr;
    }
    const std::string name = "/proc/self/fd/" + std::to_string(named);
    routePluginFaults();
    void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    // Runs whether or not dlopen succeeded, so the host's routing never stays changed.
    const PluginFaultHandler installed = reclaimPluginFaults();
    ::close(named);
    if (faultHandler != nullptr) {
        *faultHandler = installed;
    }
    if (handle == nullptr && error != nullptr) {
        const char* reason = ::dlerror();
        *error = reason != nullptr ? reason : "";
        nameByPath(*error, name, path);
    }
    return handle;
}

void nameByPath(std::string& reason, std::string_view openedAs, const std::string& path) {
    for (std::size_t at = reason.find(openedAs); at != std::string::npos;
         at = reason.find(openedAs, at + path.size())) {
        reason.replace(at, openedAs.size(), path);
    }
}

void closePluginLibrary(void* handle) {
    if (handle != nullptr) {
        ::dlclose(handle);
    }
}

void* pluginExport(void* handle, const char* name) {
    return handle == nullptr ? nullptr : ::dlsym(handle, name);
}

}  // namespace vlt
