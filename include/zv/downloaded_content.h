// Downloaded content is data, never code. Where it lies in the user folder
// and which names it may never take: the resource scans and the content
// updater both go by these.
#pragma once

#include <cstddef>
#include <string>

namespace QL51 {

// The folders of the user folder that downloaded content is fetched into
// and installed into.
extern const char kDownloadFolder[];
extern const char kContentFolder[];

// Whether a folder directly inside the user folder holds downloaded content:
// the download folder, the content folder, or the content folder's name
// followed by "." and more (an install builds the new content and keeps the
// old one beside it under such names).
bool HoldsDownloadedContent(const std::string& folderName);

// Why downloaded content may not take the name (a path relative to a folder
// it is registered from), or null when it may. Refused, in any letter case:
// what the engine would run as a script (".lua" at the end), index as a
// packed archive (".zvp" anywhere) or read as a prefixed name (":" anywhere,
// which every prefix holds).
const char* RefusedContentName(const char* name, size_t length);

}  // namespace QL51
