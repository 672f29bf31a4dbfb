// The small device services: settings from the environment, identifiers and
// the browser.
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <set>

#include "hostkit/browser.h"
#include "hostkit/device.h"
#include "hostkit/settings.h"
#include "hostkit/uuid.h"

namespace {

using hostkit::Settings;

TEST(SettingsTest, ReadsTheEnvironmentAndKeepsDefaultsForMalformedValues) {
  const std::pair<const char*, const char*> env[] = {
      {"HOSTKIT_SCREEN", "1024x768@1"}, {"HOSTKIT_FRAME_LIMIT", "12"},
      {"HOSTKIT_VIRTUAL_CLOCK", "20"},  {"HOSTKIT_VSYNC", "0"},
      {"HOSTKIT_MAX_TEXTURE_SIZE", "1024"},
  };
  for (auto& [name, value] : env) setenv(name, value, 1);
  Settings::Load();
  // The reference is bound once and read again after the later loads, so Load has to refill this
  // same object.
  const Settings& s = Settings::Current();
  EXPECT_EQ(s.screenWidth, 1024);
  EXPECT_EQ(s.screenHeight, 768);
  EXPECT_EQ(s.screenScale, 1);
  EXPECT_EQ(s.frameLimit, 12u);
  EXPECT_EQ(s.virtualClockStepMs, 20u);
  EXPECT_FALSE(s.vsync);
  EXPECT_EQ(s.maxTextureSize, 1024);

  // Each value is malformed in its own way: a size with no height, a negative count, a number with
  // a unit, a word that is no switch, and a number past 64 bits.
  const std::pair<const char*, const char*> bad[] = {
      {"HOSTKIT_SCREEN", "1024x"},      {"HOSTKIT_FRAME_LIMIT", "-1"},
      {"HOSTKIT_VIRTUAL_CLOCK", "16ms"}, {"HOSTKIT_VSYNC", "maybe"},
      {"HOSTKIT_MAX_TEXTURE_SIZE", "99999999999999999999"},
  };
  for (auto& [name, value] : bad) setenv(name, value, 1);
  ::testing::internal::CaptureStderr();
  Settings::Load();
  std::string lines = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 5) << lines;
  // Loaded again from the same environment (the program's early set-up and
  // the application both load), nothing is said twice.
  ::testing::internal::CaptureStderr();
  Settings::Load();
  lines = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(lines, "");
  Settings defaults;
  EXPECT_EQ(s.screenWidth, defaults.screenWidth);
  EXPECT_EQ(s.screenScale, defaults.screenScale);
  EXPECT_EQ(s.frameLimit, 0u);
  EXPECT_EQ(s.virtualClockStepMs, 0u);
  EXPECT_TRUE(s.vsync);
  EXPECT_EQ(s.maxTextureSize, defaults.maxTextureSize);
  // Both lists name the same five variables, so clearing those in env also removes the bad values.
  // The load that follows keeps them from reaching later tests in this process.
  for (auto& [name, value] : env) unsetenv(name);
  Settings::Load();
}

TEST(SettingsTest, TheMachineNameIsTheSettingOrThisMachinesOwn) {
  setenv("HOSTKIT_DEVICE_MACHINE", "iPhone3,1", 1);
  Settings::Load();
  EXPECT_EQ(hostkit::Device::Machine(), "iPhone3,1");
  // The variable has to go before the second load, or the earlier name would be read again.
  unsetenv("HOSTKIT_DEVICE_MACHINE");
  Settings::Load();
  utsname names;
  ASSERT_EQ(uname(&names), 0);
  EXPECT_EQ(hostkit::Device::Machine(), names.machine);
}

TEST(UuidTest, RandomVersion4IdentifiersInTheUsualForm) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    hostkit::Uuid id = hostkit::Uuid::Generate();
    std::string text = id.ToString();
    ASSERT_EQ(text.size(), 36u);
    EXPECT_EQ(text[8], '-');
    EXPECT_EQ(text[14], '4');
    // In the 8-4-4-4-12 layout index 19 opens the fourth group. Its top two bits are 10, which
    // leaves 8, 9, A or B; lower-case letters would fail here.
    EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos) << text;
    seen.insert(text);
    // The first byte is the highest of its word: 0x12345678 goes with a first byte of 0x12.
    EXPECT_EQ(id.Words()[0] >> 24, id.Bytes()[0]);
  }
  EXPECT_EQ(seen.size(), 100u);
}

TEST(BrowserTest, RecordsAbsoluteLinksAndRefusesOtherText) {
  // The list of opened links outlives a test, so it is emptied for the exact comparison at the
  // end.
  hostkit::Browser::ClearOpened();
  // A scheme must begin with a letter and have something after its colon, with no space or line
  // break. Slashes are not required, as the mailto case shows.
  const std::pair<const char*, bool> cases[] = {
      {"http://example.org/a?b=c", true}, {"mailto:someone@example.org", true},
      {"itms-apps://app/123", true},      {"", false},
      {"example.org", false},             {"http:", false},
      {"://x", false},                    {"1http://x", false},
      {"http://a b", false},              {"http://a\nb", false},
      {"-oProxyCommand:x", false},
  };
  std::vector<std::string> accepted;
  for (auto& [url, ok] : cases) {
    EXPECT_EQ(hostkit::Browser::Open(url), ok) << url;
    if (ok) accepted.push_back(url);
  }
  EXPECT_EQ(hostkit::Browser::Opened(), accepted);
}

}  // namespace
