/*
 * Imports preferences from the XML form of the file into the same groups and slots that the chunk
 * reader fills. With a key set, the file holds an encrypted document and a check number, and the
 * values come from the decrypted document; without one, the file itself is that document. The
 * groups are touched only after these checks have passed, so a refused file leaves them as they
 * were.
 */
#include <cstdint>
#include <vector>

#include "zv/diagnostic.h"
#include "zv/prefs_file.h"
#include "zv/xml_node.h"

namespace QL51 {

namespace {

// The attribute of an "install" element that names its group.
const char kGroupAttribute[] = "key";

// The parser makes nodes of comments and declarations too, named with a leading '!' or '?'.
// Counting them as children would shift the slot numbers in LoadXMLPrefs.
bool IsElement(const str& name) {
  const char* text = name.get_utf8();
  return text && text[0] != '\0' && text[0] != '!' && text[0] != '?';
}

std::vector<TXmlNode*> Children(TXmlNode& node, const char* only) {
  std::vector<TXmlNode*> children;
  str name;
  TXmlNode* child = nullptr;
  node.ResetChildren();
  while (node.GetNextChild(&name, &child)) {
    if (IsElement(name) && (!only || name == str(only))) children.push_back(child);
  }
  return children;
}

// The elements of that name below the document: at its top, or inside the
// one element that wraps the document.
std::vector<TXmlNode*> Find(TXmlNode& document, const char* name) {
  std::vector<TXmlNode*> found = Children(document, name);
  if (!found.empty()) return found;
  for (TXmlNode* top : Children(document, nullptr)) {
    const std::vector<TXmlNode*> inner = Children(*top, name);
    found.insert(found.end(), inner.begin(), inner.end());
  }
  return found;
}

// Every byte, read as a signed number, XORed in at its place in a 32-bit
// word.
int32_t CheckNumber(const str& text) {
  uint32_t check = 0;
  const char* bytes = text.get_utf8();
  for (int i = 0; bytes && i < text.bytes(); ++i) {
    // "AB" gives 0x41 ^ 0x4200 = 16961. A first byte of 0x80 widens to 0xFFFFFF80, so it changes
    // the higher bytes too.
    check ^= static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(bytes[i]))) << (8 * (i % 4));
  }
  return static_cast<int32_t>(check);
}

}  // namespace

bool TPrefs::LoadXMLPrefs() {
  TXmlNode file;
  if (!file.ParseFile(mFileName)) {
    zvWriteError("TPrefs: the XML form of \"user:prefs.dat\" cannot be read");
    return false;
  }
  // Lives as long as the function because document, and later installs, may point into it.
  TXmlNode decrypted;
  TXmlNode* document = &file;
  if (!mKey.empty()) {
    const std::vector<TXmlNode*> data1 = Find(file, "data1");
    const std::vector<TXmlNode*> data2 = Find(file, "data2");
    if (data1.empty() || data2.empty()) {
      zvWriteError("TPrefs: the XML form of \"user:prefs.dat\" lacks \"data1\" or \"data2\"; nothing imported");
      return false;
    }
    bool ok = false;
    const str text = mEncrypt.DecryptStr(data1[0]->GetAttribute("data"), ok);
    if (!ok || CheckNumber(text) != data2[0]->GetAttribute("data").to_int()) {
      zvWriteError("TPrefs: the XML form of \"user:prefs.dat\" fails its check; nothing imported");
      return false;
    }
    if (!decrypted.ParseString(text)) return false;
    document = &decrypted;
  }
  const std::vector<TXmlNode*> installs = Find(*document, "install");
  if (installs.empty()) {
    zvWriteError("TPrefs: the XML form of \"user:prefs.dat\" holds no values; nothing imported");
    return false;
  }
  for (TXmlNode* install : installs) {
    str group = install->GetAttribute(kGroupAttribute);
    // An element that names no group fills the current one.
    if (group.empty()) group = mGroupText;
    TSlots& slots = mGroups[group.downcase()];
    const std::vector<TXmlNode*> children = Children(*install, nullptr);
    // A child's position is its slot: the first holds the values of user -1, the second those of
    // user 0.
    for (size_t i = 0; i < children.size() && i <= kMaxSlot; ++i) {
      slots.resize(i + 1);
      str key;
      str value;
      children[i]->ResetAttributes();
      while (children[i]->GetNextAttribute(&key, &value)) slots[i][key] = ToVec(value);
    }
  }
  mCurGroup = &mGroups[str(mGroupText).downcase()];
  return true;
}

}  // namespace QL51
