/*
 * Keeps a small store of texts and of dictionaries of texts, held in memory and mirrored to one
 * JSON file in the preferences folder. Standard gives the single store and loads the file through
 * Parse; lookups then read memory alone. Each setter changes memory first and then has Save write
 * the whole store again through Serialize. A key lives in one of the two maps at a time, because
 * setting it as one kind erases it as the other.
 */
#include "hostkit/user_defaults.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "hostkit/folders.h"
#include "log.h"
#include "regular_file.h"

namespace hostkit {

namespace {

const char kFileName[] = "user-defaults.json";
// Far beyond what a game keeps here; a larger file is not read into memory.
const size_t kMaxFileBytes = size_t(4) << 20;

}  // namespace

// The folder is asked for on each call, so a changed preferences path reloads the same object, and
// references handed out earlier then show the new file's values.
UserDefaults& UserDefaults::Standard() {
  static UserDefaults store;
  const std::string path = Folders::Preferences() + "/" + kFileName;
  if (path != store.mPath) store.Load(path);
  return store;
}

// Accepts one object whose values are strings or flat objects of strings, such as {"name": "x",
// "sizes": {"a": "1"}}; a number or a deeper level refuses the whole text. Values gather in a
// local and move to the output at the end, so a refusal leaves the output empty, not half filled.
bool UserDefaults::Parse(const std::string& text, Values* out, std::string* error) {
  *out = Values();
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // test catches.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    *error = "it is not a JSON object";
    return false;
  }
  Values values;
  for (const auto& item : root.items()) {
    if (item.value().is_string()) {
      values.texts[item.key()] = item.value().get<std::string>();
    } else if (item.value().is_object()) {
      Dictionary& dictionary = values.dictionaries[item.key()];
      for (const auto& entry : item.value().items()) {
        if (!entry.value().is_string()) {
          *error = "the value of \"" + item.key() + "\" holds something other than texts";
          return false;
        }
        dictionary[entry.key()] = entry.value().get<std::string>();
      }
    } else {
      *error = "the value of \"" + item.key() + "\" is neither a text nor a dictionary";
      return false;
    }
  }
  *out = std::move(values);
  return true;
}

std::string UserDefaults::Serialize(const Values& values) {
  nlohmann::json root = nlohmann::json::object();
  for (const auto& text : values.texts) root[text.first] = text.second;
  for (const auto& dictionary : values.dictionaries) root[dictionary.first] = dictionary.second;
  // Texts that are not UTF-8 are written with replacement characters rather
  // than refused: the store must always be writable.
  return root.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void UserDefaults::Load(const std::string& path) {
  // Set before anything can return early, so that a later Save has its target even when no file
  // exists yet.
  mPath = path;
  mValues = Values();
  std::string text;
  std::string error;
  std::FILE* probe = std::fopen(path.c_str(), "rb");
  if (!probe) return;  // nothing stored yet
  std::fclose(probe);
  if (!ReadRegularFile(path, kMaxFileBytes, &text, &error) || !Parse(text, &mValues, &error)) {
    LogWarning("the user defaults \"" + path + "\" cannot be read (" + error + "); they start empty and the file is kept as \"" +
               path + ".damaged\"");
    // Moving the file aside keeps the next Save from replacing it; an earlier file of that name is
    // overwritten.
    std::rename(path.c_str(), (path + ".damaged").c_str());
  }
}

// Writes a temporary file beside the real one and renames it over, so a failed write leaves the
// previous file whole. On failure the new values stay in memory, and the next Save tries them
// again.
void UserDefaults::Save() const {
  const std::string temporary = mPath + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << Serialize(mValues);
    out.flush();
    if (!out) {
      LogWarning("the user defaults cannot be written to \"" + temporary + "\"");
      std::remove(temporary.c_str());
      return;
    }
  }
  if (std::rename(temporary.c_str(), mPath.c_str()) != 0) {
    LogWarning("the user defaults cannot be put in place at \"" + mPath + "\"");
    std::remove(temporary.c_str());
  }
}

std::optional<std::string> UserDefaults::String(const std::string& key) const {
  const auto found = mValues.texts.find(key);
  if (found == mValues.texts.end()) return std::nullopt;
  return found->second;
}

std::optional<UserDefaults::Dictionary> UserDefaults::DictionaryFor(const std::string& key) const {
  const auto found = mValues.dictionaries.find(key);
  if (found == mValues.dictionaries.end()) return std::nullopt;
  return found->second;
}

void UserDefaults::SetString(const std::string& key, const std::string& value) {
  mValues.dictionaries.erase(key);
  mValues.texts[key] = value;
  Save();
}

void UserDefaults::SetDictionary(const std::string& key, const Dictionary& value) {
  mValues.texts.erase(key);
  mValues.dictionaries[key] = value;
  Save();
}

void UserDefaults::Remove(const std::string& key) {
  // Adding the two counts runs both erases, where || could skip the second; an unknown key causes
  // no write.
  if (mValues.texts.erase(key) + mValues.dictionaries.erase(key) > 0) Save();
}

}  // namespace hostkit
