// Writes a tile atlas table "coords.tal" from a plain description, one item
// a line ('#' starts a comment):
//   grid <rows> <columns>
//   page <file name>
//   entry <tile name> <record index> ...   (rows x columns indices)
//   record <fourteen numbers>
// Usage: tal_write <description> <out coords.tal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "texture/texture_writers.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tal_write <description> <coords.tal>\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "tal_write: cannot read %s\n", argv[1]);
    return 1;
  }
  zvtools::TAtlasTable table;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::istringstream words(line);
    std::string kind;
    if (!(words >> kind) || kind[0] == '#') continue;
    bool ok = true;
    if (kind == "grid") {
      ok = bool(words >> table.rows >> table.columns);
    } else if (kind == "page") {
      std::string name;
      ok = bool(words >> name);
      table.pages.push_back(name);
    } else if (kind == "entry") {
      std::string name;
      ok = bool(words >> name);
      table.entries.push_back(name);
      table.pieces.emplace_back();
      for (int32_t index; words >> index;) table.pieces.back().push_back(index);
      ok = ok && table.pieces.back().size() == size_t(table.rows) * size_t(table.columns);
    } else if (kind == "record") {
      zvtools::TAtlasRecord record;
      for (int16_t& v : record.field) ok = ok && bool(words >> v);
      table.records.push_back(record);
    } else {
      ok = false;
    }
    if (!ok) {
      std::fprintf(stderr, "tal_write: %s:%d: cannot read \"%s\"\n", argv[1], number, line.c_str());
      return 1;
    }
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << zvtools::WriteAtlasCoords(table);
  return out ? 0 : 1;
}
