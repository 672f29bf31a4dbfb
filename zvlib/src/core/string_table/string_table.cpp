// Loading the string table from spreadsheet files: rows and cells are found
// by their "<Row" and "<Data" markers alone, so damaged or unusual XML still
// yields every row it spells.
#include "zv/string_table.h"

#include <cstring>
#include <string>

#include "core/string_table/cell_text.h"
#include "zv/diagnostic.h"
#include "zv/file.h"
#include "zv/tinyxml_loader.h"
#include "zv/zxml.h"

namespace QL51 {

namespace {

// One cell's text from the first "<Data" at or after `from` and before
// `limit` (when given). Returns the byte after the "<" that ends the text, or
// null (with *out empty) when there is no such cell.
const char* GetRowString(const char* limit, const char* from, str* out) {
  *out = str();
  const char* data = std::strstr(from, "<Data");
  if (!data || (limit && data >= limit)) return nullptr;
  const char* open = std::strchr(data + 5, '>');
  if (!open) return nullptr;
  const char* close = std::strchr(open + 1, '<');
  if (!close) return nullptr;
  *out = DecodeCellText(open + 1, static_cast<size_t>(close - open - 1));
  return close + 1;
}

}  // namespace

TStringTable::TStringTable() : mStringTestRead(false), mStringTest(false) {}

TStringTable::~TStringTable() = default;

bool TStringTable::LoadStringTable(const str& file) {
  mStrings.clear();
  return MergeStringTable(file);
}

bool TStringTable::MergeStringTable(const str& file) {
  TFile* handle = zv_open(file, eFileModeRead);
  if (!handle) {
    // A table that is there but cannot be opened is said; a missing one is not.
    if (TFile::Exists(file)) zvWriteError(str::getFormatted("%s cannot be opened; not read", file));
    return false;
  }
  std::string bytes;
  const bool read = ReadWholeFile(handle, kZxmlMaxFileSize, &bytes, file);
  zv_close(handle);
  if (!read) return false;

  std::string text;
  if (IsZxml(bytes.data(), bytes.size())) {
    if (!UnpackZxml(bytes.data(), bytes.size(), &text, file)) return false;
  } else {
    text.swap(bytes);
  }

  // Rows are found by their markers whatever the nesting, but a table is
  // XML all the same and held to the limit every XML reader keeps.
  if (zvXmlNestingDepth(text.data(), text.size()) > kMaxXmlDepth) {
    zvWriteError(str::getFormatted("%s nests its elements deeper than %d levels; not read", file, kMaxXmlDepth));
    return false;
  }

  // The text ends at its first zero byte, which c_str() guarantees.
  for (const char* row = std::strstr(text.c_str(), "<Row"); row;) {
    const char* next = std::strstr(row + 4, "<Row");
    str label;
    if (const char* after = GetRowString(next, row, &label)) {
      str value;
      GetRowString(next, *after ? after + 1 : after, &value);
      mStrings[label] = value;
    }
    row = next;
  }
  return true;
}

bool TStringTable::HasString(const str& label) const { return mStrings.find(label) != mStrings.end(); }

}  // namespace QL51
