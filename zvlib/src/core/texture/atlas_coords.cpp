/*
 * Loads a tile atlas table by reading the whole file into memory and then decoding it front to
 * back. Parse asks TReader::Has for room before each group of reads, because the read methods
 * themselves do not check. readCoords empties the table first and again after a failed parse, so a
 * caller never sees a half-filled one.
 */
#include "core/texture/atlas_coords.h"

#include <cstring>

#include "zv/diagnostic.h"
#include "zv/file.h"
#include "zv/str.h"

namespace QL51 {

namespace {

// These bytes must be present after the records, but they are not read.
const size_t kTrailerBytes = 64;

// Little-endian fields read from the front of a byte range.
class TReader {
 public:
  explicit TReader(const std::vector<unsigned char>& bytes) : mBytes(bytes) {}

  // mAt never passes the end as long as reads follow a successful Has, so the subtraction cannot
  // wrap; adding count to mAt instead could overflow.
  bool Has(size_t count) const { return count <= mBytes.size() - mAt; }
  int16_t Read16() {
    // The low byte comes first: 34 12 gives 0x1234, and FE FF gives -2.
    const int16_t v = int16_t(mBytes[mAt] | mBytes[mAt + 1] << 8);
    mAt += 2;
    return v;
  }
  int32_t Read32() {
    // Each byte is widened to unsigned before its shift, so a high top byte does not shift into
    // the sign bit of an int.
    const uint32_t v = uint32_t(mBytes[mAt]) | uint32_t(mBytes[mAt + 1]) << 8 | uint32_t(mBytes[mAt + 2]) << 16 |
                       uint32_t(mBytes[mAt + 3]) << 24;
    mAt += 4;
    return int32_t(v);
  }
  // A zero-terminated name in a 64-byte field (ended at the field's end
  // when it holds no zero).
  std::string ReadName() {
    const char* text = reinterpret_cast<const char*>(&mBytes[mAt]);
    mAt += AtlasCoords::kNameBytes;
    return std::string(text, strnlen(text, AtlasCoords::kNameBytes));
  }

 private:
  const std::vector<unsigned char>& mBytes;
  size_t mAt = 0;
};

// Appends the file's bytes; false means only that it could not be opened, so an empty file gets as
// far as Parse and fails there as cut short.
bool ReadAll(const char* path, std::vector<unsigned char>* bytes) {
  TFile* file = zv_open(path, eFileModeRead);
  if (!file) return false;
  unsigned char chunk[4096];
  for (unsigned long got; (got = zv_read(file, chunk, sizeof chunk)) > 0;) bytes->insert(bytes->end(), chunk, chunk + got);
  zv_close(file);
  return true;
}

// Relies on an empty table, since names and pages are appended. On failure, why holds the reason
// and the table keeps whatever was read so far.
bool Parse(const std::vector<unsigned char>& bytes, AtlasCoords* c, const char** why) {
  TReader in(bytes);
  *why = "cut short";
  if (!in.Has(6)) return false;
  c->E = in.Read16();
  c->rows = in.Read16();
  c->columns = in.Read16();
  if (c->E < 0) {
    *why = "negative entry count";
    return false;
  }
  if (c->rows <= 0 || c->columns <= 0) {
    *why = "no rows or no columns";
    return false;
  }
  const size_t cells = size_t(c->rows) * size_t(c->columns);
  if (!in.Has(size_t(c->E) * AtlasCoords::kNameBytes)) return false;
  for (int e = 0; e < c->E; ++e) c->names.push_back(in.ReadName());
  // Four bytes per cell: 2 rows by 3 columns make 6 cells, or 24 bytes for each entry.
  if (!in.Has(size_t(c->E) * cells * 4)) return false;
  c->pieceIndices.assign(size_t(c->E), std::vector<int32_t>());
  for (int e = 0; e < c->E; ++e) {
    c->pieceIndices[e].reserve(cells);
    for (size_t i = 0; i < cells; ++i) c->pieceIndices[e].push_back(in.Read32());
  }
  if (!in.Has(2)) return false;
  c->P = in.Read16();
  if (c->P < 0) {
    *why = "negative page count";
    return false;
  }
  // Each page takes two 16-bit values and a name, but they lie as three separate runs, hence the
  // three loops.
  if (!in.Has(size_t(c->P) * (4 + AtlasCoords::kNameBytes))) return false;
  for (int p = 0; p < c->P; ++p) c->pageArray1.push_back(in.Read16());
  for (int p = 0; p < c->P; ++p) c->pageArray2.push_back(in.Read16());
  for (int p = 0; p < c->P; ++p) c->pageNames.push_back(in.ReadName());
  if (!in.Has(4)) return false;
  c->N = in.Read32();
  if (c->N < 0) {
    *why = "negative record count";
    return false;
  }
  if (!in.Has(size_t(c->N) * sizeof(AtlasCoords::Record) + kTrailerBytes)) return false;
  c->records.resize(size_t(c->N));
  for (AtlasCoords::Record& record : c->records) {
    for (int16_t& v : record.field) v = in.Read16();
    // The page count comes earlier in the file, so a record can be checked as soon as it is read.
    if (record.field[12] < 0 || record.field[12] >= c->P) {
      *why = "a page index outside the pages";
      return false;
    }
  }
  // The piece indices come before the record count in the file, so they can only be checked here,
  // once N is known.
  for (const std::vector<int32_t>& indices : c->pieceIndices) {
    for (int32_t index : indices) {
      if (index < 0 || index >= c->N) {
        *why = "a piece index outside the records";
        return false;
      }
    }
  }
  return true;
}

}  // namespace

bool readCoords(AtlasCoords* coords, const char* path) {
  freeCoords(coords);
  std::vector<unsigned char> bytes;
  // A file that cannot be opened returns false with no message from here; only a damaged one is
  // reported below.
  if (!ReadAll(path, &bytes)) return false;
  const char* why = "";
  if (Parse(bytes, coords, &why)) return true;
  zvWriteError(str::getFormatted("ERROR: Damaged tile atlas table %s: %s", path, why));
  freeCoords(coords);
  return false;
}

void freeCoords(AtlasCoords* coords) { *coords = AtlasCoords(); }

}  // namespace QL51
