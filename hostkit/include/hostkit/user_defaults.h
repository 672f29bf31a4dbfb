// The per-application key-value store that survives restarts ("user
// defaults"): texts and dictionaries of texts by key, kept as one JSON file
// under the per-user root (Library/Preferences/user-defaults.json). Every
// change is written through at once, so a run that ends abruptly keeps what
// it stored. A damaged file is set aside (".damaged") with a warning and the
// store starts empty. Main thread only.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace hostkit {

class UserDefaults {
 public:
  using Dictionary = std::map<std::string, std::string>;

  // The store of the current per-user root, read when first asked for and
  // again whenever the root has changed.
  static UserDefaults& Standard();

  // The text under the key, none when absent or not a text.
  std::optional<std::string> String(const std::string& key) const;
  // The dictionary under the key, none when absent or not a dictionary.
  std::optional<Dictionary> DictionaryFor(const std::string& key) const;
  void SetString(const std::string& key, const std::string& value);
  void SetDictionary(const std::string& key, const Dictionary& value);
  void Remove(const std::string& key);

  // The store's file form. Parse fills `out` and answers true, or answers
  // false with the reason and leaves `out` empty: the text must be one JSON
  // object whose values are texts or objects of texts.
  struct Values {
    std::map<std::string, std::string> texts;
    std::map<std::string, Dictionary> dictionaries;
  };
  static bool Parse(const std::string& text, Values* out, std::string* error);
  static std::string Serialize(const Values& values);

 private:
  UserDefaults() = default;
  void Load(const std::string& path);
  void Save() const;

  std::string mPath;
  Values mValues;
};

}  // namespace hostkit
