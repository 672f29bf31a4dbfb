// The coordinate table "coords.tal" of a tile atlas, as read: tile names,
// each tile's grid of piece-record indices, page file names and the piece
// records. The reader checks every count and index against the others, so
// that what it hands over can be used without further checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace QL51 {

struct AtlasCoords {
  enum { kNameBytes = 64, kRecordFields = 14 };

  // Record fields: 2, 3 x and y on the page; 4, 5 the whole tile's size;
  // 6, 7 kept, not drawn; 8, 9 the offset in the cell; 10, 11 the piece's
  // size; 12 the page.
  struct Record {
    int16_t field[kRecordFields];
  };

  int E = 0;
  int rows = 0;
  int columns = 0;
  int P = 0;
  int N = 0;
  std::vector<std::string> names;
  // Per entry, rows x columns indices into the records.
  std::vector<std::vector<int32_t>> pieceIndices;
  std::vector<int16_t> pageArray1;
  std::vector<int16_t> pageArray2;
  std::vector<std::string> pageNames;
  std::vector<Record> records;
};

// Reads the table at the path through the file system; false, with a
// diagnostic line for a damaged table, when it cannot be used: cut short,
// no rows or columns, a negative count, a piece index outside the records
// or a page index outside the pages.
bool readCoords(AtlasCoords* coords, const char* path);
// Frees what the table holds.
void freeCoords(AtlasCoords* coords);

}  // namespace QL51
