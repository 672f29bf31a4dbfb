/*
 * Recognises the folders that hold downloaded content and gives the reason why a name inside one
 * is refused, or null when it is accepted. The resource scans act on both answers.
 */
#include "zv/downloaded_content.h"

#include <cstring>

namespace QL51 {

const char kDownloadFolder[] = "recotemp";
const char kContentFolder[] = "reco";

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether the lower-case `word` appears in the name, ignoring letter case.
bool ContainsNoCase(const char* name, size_t length, const char* word, bool atEnd) {
  const size_t n = std::strlen(word);
  if (length < n) return false;
  // With atEnd the one position tried is the last: "a.lua.txt" is compared from index 5, ".txt",
  // so ".lua" is not found.
  for (size_t at = atEnd ? length - n : 0; at + n <= length; ++at) {
    size_t i = 0;
    while (i < n && Lower(name[at + i]) == word[i]) ++i;
    if (i == n) return true;
  }
  return false;
}

}  // namespace

bool HoldsDownloadedContent(const std::string& folderName) {
  const size_t n = std::strlen(kContentFolder);
  // "reco" and "reco.x" match, "recovery" does not, since a "v" follows the word.
  return folderName == kDownloadFolder ||
         (folderName.compare(0, n, kContentFolder) == 0 && (folderName.size() == n || folderName[n] == '.'));
}

const char* RefusedContentName(const char* name, size_t length) {
  if (std::memchr(name, ':', length)) return "content may not take a name with a prefix";
  // Matched anywhere in the name because InitFlatFiles also picks archives that way.
  if (ContainsNoCase(name, length, ".zvp", false)) return "content may not bring packed archives";
  if (ContainsNoCase(name, length, ".lua", true)) return "content may not replace scripts";
  return nullptr;
}

}  // namespace QL51
