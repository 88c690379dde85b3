#pragma once
// How the host and the trial program talk. The host starts the program with the library open on
// descriptor 3 and the write end of a pipe on descriptor 4 (no other descriptor of its own), and
// reads back one letter and a text of at most kMaxTrialReport bytes. The program is run from the
// descriptor it was checked on, left on descriptor 5, which the program closes first.

#include <cstddef>

namespace vlt {

inline constexpr int kTrialLibraryFd = 3;
inline constexpr int kTrialReportFd = 4;
inline constexpr int kTrialProgramFd = 5;
inline constexpr std::size_t kMaxTrialReport = 4096;

enum TrialAnswer : char {
    kTrialPassed = 'P',     // it loaded and answered as a plugin; no text
    kTrialNoLibrary = 'L',  // the loader's reason, naming the library /proc/self/fd/3
    kTrialNoPlugin = 'S',   // why its signature did not do
};

}  // namespace vlt
