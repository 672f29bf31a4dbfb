/*
 * Forwards each call and returns its result: folders go to UIUtilities, single files to
 * QL51::TFile.
 */
#include "system/file_util.h"

#include "utilities/ui_utilities.h"
#include "zv/file.h"

namespace TFileUtil {

bool CopyFolder(const QL51::str& from, const QL51::str& to) { return UIUtilities::CopyFolder(from, to); }

bool DeleteFolder(const QL51::str& path) { return UIUtilities::DeleteFileOrDirectory(path); }

bool DeleteFile(const QL51::str& name) { return QL51::TFile::DeleteFile(name); }

}  // namespace TFileUtil
