// vlt-plugin-trial: loads one plugin library as the host's load does (dlopen, then the signature
// and identity exports, then the icon bytes the host decodes), in a process of its own, and says
// how that went (TrialReport.h). A library damaged inside ends this process, not the program, and
// what the library starts here ends when the trial or the program ends.

#include <dlfcn.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>

#include "host/trial/PluginProbe.h"
#include "host/trial/TrialReport.h"

namespace {

// The signal the end of the host sends.
constexpr int kHostGone = SIGTERM;

// One write: a report no longer than PIPE_BUF goes into the pipe whole or not at all.
bool sendReport(const std::string& bytes) {
    static_assert(vlt::kMaxTrialReport <= PIPE_BUF);
    ssize_t n = 0;
    do {
        n = ::write(vlt::kTrialReportFd, bytes.data(), bytes.size());
    } while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(bytes.size());
}

// Reads every byte of the icon the host will decode: a size or an address that reaches outside
// the library's memory ends the trial, not the host.
void touchIcon(const void* address, std::int32_t size) {
    if (address == nullptr || size <= 0) {
        return;
    }
    const auto* bytes = static_cast<const volatile unsigned char*>(address);
    unsigned char sum = 0;
    for (std::int32_t i = 0; i < size; ++i) {
        sum = static_cast<unsigned char>(sum + bytes[i]);
    }
    (void)sum;
}

std::string said(vlt::TrialAnswer answer, const char* text = "") {
    return static_cast<char>(answer) + std::string(text != nullptr ? text : "");
}

std::string answer() {
    const std::string name = "/proc/self/fd/" + std::to_string(vlt::kTrialLibraryFd);
    void* library = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return said(vlt::kTrialNoLibrary, ::dlerror());
    }
    if (const char* refusal = vlt::signatureRefusal(library)) {
        return said(vlt::kTrialNoPlugin, refusal);
    }
    const vlt::PluginIdentity identity = vlt::readIdentity(library);
    touchIcon(identity.IconAddress, identity.IconSize);
    return said(vlt::kTrialPassed);
}

// Ends every process of this group, this one included. The group is the trial's own (the host
// makes the trial lead one); only the kill is called here, which is safe in a signal handler.
void endGroup(int) {
    ::kill(0, SIGKILL);
}

// A trial whose host has gone ends, and so do the processes the library started in its group: the
// end of the host sends kHostGone, which ends the group. This holds while the library's load-time
// code leaves kHostGone's handler and the parent-death signal alone; a library that changes them,
// already misbehaving, can outlive the host with what it started, and a process that left the
// group (in a session or group of its own) is not ended by this either.
void endGroupWithHost() {
    if (::getpgrp() != ::getpid()) {
        // Not started by the host: ending the group would end whoever started this.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        return;
    }
    struct sigaction ending {};
    ending.sa_handler = endGroup;
    ::sigaction(kHostGone, &ending, nullptr);
    ::prctl(PR_SET_PDEATHSIG, kHostGone);
    // A host that ended before the parent-death signal was set sends none: then no one reads the
    // pipe any more.
    pollfd report{vlt::kTrialReportFd, 0, 0};
    if (::poll(&report, 1, 0) == 1 && (report.revents & POLLERR) != 0) {
        endGroup(kHostGone);
    }
}

}  // namespace

int main(int argc, char** argv) {
    ::close(vlt::kTrialProgramFd);
    // Run from a descriptor, the process would be listed under that descriptor's number.
    ::prctl(PR_SET_NAME, "vlt-plugin-trial");
    // A library that crashes here leaves no core file.
    const struct rlimit none {};
    ::setrlimit(RLIMIT_CORE, &none);
    endGroupWithHost();
    struct stat library {};
    struct stat report {};
    if (::fstat(vlt::kTrialLibraryFd, &library) != 0 || !S_ISREG(library.st_mode) ||
        ::fstat(vlt::kTrialReportFd, &report) != 0 || !S_ISFIFO(report.st_mode)) {
        std::fprintf(stderr,
                     "%s: VLT runs this program to try a plugin library before it loads it\n",
                     argc > 0 ? argv[0] : "vlt-plugin-trial");
        return 2;
    }
    const std::string answered = answer().substr(0, vlt::kMaxTrialReport);
    // The library stays loaded: the host does not unload a plugin it keeps, nor at exit, so its
    // destructors are no part of what is tried.
    ::_exit(sendReport(answered) ? 0 : 1);
}
