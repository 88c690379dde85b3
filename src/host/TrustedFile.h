#pragma once
// Opening a file that VLT runs or loads code from (a plugin, the trial program) only where no
// other user could have changed it, so that no one else can choose what runs as this user.

#include <string>

namespace vlt {

// Opens the file at `path` for reading (close-on-exec), or returns -1 with the reason in
// `refusal`. Only a regular file that no other user could have changed is opened: owned by this
// user (or root), writable by no one else (group or others, by its mode or its access list), in
// folders of which the same holds (or that have the sticky bit), links followed where no other
// user could have replaced them. The checks are made again on the open descriptor, so the file
// read or run from it is the file checked.
int openTrustedFile(const std::string& path, std::u16string& refusal);

}  // namespace vlt
