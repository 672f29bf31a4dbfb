/*
 * Builds a packed archive in memory in the layout that TFlatFile reads: magic, entry count, index,
 * then the data in member order. Sizes are summed first because the index, which comes before the
 * data, stores absolute offsets. On failure *archive keeps its old content and *error, if given,
 * gets the reason.
 */
#include "zv/flat_file_writer.h"

#include <cstdint>

#include "zv/flat_file.h"

namespace QL51 {

namespace {

void PutU32(std::string* out, uint64_t value) {
  for (int shift = 0; shift < 32; shift += 8) out->push_back(static_cast<char>((value >> shift) & 0xff));
}

}  // namespace

bool BuildFlatFile(const std::vector<TFlatFileMember>& members, std::string* archive, std::string* error) {
  // Magic and count take 8 bytes and each entry 9 plus its name, so a single member "a.txt" has
  // its data at 8 + 14 = 22.
  uint64_t indexSize = 8;
  for (const TFlatFileMember& member : members) {
    if (member.name.empty() || member.name.size() > 255) {
      if (error) *error = "member name must be 1 to 255 bytes: \"" + member.name + "\"";
      return false;
    }
    indexSize += 1 + member.name.size() + 8;
  }
  uint64_t total = indexSize;
  for (const TFlatFileMember& member : members) total += member.data.size();
  // Keeps each offset and size within the 32 bits that PutU32 writes.
  if (total > UINT32_MAX) {
    if (error) *error = "archive would pass 4 GiB";
    return false;
  }

  std::string out(TFlatFile::kMagic, 4);
  PutU32(&out, members.size());
  uint64_t offset = indexSize;
  for (const TFlatFileMember& member : members) {
    out.push_back(static_cast<char>(member.name.size()));
    out += member.name;
    PutU32(&out, offset);
    PutU32(&out, member.data.size());
    offset += member.data.size();
  }
  for (const TFlatFileMember& member : members) out += member.data;
  *archive = std::move(out);
  return true;
}

}  // namespace QL51
