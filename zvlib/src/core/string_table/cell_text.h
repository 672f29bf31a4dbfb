// The text of one string-table cell with its references decoded.
#pragma once

#include <cstddef>

#include "zv/str.h"

namespace QL51 {

// Decodes the five predefined entities and decimal or hexadecimal character
// references of `length` bytes at `text`; any other "&" stays.
str DecodeCellText(const char* text, size_t length);

}  // namespace QL51
