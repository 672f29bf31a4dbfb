// Feeds arbitrary bytes to the small XML reader: as a registered memory file
// (plain or "ZXML"), as a compressed block and as a text. A plain input is
// also packed into a container, which must parse to the same tree.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_support.h"
#include "zv/xml_node.h"
#include "zv/zxml.h"

using QL51::str;
using QL51::TXmlNode;

namespace {

// The whole tree as text, walked without recursion (inputs nest deeply).
std::string Dump(TXmlNode* root) {
  std::string out;
  std::vector<std::pair<TXmlNode*, int>> pending = {{root, 0}};
  while (!pending.empty()) {
    auto [node, depth] = pending.back();
    pending.pop_back();
    out += std::to_string(depth) + ":" + node->GetName().get_utf8() + "{" + node->GetContent().get_utf8() + "}";
    str name, value;
    node->ResetAttributes();
    while (node->GetNextAttribute(&name, &value)) {
      bool quoted = false;
      node->GetAttribute(name, &quoted);
      out += std::string(" ") + name.get_utf8() + "=" + value.get_utf8() + (quoted ? "q" : "");
    }
    out += "\n";
    std::vector<TXmlNode*> children;
    TXmlNode* child = nullptr;
    node->ResetChildren();
    while (node->GetNextChild(&name, &child)) children.push_back(child);
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back({*it, depth + 1});
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  const zvfuzz::MemoryInput input("fuzz.xml", data, size);
  const char* bytes = input.Text();

  TXmlNode fromFile;
  const bool fileParsed = fromFile.ParseFile("fuzz.xml");
  const std::string fileTree = Dump(&fromFile);

  TXmlNode fromBlock;
  const bool blockParsed = fromBlock.DecompressAndParse(bytes, size);
  // A container is refused or accepted the same way however it arrives.
  if (QL51::IsZxml(bytes, size) && (fileParsed != blockParsed || (blockParsed && Dump(&fromBlock) != fileTree))) {
    __builtin_trap();
  }

  TXmlNode fromText;
  fromText.ParseString(str(bytes));
  Dump(&fromText);

  if (!QL51::IsZxml(bytes, size)) {
    std::string packed;
    if (!QL51::PackZxml(bytes, size, &packed)) __builtin_trap();
    TXmlNode fromPacked;
    if (!fromPacked.DecompressAndParse(packed.data(), packed.size())) __builtin_trap();
    if (Dump(&fromPacked) != fileTree) __builtin_trap();
  }
  return 0;
}
