#pragma once
// A rewrite in place that was cut short: telling whether a file is what such a rewrite left of
// it, and completing the file from the rescue copy that rewrite made.

#include <string>

#include "common/FileWriter.h"
#include "engine/container/ByteSource.h"

namespace vlt {

// True when `file` holds bytes that only the save which made `copy` can have written, so that a
// rewrite from the copy tore it. Every save encrypts its records under random values of its own,
// so any of the copy's encrypted records found at its place in the file is proof, whatever the
// file's header and times say (a power loss may keep the old first page alone, and reserving
// space changes the file's time without changing a byte). The copy's header, random vectors and
// all, at the file's start is proof too where the copy was made no later than the file's last
// change and at most 10 minutes before it. A whole file of another save holds none of them.
bool TornByRewriteFrom(const FileSource& file, const FileSource& copy);

// Writes the whole `copy` over the file `target` in place, a piece at a time, and syncs it, so
// that the file is whole again. 0, or the error number (the file then still needs the copy).
int CompleteRewrite(const std::string& target, const FileSource& copy, const FileWriter& writer);

}  // namespace vlt
