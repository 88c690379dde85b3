#pragma once
// A trial program for tests that change a file around its trial: a shell script that runs
// `before`, then the real trial program on the file it was given, then `after`. In both, $tried
// is the path of the file under trial (open on descriptor 3).

#include <sys/stat.h>

#include <string>

#include "TempDir.h"
#include "host/PluginTrial.h"

namespace vlt::test {

inline std::string wrappedTrial(const TempDir& dir, const std::string& before,
                                const std::string& after) {
    const std::string script = dir.file("trial.sh");
    writeFile(script, "#!/bin/sh\ntried=\"$(readlink /proc/$$/fd/3)\"\n" + before + "\n\"" +
                          DefaultTrialProgram() + "\"\nstatus=$?\n" + after + "\nexit $status\n");
    ::chmod(script.c_str(), 0700);
    return script;
}

// Shell words that zero the file `path` after its first 512 bytes, in place (100 kB of zeros).
inline std::string zeroAfter512(const std::string& path) {
    return "dd if=/dev/zero of=\"" + path + "\" bs=512 seek=1 count=200 conv=notrunc status=none";
}

}  // namespace vlt::test
