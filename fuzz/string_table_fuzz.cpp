// Feeds arbitrary bytes to the string table as a registered memory file
// (plain or "ZXML"), then formats the input's first line as a text and looks
// labels up with arguments that name labels. Text nested deeper than the
// XML limit must be refused; a plain input packed into a container must
// merge to the same table.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "zv/file.h"
#include "zv/string_table.h"
#include "zv/tinyxml_loader.h"
#include "zv/zxml.h"

using QL51::str;
using QL51::TStringTable;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  const zvfuzz::MemoryInput input("strings_fuzz.xml", data, size);
  const char* bytes = input.Text();

  TStringTable table;
  const bool merged = table.MergeStringTable("strings_fuzz.xml");
  // Only a damaged container and text nested past the XML limit are
  // refused; any other bytes merge.
  const bool plain = !QL51::IsZxml(bytes, size);
  if (plain && merged == (QL51::zvXmlNestingDepth(bytes, size) > QL51::kMaxXmlDepth)) __builtin_trap();

  const std::string text(bytes);
  const std::string firstLine = text.substr(0, text.find('\n'));
  str args[5] = {"%Row%", "%%", "%", str(firstLine.c_str()), "%x"};
  bool ok = true;
  table.FormatString(str(firstLine.c_str()), 5, args, &ok);
  table.GetString(str(firstLine.c_str()), 5, args);
  table.GetString("", "a", "%%", "%Data%", "", "");

  if (plain && merged) {
    std::string packed;
    if (!QL51::PackZxml(bytes, size, &packed)) __builtin_trap();
    QL51::TFile::AddMemoryFile("strings_fuzz.xml", &packed[0], static_cast<unsigned int>(packed.size()));
    TStringTable fromPacked;
    if (!fromPacked.MergeStringTable("strings_fuzz.xml") || fromPacked.GetCount() != table.GetCount()) {
      __builtin_trap();
    }
  }
  return 0;
}
