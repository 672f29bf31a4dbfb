// The engine's virtual files read whole, through the same zv_* calls the
// engine's readers use. Header-only: only engine tests, which link the
// engine, include it.
#pragma once

#include <string>

#include "zv/file.h"

namespace zvtest {

// What is left of an open file, read a chunk at a time until a read gives
// nothing.
inline std::string ReadRest(QL51::TFile* file) {
  std::string out;
  char chunk[300];
  for (unsigned long got; (got = zv_read(file, chunk, sizeof chunk)) > 0;) out.append(chunk, got);
  return out;
}

// A virtual name read whole; "<missing>" when it does not open.
inline std::string Contents(const char* name) {
  QL51::TFile* file = zv_open(name, 0);
  if (!file) return "<missing>";
  const std::string out = ReadRest(file);
  zv_close(file);
  return out;
}

}  // namespace zvtest
