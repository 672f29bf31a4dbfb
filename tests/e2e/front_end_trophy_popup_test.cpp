// The new-trophy popup on the map: once, and until Continue, over a dimmed
// map whose buttons it keeps to itself; a popup the player never saw comes
// again on the next map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/front_end_frames.h"
#include "e2e/front_end_screens.h"
#include "e2e/story_launch.h"

namespace {

using namespace e2e;

// Every level of the first location won at expert level: the trophies
// screen counts ten and the first expert trophy is won.
const char kTenExpertLevels[] =
    "if gsw_getNumUsers() == 0 then\n"
    "  gsw_createNewUser('Ann')\n"
    "  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 9)\n"
    "  for level = 0, 9 do gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_' .. level, 2000) end\n"
    "end\n"
    "gProbeNames = { 'btnMetamapNewTrophie', 'lblMetamapNewTrophieTitle', 'lblMetamapNewTrophieDesc' }\n";

TEST(FrontEnd, ANewTrophyPopsUpOnTheMapOnceAndStaysTillContinued) {
  FrontEndRun run;
  run.DrawFrames();
  run.Lua(kTenExpertLevels);
  TapAt(run, 1500, kTrophies);
  TapAt(run, 2300, kBack);
  TapAt(run, 2700, kMenuPlay);
  run.Probe(4200);
  Shoot(run, 4300, "map_new_trophy");
  // The map's Back under the popup's dimmer does nothing.
  TapAt(run, 4400, kMapBack);
  run.Probe(4600);
  TapAt(run, 4800, kTrophyContinue);
  run.Probe(5200);
  Shoot(run, 5300, "map_after_trophy");
  TapAt(run, 5400, kMapBack);
  TapAt(run, 6000, kMenuPlay);
  run.Probe(7600);
  const e2e::RunResult result = run.Play(500);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(ProbeOf(result, 0, "metamap"), "selected 9 balloon 2 unlock 0 metagame 0 trophy 1") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "lblMetamapNewTrophieTitle")), "110 Rising star") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "btnMetamapNewTrophie")).substr(0, 2), "11") << result.output;
  EXPECT_EQ(ProbeOf(result, 1, "metamap"), "selected 9 balloon 2 unlock 0 metagame 0 trophy 1") << result.output;
  EXPECT_EQ(ProbeOf(result, 2, "metamap"), "selected 9 balloon 2 unlock 0 metagame 0 trophy 0") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 2, "lblMetamapNewTrophieTitle")).substr(0, 1), "0") << result.output;
  // The map opened again: nothing to announce.
  EXPECT_EQ(ProbeOf(result, 3, "metamap"), "selected 9 balloon 2 unlock 0 metagame 0 trophy 0") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 3, "btnMetamapNewTrophie")).substr(0, 1), "0") << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;

  const auto popup = ReadShot(run, "map_new_trophy");
  const auto after = ReadShot(run, "map_after_trophy");
  ASSERT_TRUE(popup && after);
  // The popup's panel shows nowhere on the balloon, which stays readable
  // beside it.
  const unsigned panel = PixelOf(*popup, kTrophyContinue.left + 12, kTrophyContinue.bottom - 12);
  EXPECT_NE(panel, PixelOf(*after, kTrophyContinue.left + 12, kTrophyContinue.bottom - 12));
  const Rect onBalloon = InkBox(*popup, kBalloon, [&](unsigned c) { return c == panel; });
  EXPECT_LT(onBalloon.right, onBalloon.left) << "the popup reaches " << onBalloon.left << "," << onBalloon.top;
  // The rest of the map lies under a dimmer while the popup is up: its
  // background, the balloon and the map's Back alike.
  for (const auto& [x, y] : {std::pair{300, 130}, std::pair{kBalloon.right - 20, kBalloon.bottom - 20},
                             std::pair{kMapBack.left + 20, kMapBack.top + 35}}) {
    EXPECT_LT(Brightness(PixelOf(*popup, x, y)) + 60, Brightness(PixelOf(*after, x, y))) << x << "," << y;
  }
  // The selected level's star lies under the dimmer too: around the
  // selected level, whose button is the brightest thing there on the map
  // (about 440 of 765), nothing is half as bright while the popup is up.
  const Rect selected = LevelButton(9);
  const Rect around{selected.left - 12, selected.top - 12, selected.right + 12, selected.bottom + 12};
  const auto lit = [&](const hostkit::Image& frame) {
    int pixels = 0;
    for (int y = around.top; y < around.bottom; ++y) {
      for (int x = around.left; x < around.right; ++x) pixels += Brightness(PixelOf(frame, x, y)) > 240;
    }
    return pixels;
  };
  EXPECT_GT(lit(*after), 1000);
  EXPECT_EQ(lit(*popup), 0) << "the selection is lit over the dimmer";
}

// The last studio's last level won at expert level, the thirtieth: the map
// after it is covered at once by the closing comic, so its trophy pops up on
// the next map, after the end of the game, before the end's own trophy.
// The level has its scenes taken out and a goal of nothing: it is won at
// once.
const char kBeforeTheLastLevel[] = R"(
if gsw_getNumUsers() == 0 then
  gsw_createNewUser('Ann')
  gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 4)
  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 9)
  for role = 0, 8 do gsw_setCurrentUserInt('SETTING_ACTOR_ROL_' .. role, role) end
  for location = 0, 2 do
    for level = 0, 9 do
      if location * 10 + level < 29 then
        gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_' .. location .. '_' .. level, 99999)
      end
    end
  end
  gsw_setCurrentUserInt('SETTING_TROPHIE_EXPERT', 29)
  gsw_setCurrentUserInt('SETTING_TROPHIE_CLEAN_FIRST_LEVEL', 1)
end
gProbeNames = { 'btnMetamapNewTrophie', 'lblMetamapNewTrophieTitle' }
function gProbeLua() return 'experts ' .. gsw_getCurrentUserInt('SETTING_TROPHIE_EXPERT', -1) end
)";

void Replace(FrontEndRun& run, const std::string& file, const std::string& from, const std::string& to) {
  const std::string path = run.bundle + "/assets/" + file;
  std::string text = zvtest::ReadFile(path);
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  zvtest::WriteFile(path, text);
}

TEST(FrontEnd, ATrophyWonBeforeTheClosingComicPopsUpOnTheNextMap) {
  FrontEndRun run;
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  run.Lua(kBeforeTheLastLevel);
  const std::string location = run.bundle + "/assets/locations/location5.xml";
  std::string text = zvtest::ReadFile(location);
  const size_t from = text.find("<name value=\"location5_level10\"/>");
  ASSERT_NE(from, std::string::npos);
  for (size_t at = text.find("<scene id=", from); at != std::string::npos && at < text.find("</level>", from);
       at = text.find("<scene id=", from)) {
    text.erase(at, text.find("/>", at) + 2 - at);
  }
  zvtest::WriteFile(location, text);
  Replace(run, "config.xml", "<levelgoal location=\"5\" level=\"10\" goal=\"4040\" expert=\"5720\"/>",
          "<levelgoal location=\"5\" level=\"10\" goal=\"0\" expert=\"0\"/>");
  // Credits of a short stop keep the run short.
  Replace(run, "scripts/game.lua", "time = 6000, loop = false, stopy = 800", "time = 1000, loop = false, stopy = 200");
  // Play on the menu and on the map; the store's Done; the goal summary's
  // OK; the level won at once: its card's Continue and the meta goal's;
  // Skip on the closing comic over the map, and, after the end-of-game
  // level, on the last comic; then Play on the menu: the map.
  run.input = Tap(1500, 240, 237) + Tap(3500, 400, 282) + Tap(4500, 438, 339) + Tap(7000, 240, 303) +
              "7100 frame-step 100\n" + Tap(27000, 410, 335) + Tap(33000, 240, 335) + Tap(36000, 240, 332) +
              Tap(58000, 240, 332);
  TapAt(run, 61000, kMenuPlay);
  run.Probe(64000);
  TapAt(run, 65000, kTrophyContinue);
  run.Probe(66000);
  TapAt(run, 67000, kTrophyContinue);
  run.Probe(68000);
  const e2e::RunResult result = run.Play(7100 / 50 + (68500 - 7100) / 100 + 20);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  EXPECT_EQ(GamesStarted(result), (std::vector<std::string>{"trace: game 49", "trace: game 40"}))
      << "the last level and the end game\n" << result.output;
  EXPECT_EQ(ProbeOf(result, 0, "lua"), "experts 30") << result.output;
  EXPECT_EQ(ProbeOf(result, 0, "metamap"), "selected 49 balloon 1 unlock 0 metagame 0 trophy 1") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "lblMetamapNewTrophieTitle")), "110 Critics' darling") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "lblMetamapNewTrophieTitle")), "110 Grand finale") << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 2, "btnMetamapNewTrophie")).substr(0, 1), "0") << result.output;
  EXPECT_EQ(ProbeOf(result, 2, "metamap"), "selected 49 balloon 1 unlock 0 metagame 0 trophy 0") << result.output;
}

// The first level won earns "First episode" on its card: a game ended
// there, before Continue, announces it on the next launch's map.
TEST(FrontEnd, TheFirstWonLevelsTrophyIsEarnedOnItsCard) {
  zvtest::TempDir dir;
  const std::string home = dir.file("home");
  {
    StoryLaunch launch(home, 0);
    launch.prefix = "first_episode_";
    launch.ToTheCard();
    launch.Look(20000, "card");
    const RunResult result = launch.Kill();
    EXPECT_EQ(ShownAt(result, 20000), "scorecard") << result.output;
  }
  StoryLaunch launch(home, 0);
  launch.prefix = "first_episode_";
  launch.Tap(1500, kOwedMenuPlayX, kOwedMenuPlayY);
  // The next studio, opened by the card, first.
  launch.Tap(4000, kOpeningContinueX, kOpeningContinueY);
  launch.Look(7000, "map");
  const RunResult result = launch.Finish();
  launch.Keep();
  EXPECT_EQ(ShownAt(result, 7000), "metamap: First episode") << result.output;
}

}  // namespace
