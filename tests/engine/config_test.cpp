/*
 * Checks the stored settings and the millisecond clock of the platform layer. Settings live in one
 * map for the whole program and are not cleared here, so the tests use keys of their own. The
 * clock reads from an installed function until a null source brings back the real one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "apple/platform_time.h"
#include "zv/platform.h"
#include "zv/platform_data.h"

using QL51::TPlatform;
using QL51::str;

namespace {

std::string ConfigValue(const char* key, const char* def) {
  return TPlatform::GetConfig(key, def).get_utf8();
}

}  // namespace

TEST(Config, StoredValuesWinOverDefaultsEvenWhenEmpty) {
  EXPECT_EQ(ConfigValue("test.absent", "fallback"), "fallback");
  TPlatform::SetConfig("test.empty", "");
  EXPECT_EQ(ConfigValue("test.empty", "fallback"), "");
  TPlatform::SetConfig("test.key", "one");
  TPlatform::SetConfig("test.key", "two");
  EXPECT_EQ(ConfigValue("test.key", ""), "two");
  // Keys are case-sensitive, so this one counts as absent and yields its default.
  EXPECT_EQ(ConfigValue("TEST.KEY", "other case"), "other case");
  // Setting a key twice replaces its value instead of adding an entry.
  EXPECT_EQ(QL51::TConfig::mConfigMap.count("test.key"), 1u);
}

TEST(Config, IsEnabledReadsANonZeroInteger) {
  const struct {
    const char* value;  // null: the key is absent
    bool enabled;
  } cases[] = {
      {"0", false}, {"no", false}, {"", false}, {nullptr, false},
      {"1", true},  {"2", true},   {"-1", true},
  };
  int n = 0;
  for (const auto& c : cases) {
    // A new key for each row keeps the null row truly absent.
    const str key = ("test.flag" + std::to_string(n++)).c_str();
    if (c.value) TPlatform::SetConfig(key, c.value);
    EXPECT_EQ(TPlatform::IsEnabled(key), c.enabled) << (c.value ? c.value : "(absent)");
  }
}

namespace {
unsigned sConfigNow = 0;
unsigned FakeConfigNow() { return sConfigNow; }
}  // namespace

TEST(PlatformTime, FollowsTheInstalledSourceAndFallsBackToTheRealClock) {
  sConfigNow = 123456;
  QL51::zvSetMsSinceStartSource(&FakeConfigNow);
  EXPECT_EQ(TPlatform::GetTime(), 123456u);
  EXPECT_EQ(QL51::TPlatformData::GetMsSinceStart(), 123456u);
  sConfigNow = 0xFFFFFFFFu;
  EXPECT_EQ(TPlatform::GetTime(), 0xFFFFFFFFu);
  QL51::zvSetMsSinceStartSource(nullptr);

  const unsigned before = TPlatform::GetTime();
  const auto start = std::chrono::steady_clock::now();
  TPlatform::Sleep(30);
  const auto slept = std::chrono::steady_clock::now() - start;
  EXPECT_GE(slept, std::chrono::milliseconds(30));
  const unsigned after = TPlatform::GetTime();
  // Readings are whole milliseconds and need not tick with steady_clock, so one is allowed for.
  EXPECT_GE(after - before, 29u);
  EXPECT_LT(after - before, 5000u);
}
