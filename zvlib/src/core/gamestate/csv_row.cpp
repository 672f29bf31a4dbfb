#include "core/gamestate/csv_row.h"

#include <cstring>
#include <string>

namespace QL51 {

namespace {

bool HoldsRowBreaker(const char* text) { return std::strpbrk(text, ",\"\r\n") != nullptr; }

str Quoted(const char* text) {
  std::string out = "\"";
  for (const char* p = text; *p; ++p) {
    if (*p == '"') out += '"';
    out += *p;
  }
  out += '"';
  return str(out.c_str(), out.size());
}

}  // namespace

str CsvField(const str& value) {
  const char* text = value.get_utf8();
  // A quote or line break inside an otherwise bare field would end the row or
  // the field early, so those are enclosed too.
  if (text[0] >= '0' && text[0] <= '9' && !HoldsRowBreaker(text)) return value;
  return Quoted(text);
}

str CsvName(const str& name) { return HoldsRowBreaker(name.get_utf8()) ? Quoted(name.get_utf8()) : name; }

str CsvRow(const str& name, const str& stamp, const std::vector<str>& values) {
  str row = CsvName(name);
  row += ",";
  row += stamp;
  for (const str& value : values) {
    row += ",";
    row += CsvField(value);
  }
  row += "\r\n";
  return row;
}

}  // namespace QL51
