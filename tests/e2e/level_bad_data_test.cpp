// The real game on game data whose numbers no level can use: a scenery
// text larger than any texture, speeds that are not numbers or below 0, an
// action time past what a level holds, chances and points past what their
// arithmetic holds, a break count and a script count below 0, factors of
// 1e30, numbers that are not whole. Each value is said and replaced as it
// is read; the first level is built, the heroine walks to the script the
// player touches and stands on the floor with it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "e2e/game_probe_run.h"
#include "e2e/game_screen_run.h"

// A namespace of its own: the test programs compile in unity batches.
namespace level_bad_data {

using namespace e2e;

// A strip along the left edge prints where the heroine stands ("heroine
// <x>,<y>", her centre in screen points).
const std::string kHeroineProbe = LevelProbeStrip("btnHeroineProbe", R"(
      for _, thing in ipairs(game_probe.floor() or {}) do
        if thing.what == 'heroine' then print('heroine ' .. thing.x .. ',' .. thing.y) end
      end
)");

// The first script of the sample's first location, in screen points.
constexpr int kScriptX = 366, kScriptY = 90;

void Replace(const std::string& path, const std::string& from, const std::string& to) {
  std::string text = zvtest::ReadFile(path);
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  zvtest::WriteFile(path, text);
}

TEST(LevelBadData, ValuesNoLevelCanUseAreSaidAndTheFirstLevelIsPlayed) {
  const struct {
    const char* name;
    std::function<void(const std::string& assets)> damage;
    std::vector<std::string> lines;
  } cases[] = {
      {"a scenery text larger than any texture",
       [](const std::string& assets) {
         Replace(assets + "/locations/location1.xml", "w=\"60\" h=\"32\"", "w=\"100000\" h=\"2147483647\"");
       },
       {"Warning: game data locations/location1.xml: scenery text \"text_slate\" \"w\" of ",
        "Warning: game data locations/location1.xml: scenery text \"text_slate\" \"h\" of "}},
      {"speeds that are no number or below 0, an action time past a level",
       [](const std::string& assets) {
         Replace(assets + "/config.xml", "<speed level1=\"0.25\" level2=\"0.3\" level3=\"0.35\" level4=\"0.4\"/>",
                 "<speed level1=\"nan\" level2=\"nan\" level3=\"nan\" level4=\"nan\"/>");
         Replace(assets + "/config.xml", "<speed value=\"0.5\"/>", "<speed value=\"-5\"/>");
         Replace(assets + "/config.xml", "<pickupscript value=\"300\"/>", "<pickupscript value=\"2147483647\"/>");
       },
       {"Warning: game data config.xml: \"dorov\" \"speed\" \"level1\" is \"nan\", not within 0.01 to 800; read "
        "as 0.3",
        "Warning: game data config.xml: \"hungryman\" \"speed\" \"value\" is \"-5\"",
        "Warning: game data config.xml: \"dorov\" \"pickupscript\" \"value\" is \"2147483647\", not within 0 to "
        "60000; read as 300"}},
      {"chances, points, counts and factors past their fields, numbers that are not whole",
       [](const std::string& assets) {
         const std::string config = assets + "/config.xml", location = assets + "/locations/location1.xml";
         Replace(config, "<chance_food value=\"20\"/>", "<chance_food value=\"2147483647\"/>");
         Replace(config, "<patience value=\"45000\"/>", "<patience value=\"3e4\"/>");
         Replace(config, "name=\"scene\" score=\"200\"", "name=\"scene\" score=\"2147483647\"");
         Replace(config, "<cost level1=\"0\" level2=\"400\"", "<cost level1=\"0\" level2=\"99999999999\"");
         Replace(location, "<scripts count=\"2\" color1=\"0\" color2=\"1\"/>\n      <food chance=\"10\"/>",
                 "<scripts count=\"-5\" color1=\"0\" color2=\"1\"/>\n      <food chance=\"2147483647\"/>"
                 "<break makeup=\"-2147483648\" hair=\"-1\"/>");
         Replace(location, "break=\"furniture_actor_chair_1_break\" patiencefactor=\"1.0\"",
                 "break=\"furniture_actor_chair_1_break\" patiencefactor=\"1e30\"");
         Replace(location, "actorspatience=\"1.5\"", "actorspatience=\"1e30\"");
       },
       {"Warning: game data config.xml: \"actor\" \"chance_food\" \"value\" is \"2147483647\", not within 0 to "
        "100; read as 100",
        "Warning: game data config.xml: \"actor\" \"patience\" \"value\" is \"3e4\", not a whole number; read as "
        "30000",
        "Warning: game data config.xml: \"scoreevents\" \"event\" \"score\" is \"2147483647\", not within -100000 "
        "to 100000; read as 100000",
        "Warning: game data config.xml: \"dorov\" \"cost\" \"level2\" is \"99999999999\", not within 0 to "
        "2147483647; read as 2147483647",
        "Warning: game data locations/location1.xml: level 0: \"scripts\" \"count\" of -5 is below 0; read as 2, "
        "the script colours the element gives",
        "Warning: game data locations/location1.xml: \"level\" \"food\" \"chance\" is \"2147483647\", not within "
        "0 to 100; read as 100",
        "Warning: game data locations/location1.xml: \"level\" \"break\" \"makeup\" is \"-2147483648\", not "
        "within 0 to 2147483647; read as 0",
        "Warning: game data locations/location1.xml: \"furnitureupgrades\" \"upgrade\" \"patiencefactor\" is "
        "\"1e30\", not within 0 to 10; read as 1",
        "Warning: game data locations/location1.xml: \"level\" \"climaxscene\" \"actorspatience\" is \"1e30\", "
        "not within 0 to 10; read as 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun run;
    PreloadGameProbe(run);
    run.env["HOSTKIT_VIRTUAL_CLOCK"] = "100";
    run.AfterMain(kHeroineProbe);
    c.damage(run.bundle + "/assets");
    const int ok = kSummaryOpens + 600, skip = ok + 700, walk = skip + 3000;
    run.Input(IntoTheFirstLevelAsANewPlayer() + Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY) + Tap(skip, kLevelSkipX, kLevelSkipY) +
              Tap(walk - 1000, 4, 125) + Tap(walk, kScriptX, kScriptY) + Tap(walk + 5000, 4, 125));
    const RunResult result = run.StartGame((walk + 5200) / 100 + 10);
    EXPECT_EQ(result.status, 0) << result.output;
    if (result.status != 0) continue;
    for (const std::string& line : c.lines) EXPECT_EQ(result.Lines(line).size(), 1u) << line << "\n" << result.output;
    const std::vector<std::string> probed = result.Lines("heroine ");
    EXPECT_EQ(probed.size(), 2u) << result.output;
    if (probed.size() != 2u) continue;
    int x[2] = {0, 0}, y[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
      ASSERT_EQ(std::sscanf(probed[i].c_str(), "heroine %d,%d", &x[i], &y[i]), 2) << probed[i];
      // On the floor, within the screen's 480 x 360 points.
      EXPECT_TRUE(x[i] >= 0 && x[i] <= 480 && y[i] >= 0 && y[i] <= 360) << probed[i];
    }
    // She walked to the script.
    EXPECT_TRUE(x[1] != x[0] || y[1] != y[0]) << result.output;
    EXPECT_LT(std::abs(x[1] - kScriptX) + std::abs(y[1] - kScriptY), 80) << probed[1];
  }
}

}  // namespace level_bad_data
