// Moving an unreadable preferences file out of the way, so that a fresh one
// can be started without destroying what the old one may still hold.
#pragma once

#include <string>

#include "zv/str.h"

namespace QL51 {

// Renames the disk file `path` to "<path>.damaged-<UTC time>" (with "-2",
// "-3", ... added when that name is taken: an earlier file is never
// replaced) and returns the new path, or the empty text when it could not be
// moved. `sidecars` names suffixes of companion files ("-wal") that move
// along under the same new name when they exist. Writes nothing: the caller
// says what happened in its own line, with `problem`, which holds why the
// file could not move, or which companion stayed behind.
str zvSetAsideDamagedFile(const str& path, const char* const* sidecars, std::string* problem);

// Creates the folders above the disk file `path` that do not exist yet.
void zvMakeParentFolders(const str& path);

}  // namespace QL51
