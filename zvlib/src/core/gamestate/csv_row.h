// The metrics file's row layout: comma-separated fields ending in "\r\n".
#pragma once

#include <vector>

#include "zv/str.h"

namespace QL51 {

// A value as a field: double quotes doubled, and the whole enclosed in double
// quotes unless it is plain (begins with a digit and holds no comma, quote or
// line break), so that an empty value reads as "".
str CsvField(const str& value);
// The row's leading name: kept bare, as readers expect, unless it holds a
// character that would split the row.
str CsvName(const str& name);
// name, stamp, the values as fields, "\r\n".
str CsvRow(const str& name, const str& stamp, const std::vector<str>& values);

}  // namespace QL51
