// The XML property-list reader behind the bundle's Info.plist.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "hostkit/property_list.h"

namespace {

// Recurses through the items and entries, so each nested value's text and key sizes are read; an
// entry with key "ab" and the plain text "xyz" adds 2 + 3 = 5.
size_t Walk(const hostkit::PropertyList& v) {
  size_t n = v.Text().size();
  for (const auto& item : v.Items()) n += Walk(item);
  for (const auto& [key, value] : v.Entries()) n += key.size() + Walk(value);
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  hostkit::PropertyList list;
  std::string error;
  bool ok = hostkit::PropertyList::Parse(std::string(reinterpret_cast<const char*>(data), size),
                                         &list, &error);
  if (ok != error.empty()) __builtin_trap();  // a reason exactly when it fails
  // Reached after a refused parse too, so whatever Parse leaves in the list must still be fit to
  // walk and search.
  Walk(list);
  list.Find("CFBundleName");
  return 0;
}
