/*
 * Checks how a bundle reads its Info.plist and how the user's language is picked from it. The
 * bundle tests put a file, a damaged file or none into a temporary directory and construct a
 * Bundle on it while stderr is captured, because the diagnostic is written during construction.
 * The language tests work on the process's locale variables, which their fixture clears first and
 * restores afterwards. The last test joins the two, matching the languages of the environment
 * against the localizations listed in the file.
 */
#include "hostkit/bundle.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "hostkit/language.h"
#include "hostkit/property_list.h"
#include "support/test_paths.h"

namespace {

using hostkit::Bundle;
using hostkit::Language;
using hostkit::PropertyList;

// Shared by the bundle and language tests. The integer among the localizations is there to be
// dropped, and the &amp; to be decoded.
const char kInfo[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist>
<plist version="1.0">
<dict>
  <key>CFBundleName</key><string>Spindrell</string>
  <key>CFBundleDisplayName</key><string>Spindrell &amp; Co</string>
  <key>CFBundleVersion</key><string>1.2.3</string>
  <key>CFBundleLocalizations</key>
  <array><string>en</string><string>de</string><integer>7</integer><string>fr</string></array>
  <key>UIInterfaceOrientation</key><string>UIInterfaceOrientationLandscapeRight</string>
  <key>UIStatusBarHidden</key><true/>
  <key>Nested</key><dict><key>Depth</key><real>2.5</real></dict>
</dict>
</plist>
)";

// Capture has to come before the Bundle is constructed and Diagnostics once after it, as gtest
// allows only one stderr capture at a time.
class BundleTest : public ::testing::Test {
 protected:
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before a
  // Bundle reads it.
  void Write(const std::string& text) { std::ofstream(dir.file("Info.plist")) << text; }
  static void Capture() { ::testing::internal::CaptureStderr(); }
  static std::string Diagnostics() { return ::testing::internal::GetCapturedStderr(); }
  zvtest::TempDir dir;
};

TEST_F(BundleTest, ReadsTheInfoPlist) {
  Write(kInfo);
  Capture();
  Bundle bundle(dir.path());
  EXPECT_EQ(Diagnostics(), "");
  EXPECT_EQ(bundle.Name(), "Spindrell");
  EXPECT_EQ(bundle.ProductName(), "Spindrell & Co");
  EXPECT_EQ(bundle.Version(), "1.2.3");
  EXPECT_EQ(bundle.Localizations(), (std::vector<std::string>{"en", "de", "fr"}));
  EXPECT_EQ(bundle.InterfaceOrientation(), "UIInterfaceOrientationLandscapeRight");
  EXPECT_EQ(bundle.Info().Find("UIStatusBarHidden")->Text(), "true");
  const PropertyList* nested = bundle.Info().Find("Nested");
  // An assertion that ends the test, since the pointer is followed in the next line.
  ASSERT_TRUE(nested);
  EXPECT_EQ(nested->Find("Depth")->GetType(), PropertyList::Type::kReal);
  EXPECT_EQ(bundle.PathForResource("Info.plist"), dir.file("Info.plist"));
  // A resource that does not exist gives an empty path, not the path where it would have been.
  EXPECT_EQ(bundle.PathForResource("Default.png"), "");
}

// Whatever is wrong with the Info.plist, the bundle answers with its defaults
// after one diagnostic line.
TEST_F(BundleTest, DamagedOrMissingInfoPlistGivesDefaultsAndOneDiagnostic) {
  const char* damaged[] = {
      nullptr,  // no file
      "",
      "<plist><dict><key>CFBundleName</key><string>Cut",
      "<notplist><dict/></notplist>",
      "<plist><dict><key>CFBundleName</key></dict></plist>",
      "<plist><dict><string>value without key</string></dict></plist>",
      "<plist><array><string>a</string></array></plist>",
      "<plist><dict/><dict/></plist>",
      "<plist><dict><key>K</key><blob/></dict></plist>",
      "<plist><dict><key>K</key><string><b/></string></dict></plist>",
      "<plist><dict><key>K</key><string>\xDD",  // UTF-8 cut short at the end
      "<plist><dict><key>K</key><string>\xC0\xAF</string></dict></plist>",  // overlong
  };
  for (const char* text : damaged) {
    // All cases share one directory; without this the missing-file case would find the file of an
    // earlier run of the loop.
    std::filesystem::remove(dir.file("Info.plist"));
    if (text) Write(text);
    Capture();
    Bundle bundle(dir.path());
    std::string lines = Diagnostics();
    SCOPED_TRACE(text ? text : "(missing)");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(lines.rfind("Warning: ", 0), 0u) << lines;
    // With no usable CFBundleName the name is the last component of the bundle's directory.
    EXPECT_EQ(bundle.Name(), std::filesystem::path(dir.path()).filename().string());
    EXPECT_EQ(bundle.Version(), "1.0");
    EXPECT_EQ(bundle.Localizations(), std::vector<std::string>{"en"});
    EXPECT_EQ(bundle.InterfaceOrientation(), "");
  }
}

// A FIFO would hang the start-up and a device would be read until memory runs
// out: only a regular file of bounded size is read.
TEST_F(BundleTest, InfoPlistThatIsNoRegularFileOrTooLargeIsRefusedAtOnce) {
  const struct {
    const char* name;
    // Returns void because ASSERT_EQ inside it needs that; a failure there leaves only the lambda,
    // and the case goes on.
    std::function<void(const std::string& path)> make;
    const char* reason;
  } cases[] = {
      {"FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, "not a regular file"},
      {"device", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
       "not a regular file"},
      {"over 16 MiB",
       [](const std::string& path) {
         std::ofstream(path) << "<plist>";
         // Grows the 7 bytes to 16777217, one more than 16 MiB, without writing them out.
         std::filesystem::resize_file(path, (16u << 20) + 1);
       },
       "larger than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the link itself and not the device it points to. The next maker needs the name free,
    // as mkfifo and create_symlink both fail on an existing one.
    std::filesystem::remove(dir.file("Info.plist"));
    c.make(dir.file("Info.plist"));
    Capture();
    Bundle bundle(dir.path());
    const std::string lines = Diagnostics();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
    EXPECT_NE(lines.find(c.reason), std::string::npos) << lines;
    EXPECT_EQ(bundle.Version(), "1.0");
  }
}

TEST_F(BundleTest, DeepNestingIsRefusedNotRecursedInto) {
  std::string deep = "<plist>";
  // None of the arrays is closed, so the text is also cut short; the error must still name the
  // nesting, which shows that parsing stopped at the depth limit. One call per level could use up
  // the stack.
  for (int i = 0; i < 100000; ++i) deep += "<array>";
  PropertyList list;
  std::string error;
  EXPECT_FALSE(PropertyList::Parse(deep, &list, &error));
  EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
  // A failed parse leaves the caller's list empty, with no half-built tree.
  EXPECT_EQ(list.GetType(), PropertyList::Type::kNone);
}

// The code is the part before the first "_", "-", "." or "@", in lower case. "C" and "POSIX" name
// no language and give an empty code, as does a part with a digit such as "x1".
TEST(LanguageTest, CodesFromLocaleNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"de_DE.UTF-8", "de"}, {"en_US", "en"}, {"pt_BR.UTF-8@euro", "pt"}, {"FR", "fr"},
      {"C", ""},             {"POSIX", ""},   {"C.UTF-8", ""},             {"", ""},
      {"x1_YZ", ""},         {"zh-Hans", "zh"}};
  for (const auto& [locale, code] : cases) EXPECT_EQ(Language::CodeOf(locale), code) << locale;
}

class PreferredLanguage : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : kVars) {
      // The value is copied into a string before unsetenv, after which the pointer from getenv may
      // no longer be valid.
      const char* old = std::getenv(v);
      saved.emplace_back(v, old ? old : "");
      unsetenv(v);
    }
  }
  void TearDown() override {
    for (auto& [name, value] : saved) {
      // An unset variable was saved as an empty string, so empty means unset again here.
      if (value.empty()) {
        unsetenv(name.c_str());
      } else {
        setenv(name.c_str(), value.c_str(), 1);
      }
    }
  }
  static constexpr const char* kVars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::pair<std::string, std::string>> saved;
};

TEST_F(PreferredLanguage, FollowsTheLocaleEnvironmentAndTheBundlesLocalisations) {
  EXPECT_EQ(Language::Preferred(), std::vector<std::string>{"en"});
  setenv("LANG", "C.UTF-8", 1);
  // "C.UTF-8" yields no code, so the answer is the same as with nothing set.
  EXPECT_EQ(Language::Preferred(), std::vector<std::string>{"en"});
  setenv("LANG", "fr_FR.UTF-8", 1);
  setenv("LC_ALL", "de_AT.UTF-8", 1);
  setenv("LANGUAGE", "it:de_DE", 1);
  // The variables add up instead of the first one hiding the rest: LANGUAGE gives "it" and "de",
  // the "de" of LC_ALL is already there, and LANG still adds "fr".
  EXPECT_EQ(Language::Preferred(), (std::vector<std::string>{"it", "de", "fr"}));

  zvtest::TempDir dir;
  std::ofstream(dir.file("Info.plist")) << kInfo;
  Bundle bundle(dir.path());
  EXPECT_EQ(bundle.PreferredLocalization(), "de");  // no "it" in the bundle
  // The same bundle answers differently now, so the environment is read at each call and not when
  // the bundle is made.
  setenv("LANGUAGE", "ja", 1);
  unsetenv("LC_ALL");
  unsetenv("LANG");
  EXPECT_EQ(bundle.PreferredLocalization(), "en");  // the development region
}

}  // namespace
