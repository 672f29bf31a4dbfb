// A value read from an XML property list: a string, number, boolean, date or
// data (kept as text), an array, or a dictionary of keys in document order.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace hostkit {

class PropertyList {
 public:
  enum class Type { kNone, kString, kInteger, kReal, kBool, kDate, kData, kArray, kDict };

  // Parses the text of a whole "plist" document; false with a reason in
  // *error when it is not one. *out is left empty then.
  static bool Parse(const std::string& xml, PropertyList* out, std::string* error);
  // As Parse for a file; a missing or unreadable file is an error too, and so
  // is anything but a regular file or a file over 16 MiB.
  static bool ReadFile(const std::string& path, PropertyList* out, std::string* error);

  Type GetType() const { return mType; }
  // The text of a scalar: booleans read "true" or "false".
  const std::string& Text() const { return mText; }
  // The elements of an array.
  const std::vector<PropertyList>& Items() const { return mItems; }
  // The entries of a dictionary, in document order.
  const std::vector<std::pair<std::string, PropertyList>>& Entries() const { return mEntries; }
  // A dictionary's value for the key (the last one when a key repeats), or
  // null.
  const PropertyList* Find(const std::string& key) const;

 private:
  friend class PropertyListReader;
  Type mType = Type::kNone;
  std::string mText;
  std::vector<PropertyList> mItems;
  std::vector<std::pair<std::string, PropertyList>> mEntries;
};

}  // namespace hostkit
