// File helpers of the content updater: a recursive copy and delete on real
// paths, and the deletion of a user file by its virtual name.
#pragma once

#include "zv/str.h"

namespace TFileUtil {

// Copies a folder with everything in it; an existing destination is
// refused.
bool CopyFolder(const QL51::str& from, const QL51::str& to);
// Removes a folder with everything in it.
bool DeleteFolder(const QL51::str& path);
// Deletes a file of the user folder ("user:..." names only).
bool DeleteFile(const QL51::str& name);

}  // namespace TFileUtil
