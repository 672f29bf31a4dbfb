/*
 * Checks the platform layer from its pure helpers up to a running platform object: random floats,
 * command line and URL parsing, the cheat code, computer ids and GUIDs, and start-up from data
 * folders. Several tests work through the static configuration, writing keys with SetConfig and
 * reading them back through Config, so what a test stores can reach the tests after it. The last
 * test sets the global command line before it builds the engine services, because start-up reads
 * it, and looks at the configuration once more after their scope has ended.
 */
#include "zv/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "core/platform/cheat_code.h"
#include "hostkit/hardware_fingerprint.h"
#include "support/engine_services.h"
#include "zv/display.h"
#include "zv/game_routines.h"
#include "zv/guid.h"
#include "zv/string_table.h"

using QL51::str;
using QL51::TPlatform;

namespace {

// The fallback text marks a missing key; the last test relies on it to see that the configuration
// was emptied.
std::string Config(const char* key) { return TPlatform::GetConfig(key, "<absent>").get_utf8(); }

TEST(Platform, RandFloatNeverReachesOne) {
  EXPECT_EQ(TPlatform::RandFloatFromWord(0), 0.0f);
  EXPECT_LT(TPlatform::RandFloatFromWord(0xFFFFFFFFu), 1.0f);
  // The largest float below one, 1 - 2^-24. A plain division would fail here: 0xFFFFFFFF rounds to
  // 2^32 as a float, and 2^32 / 2^32 is exactly 1.
  EXPECT_EQ(TPlatform::RandFloatFromWord(0xFFFFFFFFu), 0.99999994f);
  EXPECT_EQ(TPlatform::RandFloatFromWord(0x80000000u), 0.5f);
}

TEST(Platform, DownloadUrlRunsToTheNextBlank) {
  // The value may itself hold '=' and '?'; the blank before --x ends it. Without a blank it runs
  // to the end of the line, and a blank right after "-url=" leaves it empty.
  EXPECT_EQ(TPlatform::ParseDownloadUrl("game -url=http://a/b?c=1 --x"), str("http://a/b?c=1"));
  EXPECT_EQ(TPlatform::ParseDownloadUrl("game --x -url=http://a/b"), str("http://a/b"));
  EXPECT_EQ(TPlatform::ParseDownloadUrl("game -url= x"), str(""));
  EXPECT_EQ(TPlatform::ParseDownloadUrl("game --url"), str(""));
}

TEST(Platform, CommandLineJoinsArgumentsAndTakesTheCheatCode) {
  EXPECT_EQ(QL51::zvBuildCommandLine(0, nullptr), str(""));
  char a0[] = "game";
  char a1[] = "--cheat=ABCD";
  char a2[] = "x y";
  char* one[] = {a0};
  EXPECT_EQ(QL51::zvBuildCommandLine(1, one), str("game"));
  char* three[] = {a0, a1, a2};
  // Arguments are joined by one blank without quotes, so "x y" can no longer be told from two
  // arguments. The same call stores the text after --cheat= under "cheatcode".
  EXPECT_EQ(QL51::zvBuildCommandLine(3, three), str("game --cheat=ABCD x y"));
  EXPECT_EQ(Config("cheatcode"), "ABCD");
  // The configuration is static and outlives this test, so the code is cleared for those that
  // follow.
  TPlatform::SetConfig("cheatcode", "");
}

TEST(Platform, CheatModeNeedsThisDevicesCodeForTheApplicationKey) {
  TPlatform::SetConfig("encryptionkey", "Qm7tVx2Lp9Rk");
  TPlatform::SetConfig("computerid", "ABCDEFGHIJKLMNOP");
  // The code is made from both the key and the device id; changing either one below must turn the
  // cheats off again.
  const str code = QL51::zvDeveloperCheatCode("Qm7tVx2Lp9Rk", "ABCDEFGHIJKLMNOP");
  ASSERT_EQ(code.bytes(), 16);

  TPlatform::SetConfig("cheatcode", code);
  EXPECT_EQ(Config("cheatmode"), "1");
  std::string upper = code.get_utf8();
  // The cast matters: std::toupper is undefined for a negative char. The upper-case code must pass
  // as well, so letter case does not count.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  TPlatform::SetConfig("cheatcode", upper.c_str());
  EXPECT_EQ(Config("cheatmode"), "1");
  // Another device, another key, or no key: no cheats.
  TPlatform::SetConfig("computerid", "ABCDEFGHIJKLMNOQ");
  // No test line sets "cheatmode" itself. It follows the other keys: one changed letter in the id,
  // P to Q, turns it to 0, and putting the letter back restores 1.
  EXPECT_EQ(Config("cheatmode"), "0");
  TPlatform::SetConfig("computerid", "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(Config("cheatmode"), "1");
  TPlatform::SetConfig("encryptionkey", "");
  EXPECT_EQ(Config("cheatmode"), "0");
  TPlatform::SetConfig("encryptionkey", "Qm7tVx2Lp9Rk");
  // Sixteen characters, the length of a real code, so it is refused for its content and not for
  // its size.
  TPlatform::SetConfig("cheatcode", "0123456789abcdef");
  EXPECT_EQ(Config("cheatmode"), "0");
  TPlatform::SetConfig("cheatcode", "");
}

TEST(ComputerId, DiffersBetweenInstallations) {
  zvtest::TempDir a;
  zvtest::TempDir b;
  const uint64_t fa = hostkit::HardwareFingerprint::ForRoot(a.path());
  const uint64_t fb = hostkit::HardwareFingerprint::ForRoot(b.path());
  // Fatal when equal, since the two ids compared below could not differ either.
  ASSERT_NE(fa, fb);
  const str idA = QL51::zvComputerIdFromFingerprint(fa);
  EXPECT_NE(idA, QL51::zvComputerIdFromFingerprint(fb));
  EXPECT_EQ(idA, QL51::zvComputerIdFromFingerprint(fa));
  ASSERT_EQ(idA.bytes(), 16);
  for (int i = 0; i < 16; ++i) {
    const int c = static_cast<unsigned char>(idA.get_utf8()[i]);
    if (i % 2 == 0) {
      EXPECT_TRUE(c >= 64 && c <= 95) << i;
    } else {
      EXPECT_TRUE(c >= 66 && c <= 80) << i;
    }
  }
  // Without a fingerprint every device would share one id.
  EXPECT_EQ(QL51::zvComputerIdFromFingerprint(0), str("@B@C@D@E@F@G@H@I"));
}

TEST(ComputerId, GuidsCarryTheInstallationsFingerprint) {
  zvtest::TempDir home;
  // The home folder must be set before the first GUID is made, as the fingerprint expected below
  // is that of this folder. The settings are global and are put back at the end.
  hostkit::Settings::Current().home = home.path();
  const uint64_t fingerprint = hostkit::HardwareFingerprint::ForRoot(home.path());
  long first[4];
  long second[4];
  QL51::zvGenerateGUID(first);
  QL51::zvGenerateGUID(second);
  // The mask keeps the low 32 bits, as a long may be 64 bits wide and carry a sign extension. Word
  // 0 holds the lower half of the fingerprint, word 1 the upper half.
  EXPECT_EQ(static_cast<uint64_t>(first[0]) & 0xFFFFFFFFu, fingerprint & 0xFFFFFFFFu);
  EXPECT_EQ(static_cast<uint64_t>(first[1]) & 0xFFFFFFFFu, fingerprint >> 32);
  EXPECT_EQ(first[1], second[1]);
  EXPECT_EQ(QL51::zvGetComputerId(), QL51::zvComputerIdFromFingerprint(fingerprint));
  hostkit::Settings::Current() = hostkit::Settings();
}

// Records what reaches the display.
class RecordingDisplay : public TDisplay {
 public:
  // Replaces the current display, deleting the one before; deleting null does nothing. The caller
  // gets a borrowed pointer, and the test ends the display through TDisplay::DestroyInstance.
  static RecordingDisplay* Install() {
    delete msInstance;
    RecordingDisplay* display = new RecordingDisplay();
    msInstance = display;
    return display;
  }
  bool SetDisplayMode(const TPlatform::TDisplayMode&) override { return false; }
  TPlatform::TDisplayMode GetDisplayMode() override { return TPlatform::INVALID_DISPLAY_MODE; }
  bool IsWindowedOK() override { return false; }
  void SetWindowTitle(const str& title) override { titles.push_back(title.get_utf8()); }
  void BringDisplayToFront() override {}
  void SetCursor(boost::shared_ptr<QL51::TTexture>, const QL51::TPoint&) override { ++cursors; }
  void ShowMouseCursor(bool) override {}
  bool IsShowingMouseCursor() override { return false; }
  void SetMousePosition(const QL51::TPoint&) override {}
  void PushRenderView(TRenderView&) override {}
  TRenderView PopRenderView() override { return TRenderView{nullptr}; }
  void Redraw() override {}
  // A new empty list on each call; this class keeps no pointer to it.
  TDisplayModeList* GetDisplayModes() override { return new TDisplayModeList(); }

  std::vector<std::string> titles;
  int cursors = 0;
};

TEST(PlatformObject, StartsUpFromTheCommandLineAndTheDataFolders) {
  gGameRoutines.mCommandLine = "spindrell -url=http://x/y --stringtest";
  {
    // The callback fills the home and bundle folders with the string files that start-up is to
    // find.
    zvtest::EngineServices services(
        zvtest::EngineServices::kPlatformOnly, [](const std::string& home, const std::string& bundle) {
          std::filesystem::create_directories(home + "/Documents");
          const char* sheet = "<Workbook><Row><Cell><Data>%s</Data></Cell><Cell><Data>%s</Data></Cell></Row></Workbook>";
          // Large enough: the longest sheet written here, with "lblUser" and its text, takes 111
          // characters.
          char text[256];
          std::snprintf(text, sizeof text, sheet, "lblUser", "from the user folder");
          std::ofstream(home + "/Documents/strings_user.xml") << text;
          std::snprintf(text, sizeof text, sheet, "lblNot", "not a string file");
          std::ofstream(home + "/Documents/other.xml") << text;
          std::filesystem::create_directories(bundle + "/assets");
          std::snprintf(text, sizeof text, sheet, "lblEngine", "engine");
          std::ofstream(bundle + "/assets/strings.xml") << text;
        });
    EXPECT_EQ(Config("downloadurl"), "http://x/y");
    EXPECT_EQ(Config("stringtest"), "1");
    // 512 MiB; the next value is 52 MiB.
    EXPECT_EQ(Config("memorymax"), "536870912");
    EXPECT_EQ(Config("virtualvram"), "54525952");
    EXPECT_EQ(str(Config("computerid").c_str()), QL51::zvGetComputerId());
    EXPECT_EQ(Config("version"), "1.0");

    QL51::TStringTable* table = TPlatform::GetInstance()->GetStringTable();
    EXPECT_TRUE(table->HasString("lblEngine"));
    EXPECT_TRUE(table->HasString("lblUser"));
    // other.xml lies in the same folder and has the same form as strings_user.xml, so it is the
    // file name that keeps it out.
    EXPECT_FALSE(table->HasString("lblNot"));

    TPlatform* platform = TPlatform::GetInstance();
    EXPECT_FALSE(platform->StringToClipboard("x"));
    EXPECT_EQ(platform->StringFromClipboard(), str(""));
    for (int i = 0; i < 1000; ++i) {
      const float f = platform->RandFloat();
      // Fatal, so that a bad generator gives one failure and not a thousand.
      ASSERT_TRUE(f >= 0.0f && f < 1.0f);
    }

    RecordingDisplay* display = RecordingDisplay::Install();
    TPlatform::SetConfig("windowtitle", "One");
    TPlatform::SetConfig("other", "x");
    TPlatform::SetConfig("windowtitle", "Two");
    // Titles arrive in the order they were set, and the key "other" between them causes no call.
    EXPECT_EQ(display->titles, (std::vector<std::string>{"One", "Two"}));
    // A null cursor texture never reaches the display.
    platform->SetCursor(boost::shared_ptr<QL51::TTexture>(), QL51::TPoint());
    EXPECT_EQ(display->cursors, 0);
    TDisplay::DestroyInstance();
  }
  // The platform object empties the configuration when it goes.
  EXPECT_EQ(Config("memorymax"), "<absent>");
  gGameRoutines.mCommandLine = "";
}

}  // namespace
