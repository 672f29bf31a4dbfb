// The climax scene before the season's last level on the real game,
// headless: after the store, two actors of the cast are dragged onto the
// two character slots, a gift is chosen, the scene is filmed, the choice is
// stored in the profile as "role1;role2;gift;set;" and the season's last
// level starts with its climax scene on the set: the season-finale banner
// slides in and the leads' costumes are kept. From the second studio on the
// row holds the nine actors, clear of the two who talk.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

#include "e2e/frame_search.h"
#include "e2e/game_probe_run.h"
#include "e2e/store_run.h"

namespace {

using namespace e2e;

// Screen points: the first two actors of the row, the two slots, the
// third gift of the row, a strip at the left edge of the level screen that
// prints what the finale shows.
constexpr int kActor1X = 168, kActor2X = 216, kActorsY = 161;
constexpr int kSlot1X = 190, kSlot2X = 305, kSlotY = 95;
constexpr int kRingX = 288, kGiftsY = 171;
constexpr int kFinaleProbeX = 4, kFinaleProbeY = 175;

// Appended to the level screen's script: the finale as the level starts,
// and again at each tap on the strip.
const char kFinaleReport[] = R"(
local function Finale(tag)
  local banner = game_probe.window('bmpGameSeasonFinale')
  local level = game_probe.level()
  print(tag .. ': banner=' .. (banner and banner.top or 'missing') ..
        ' level=' .. (level and level.location .. ',' .. level.index or 'none') ..
        ' slate=' .. (game_probe.window('txtGameSlateTop') or { text = 'missing' }).text)
end
print('climax: ' .. gsw_getCurrentUserString('SETTING_CLIMAX_SCENE_0_9', ''))
print('costumes: ' .. gsw_getCurrentUserString('SETTING_CLIMAX_SCENE_CONFIG_0_9', ''))
Finale('finale start')
MakeDialog {
  swtCustomButton { name = 'btnFinaleProbe', x = 0, y = 300, w = 16, h = 100,
                    command = function() Finale('finale') end },
}
)";

TEST(ClimaxFlow, TwoActorsAndAGiftAreFilmedSavedAndTheSeasonFinaleRunsOnTheLastLevel) {
  GameRun run;
  PreloadGameProbe(run);
  ClimaxSceneFirst(run);
  run.AfterMain(PlayerWith("gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 9)"));
  MapRuns(run, "gfn_createLevel(0, 9)");
  Append(run, "game.lua", kFinaleReport);
  // Dropped on slot 2 first, the first actor goes home: slot 1 is filled
  // first. The level's goal summary is closed, the banner then slides for
  // two seconds of the screen's time.
  const int t = 4000, ok = t + 7200;
  run.Input(Tap(1500, kPlayX, kPlayY) + Tap(3000, kStoreDoneX, kStoreDoneY) +
            Drag(t, kActor1X, kActorsY, kSlot2X, kSlotY) + Drag(t + 600, kActor1X, kActorsY, kSlot1X, kSlotY) +
            Drag(t + 1200, kActor2X, kActorsY, kSlot2X, kSlotY) + Tap(t + 2000, kRingX, kGiftsY) +
            Tap(ok, kGoalSummaryOkX, kGoalSummaryOkY) + Tap(ok + 1000, kFinaleProbeX, kFinaleProbeY) +
            Tap(ok + 2600, kFinaleProbeX, kFinaleProbeY));
  const RunResult result = PlayLoaded(run, FramesUntil(ok + 3000));
  ASSERT_EQ(result.status, 0) << result.output;
  const std::vector<Trace> traces = Traces(result);
  const int closed = TimeOf(traces, "popped ClimaxScene");
  ASSERT_GE(closed, 0) << result.output;
  // Filmed for three seconds after the gift, then the fade.
  EXPECT_GE(closed, t + 2000 + 3000) << result.output;
  EXPECT_GE(TimeOf(traces, "game 9"), closed) << result.output;
  // The lovers' roles 0 and 1, the ring (gift 2), the location's one set.
  EXPECT_EQ(LineOf(result, "climax: "), "climax: 0;1;2;0;") << result.output;
  EXPECT_NE(LineOf(result, "costumes: "), "costumes: ") << "a costume and a colour per lead\n" << result.output;
  // The climax scene is on the set as the level starts, its banner above
  // the screen; once the goal summary is closed it slides 50 game units (60
  // pixels) down and stays.
  EXPECT_EQ(LineOf(result, "finale start: "), "finale start: banner=-60 level=0,9 slate=1") << result.output;
  EXPECT_EQ(result.Lines("finale: "),
            std::vector<std::string>(2, "finale: banner=0 level=0,9 slate=1")) << result.output;
  KeepScreenshot(run, "climax_season_finale");
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  for (const std::string& line : result.Lines("Warning")) {
    EXPECT_EQ(line.find("climax"), std::string::npos) << line;
    EXPECT_EQ(line.find("seasonfinale"), std::string::npos) << line;
    EXPECT_EQ(line.find("gift"), std::string::npos) << line;
  }
}

// The last studio's last level, as a player at it meets its goal summary
// (its climax scene taken out of the run's copy, so that no climax screen
// comes first): the summary calls the level's climax the season finale, as
// the climax screen's title and the summary of the level before it do, and
// not by the end game's name ("Grand finale" is the trophy for finishing
// the end game).
TEST(ClimaxFlow, TheLastStudiosLastLevelCallsItsClimaxTheSeasonFinale) {
  GameRun run;
  run.DrawFrames();
  PreloadGameProbe(run);
  const std::string path = run.bundle + "/assets/locations/location5.xml";
  std::string location = zvtest::ReadFile(path);
  const size_t level = location.find("<name value=\"location5_level10\"/>");
  ASSERT_NE(level, std::string::npos);
  const size_t climax = location.find("<scene id=\"9999\"/>", level);
  ASSERT_NE(climax, std::string::npos);
  location.erase(climax, std::string("<scene id=\"9999\"/>").size());
  zvtest::WriteFile(path, location);
  run.AfterMain(PlayerWith("gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 4)\n"
                           "gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 9)\n"
                           "for role = 0, 8 do gsw_setCurrentUserInt('SETTING_ACTOR_ROL_' .. role, role) end"));
  MapRuns(run, "if not gMapSeen then gMapSeen = true gfn_createLevel(4, 9) end");
  Append(run, "goal_summary.lua",
         "local said = game_probe.window('lblGoalSummaryImageText')\n"
         "print('summary: ' .. game_probe.window('lblGoalSummaryTitle').text .. ': ' .. said.text .. ' ' .. "
         "tostring(said.whole))");
  run.Input(Tap(1500, kPlayX, kPlayY) + Tap(3000, kStoreDoneX, kStoreDoneY));
  const RunResult result = PlayLoaded(run, FramesUntil(5600));
  ASSERT_EQ(result.status, 0) << result.output;
  KeepScreenshot(run, "gala_level10_summary");
  EXPECT_EQ(result.Lines("summary: "),
            std::vector<std::string>{"summary: Gala studio, level 10: The last day of the season: five scenes and "
                                     "the season finale. true"})
      << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

// Colours of the sample art: the suit of Aunt Dodir (who gives the
// screen's lines, as the floor draws her), Dorov's dress, and the nine
// actors' own clothes, in which the screen dresses them.
constexpr unsigned kAuntDodirSuit = 0x7030A0, kDorovDress = 0xE36C0A;
constexpr unsigned kCastClothes[] = {0xC0504D, 0x4F81BD, 0x9BBB59, 0x8064A2, 0x4BACC6,
                                     0x1ABC9C, 0xD45FA8, 0x9C8A2E, 0x2E3F7A};
// Their own hair, in the same order (config.xml), as the floor tints it.
constexpr unsigned kCastHair[] = {0x784828, 0x28201C, 0x1E1410, 0x181010, 0xD8A040,
                                  0x281E19, 0xC08A3E, 0xA8A8A8, 0xF0D27A};

// Aunt Dodir's balloon: its panel's fill, and the dark ink of its words.
constexpr unsigned kBalloonPanel = 0xF0E2C0;
constexpr FrameBox kSpeakersBalloon = {150, 545, 485, 700}, kSpeakersWords = {165, 560, 470, 610};

// From the second studio on every role is open: the row holds all nine
// actors, each another, side by side across the screen, and Aunt Dodir
// and Dorov stand below it, clear of every one of them. Aunt Dodir's
// balloon shows its words from the first frame it shows at all (looked at
// every 50 ms as the screen comes).
TEST(ClimaxFlow, TheRowOfNineActorsStandsClearOfAuntDodirAndDorov) {
  GameRun run;
  run.DrawFrames();
  run.AfterMain(PlayerWith("gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 1)\n"
                           "gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 9)"));
  MapRuns(run, "gfn_createLevel(1, 9)");
  std::string opening;
  for (int ms = 3050; ms < 3600; ms += 50) opening += std::to_string(ms) + " screenshot opening_" + std::to_string(ms) + "\n";
  run.Input(Tap(1500, kPlayX, kPlayY) + Tap(3000, kStoreDoneX, kStoreDoneY) + opening + "4500 screenshot row\n");
  const RunResult result = PlayLoaded(run, FramesUntil(4800));
  ASSERT_EQ(result.status, 0) << result.output;
  const std::shared_ptr<hostkit::Image> frame = DrawnFrame(NamedFrame(run, "row"));
  ASSERT_TRUE(frame);
  KeepFrame(NamedFrame(run, "row"), std::filesystem::current_path() / "game_screen_shots", "climax_row_of_nine");
  // Actor i of the nine stands at (800 - 8 x 80) / 2 + i x 80 game units
  // across, 1.2 pixels a unit, from 251 to 395 pixels down.
  std::set<unsigned> cast;
  for (int i = 0; i < 9; ++i) {
    const int x = (80 + 80 * i) * 6 / 5;
    const FrameBox place = {x - 40, 245, x + 40, 400};
    int found = 0;
    for (size_t k = 0; k < std::size(kCastClothes); ++k) {
      if (PixelsOf(*frame, kCastClothes[k], place, 3) <= 150) continue;
      ++found;
      cast.insert(kCastClothes[k]);
      // The actor wears his own hair, the colour the floor shows, over his
      // face at the top of his place (Orvel's bald crown shows little of
      // his).
      const FrameBox head = {x - 40, 245, x + 40, 300};
      EXPECT_GE(PixelsOf(*frame, kCastHair[k], head, 6), 5) << "hair of place " << i << " of the row";
    }
    EXPECT_EQ(found, 1) << "place " << i << " of the row";
  }
  EXPECT_EQ(cast.size(), 9u) << "nine actors, each another";
  const FrameBox row = {40, 245, 920, 400};
  EXPECT_EQ(PixelsOf(*frame, kAuntDodirSuit, row, 3), 0) << "Aunt Dodir stands in the row";
  EXPECT_EQ(PixelsOf(*frame, kDorovDress, row, 3), 0) << "Dorov stands in the row";
  EXPECT_GT(PixelsOf(*frame, kAuntDodirSuit, kWholeFrame, 3), 500) << "Aunt Dodir is not shown";
  EXPECT_GT(PixelsOf(*frame, kDorovDress, kWholeFrame, 3), 500) << "Dorov is not shown";
  int balloons = 0;
  for (int ms = 3050; ms < 3600; ms += 50) {
    const std::string name = NamedFrame(run, "opening_" + std::to_string(ms));
    const std::shared_ptr<hostkit::Image> opened = DrawnFrame(name);
    ASSERT_TRUE(opened) << name;
    if (PixelsOf(*opened, kBalloonPanel, kSpeakersBalloon, 6) < 5000) continue;
    if (++balloons == 1) KeepFrame(name, std::filesystem::current_path() / "game_screen_shots", "climax_balloon_first");
    int ink = 0;
    for (int y = kSpeakersWords.top; y < kSpeakersWords.bottom; ++y) {
      for (int x = kSpeakersWords.left; x < kSpeakersWords.right; ++x) {
        const unsigned c = PixelOf(*opened, x, y);
        ink += (c >> 16 & 0xFF) < 90 && (c >> 8 & 0xFF) < 90 && (c & 0xFF) < 90;
      }
    }
    EXPECT_GT(ink, 300) << "an empty balloon in " << name;
  }
  EXPECT_GT(balloons, 0) << "Aunt Dodir's balloon never showed";
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

}  // namespace
