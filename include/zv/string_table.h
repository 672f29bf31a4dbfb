// The localised string table: every text the player sees, looked up by
// label. It is filled from spreadsheet files in XML form (one row per text:
// the first cell's "Data" is the label, the second's the text), plain or in
// the compressed "ZXML" form; later files replace earlier texts label by
// label. A look-up fills up to five arguments into "%1%" to "%5%" and can
// pull in other labels' texts with "%label%".
#pragma once

#include <map>

#include "zv/str.h"

namespace QL51 {

class TStringTable {
 public:
  TStringTable();
  ~TStringTable();
  TStringTable(const TStringTable&) = delete;
  TStringTable& operator=(const TStringTable&) = delete;

  // Empties the table, then merges the file.
  bool LoadStringTable(const str& file);
  // Adds the file's rows, replacing the texts of labels already present.
  // False when the file cannot be opened or read, or is a damaged compressed
  // file; the table is then unchanged.
  bool MergeStringTable(const str& file);

  // The label's text with `count` arguments filled in; "#####" (and a line on
  // the debug output) when the label is missing or a placeholder fails. With
  // the setting "stringtest" every character but the blank reads as "x".
  str GetString(const str& label, unsigned int count, str* args);
  // The same with exactly five arguments; callers pass empty texts for the
  // ones they do not use.
  str GetString(const str& label, str a1, str a2, str a3, str a4, str a5);
  // Fills the placeholders of `text`; a failure clears *ok (when given).
  str FormatString(const str& text, unsigned int count, str* args, bool* ok);

  // Whether the table holds the label, and how many labels it holds.
  bool HasString(const str& label) const;
  size_t GetCount() const { return mStrings.size(); }

 private:
  std::map<str, str> mStrings;
  // "stringtest" is read once, at the first successful look-up.
  bool mStringTestRead;
  bool mStringTest;
};

}  // namespace QL51
