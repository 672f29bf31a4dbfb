// The user defaults in a scratch per-user root: values written through,
// read again by a fresh load, and a damaged file set aside.
#include "hostkit/user_defaults.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "hostkit/folders.h"
#include "hostkit/settings.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"

namespace {

class UserDefaultsTest : public testing::Test {
 protected:
  UserDefaultsTest() { hostkit::Settings::Current().home = home.path(); }
  ~UserDefaultsTest() override { hostkit::Settings::Current() = hostkit::Settings(); }
  // As the next run of the program would read it.
  hostkit::UserDefaults& Reloaded() {
    // Calling Standard under another home makes it leave the store held for this one, so the last
    // call has to read the file again instead of answering from memory.
    hostkit::Settings::Current().home = elsewhere.path();
    hostkit::UserDefaults::Standard();
    hostkit::Settings::Current().home = home.path();
    return hostkit::UserDefaults::Standard();
  }
  std::string File() const { return home.path() + "/Library/Preferences/user-defaults.json"; }

  zvtest::TempDir home;
  zvtest::TempDir elsewhere;
};

TEST_F(UserDefaultsTest, ValuesSurviveTheNextRun) {
  hostkit::UserDefaults& defaults = hostkit::UserDefaults::Standard();
  EXPECT_FALSE(defaults.String("APP_INSTALL_UUID"));
  defaults.SetString("APP_INSTALL_UUID", "0A1B");
  // P2 has an empty value, which must come back as an entry and not as a missing key.
  defaults.SetDictionary("EMAIL_DICTIONARY", {{"P1", "ann@example.com"}, {"P2", ""}});
  defaults.SetString("gone", "x");
  // Removal must reach the file as well, or the reload would bring the value back.
  defaults.Remove("gone");

  hostkit::UserDefaults& next = Reloaded();
  EXPECT_EQ(next.String("APP_INSTALL_UUID").value_or("-"), "0A1B");
  const hostkit::UserDefaults::Dictionary expected = {{"P1", "ann@example.com"}, {"P2", ""}};
  EXPECT_EQ(next.DictionaryFor("EMAIL_DICTIONARY").value_or(hostkit::UserDefaults::Dictionary()), expected);
  EXPECT_FALSE(next.String("gone"));
  // A key read as the other kind is absent.
  EXPECT_FALSE(next.DictionaryFor("APP_INSTALL_UUID"));
  EXPECT_FALSE(next.String("EMAIL_DICTIONARY"));
}

TEST_F(UserDefaultsTest, ADamagedFileIsSetAsideAndTheStoreStartsEmpty) {
  // The store takes strings and dictionaries of strings, so valid JSON is also refused when it is
  // an array, holds a number or nests one level too deep.
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"cut short", "{\"APP_INSTALL_UUID\": \"0A"},
      {"not an object", "[1, 2]"},
      {"a number value", "{\"a\": 1}"},
      {"a nested dictionary", "{\"a\": {\"b\": {\"c\": \"d\"}}}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hostkit::UserDefaults::Standard();
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the reload. It makes no folders, so Library/Preferences must exist by now.
    std::ofstream(File(), std::ios::binary) << c.text;
    hostkit::UserDefaults& next = Reloaded();
    EXPECT_FALSE(next.String("APP_INSTALL_UUID"));
    EXPECT_EQ(zvtest::ReadFile(File() + ".damaged"), c.text);
    next.SetString("k", "v");
    EXPECT_EQ(Reloaded().String("k").value_or(""), "v");
    // Removes the file just saved, so the next case starts without it; the .damaged copy stays and
    // must be replaced by the next one.
    std::remove(File().c_str());
  }
}

}  // namespace
