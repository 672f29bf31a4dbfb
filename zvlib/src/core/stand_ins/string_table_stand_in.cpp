// Until the string table lands: loads labels and texts from the first two
// "Data" cells of each spreadsheet row, looks them up unformatted. Removed
// when the files subsystem's string table (same header) is merged.
#include <cstring>
#include <string>

#include "zv/debug.h"
#include "zv/file.h"
#include "zv/string_table.h"

namespace QL51 {

namespace {

// Copies the raw text of the first cell that starts before the limit; a null limit, as for the
// last row, means the end of the text. The result points at the bracket closing the cell's text,
// where the search for the next cell can start. References are not decoded.
const char* Cell(const char* from, const char* limit, std::string* out) {
  out->clear();
  const char* data = std::strstr(from, "<Data");
  if (!data || (limit && data >= limit)) return nullptr;
  const char* open = std::strchr(data, '>');
  const char* close = open ? std::strchr(open + 1, '<') : nullptr;
  if (!close) return nullptr;
  out->assign(open + 1, close);
  return close;
}

}  // namespace

TStringTable::TStringTable() : mStringTestRead(false), mStringTest(false) {}

TStringTable::~TStringTable() = default;

bool TStringTable::LoadStringTable(const str& file) {
  // Cleared before the file is opened, so a failed load leaves the table empty.
  mStrings.clear();
  return MergeStringTable(file);
}

bool TStringTable::MergeStringTable(const str& file) {
  TFile handle;
  if (!handle.Open(file, eFileModeRead)) return false;
  std::string text(handle.Size(), '\0');
  // A short read gives up before any row is merged, leaving the existing entries untouched.
  if (!text.empty() && handle.Read(&text[0], static_cast<unsigned long>(text.size())) != text.size()) return false;
  for (const char* row = std::strstr(text.c_str(), "<Row"); row;) {
    // Skipping the four characters of this row's marker keeps the search from finding the same row
    // for ever.
    const char* next = std::strstr(row + 4, "<Row");
    std::string label;
    std::string value;
    if (const char* after = Cell(row, next, &label)) {
      // The result can be ignored: without a second cell the value is empty, and the label is
      // still stored.
      Cell(after, next, &value);
      // A repeated label takes the later text, within one file or across merged ones.
      mStrings[str(label.c_str())] = str(value.c_str());
    }
    row = next;
  }
  return true;
}

str TStringTable::GetString(const str& label, unsigned int, str*) {
  const auto found = mStrings.find(label);
  if (found == mStrings.end()) {
    zvWriteDbg(str::getFormatted("ERROR: string table has no label %s", label));
    // A visible placeholder; HasString tells a missing label apart from a real text.
    return "#####";
  }
  return found->second;
}

str TStringTable::GetString(const str& label, str, str, str, str, str) { return GetString(label, 0, nullptr); }

str TStringTable::FormatString(const str& text, unsigned int, str*, bool* ok) {
  if (ok) *ok = true;
  return text;
}

bool TStringTable::HasString(const str& label) const { return mStrings.find(label) != mStrings.end(); }

}  // namespace QL51
