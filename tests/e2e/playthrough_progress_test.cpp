// The game played to its end and its progress kept, on the real program
// (playthrough_run.h: the game probe, a fixed seed, the virtual clock):
// upgrades bought in a store hold on the level that follows and after a
// relaunch; the last studio's last level won leads through the final comic,
// the end-game level with its credits and finale, and the last comic to the
// main menu, and a relaunch finds the story done on the map; leaving a level
// from its lost card or from a pause over a mini-game leaves no window of
// it. The levels the tests win or lose at once have their scenes taken out
// of the bundle's copy, and a goal of nothing where they are won.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/playthrough_run.h"
#include "e2e/store_run.h"

namespace e2e_progress {

using e2e::Probed;
using e2e::RunResult;
using e2e::Tap;

// Each probe also prints the studio the game holds and the profile's end.
const char kProgressLua[] = R"(
local probe = PlaythroughProbe
function PlaythroughProbe()
  probe()
  local s = game_probe.studio()
  print('studio: heroine ' .. s.heroine .. ' makers ' .. s.makers .. ' | ' .. s.furnitures)
  print('profile: max ' .. gsw_getCurrentUserInt('SETTING_MAX_LOCATION', -1) .. ',' ..
        gsw_getCurrentUserInt('SETTING_MAX_LEVEL', -1) .. ' trophy ' ..
        gsw_getCurrentUserInt('SETTING_TROPHIE_END_GAME', 0))
end
)";

// From `ms` on, the virtual clock moves that far each frame.
std::string FrameStep(int ms, int step) { return std::to_string(ms) + " frame-step " + std::to_string(step) + "\n"; }
std::string ProbeAt(int ms) { return Tap(ms, e2e::kPlaythroughProbeX, e2e::kPlaythroughProbeY); }
// The runs play on frames of 50 ms, and of 200 ms through the long waits
// (the end of a level, its card, the credits and the finale) from
// `coarseFrom` on: nothing there is timed to a frame, and a tap's down and
// up in one frame still press a button. The frames until `ms`.
constexpr int kLongWaitStep = 200;
int Frames(int coarseFrom, int ms) { return coarseFrom / 50 + (ms - coarseFrom) / kLongWaitStep + 20; }

// Screen points: the map's Play, the store's tags of the food maker, the
// first actor chair and the heroine (where they are drawn), and the buy
// window's yes; the card's Continue and Map, the meta goal's Continue.
constexpr int kMapPlayX = 400, kMapPlayY = 282;
constexpr int kMakerTagX = 69, kMakerTagY = 279, kChairTagX = 214, kChairTagY = 278;
constexpr int kHeroineTagX = 278, kHeroineTagY = 200, kYesX = 179, kYesY = 166;
constexpr int kContinueX = 410, kCardButtonY = 335, kMapButtonX = 240, kMetaGoalContinueX = 240;

class ProgressRun : public e2e::PlaythroughRun {
 public:
  explicit ProgressRun(const std::string& profile, const std::string& home = std::string())
      : e2e::PlaythroughRun(home) {
    AfterMain(std::string(e2e::kPlaythroughLua) + kProgressLua + profile);
    env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  }

  // The level of that name in that location file loses its scenes: it
  // ends at its first frame, won or lost by its goal.
  void NothingToFilm(const std::string& file, const std::string& level) {
    const std::string path = bundle + "/assets/locations/" + file;
    std::string text = zvtest::ReadFile(path);
    const size_t from = text.find("<name value=\"" + level + "\"/>");
    ASSERT_NE(from, std::string::npos) << level;
    for (size_t at = text.find("<scene id=", from); at != std::string::npos && at < text.find("</level>", from);
         at = text.find("<scene id=", from)) {
      text.erase(at, text.find("/>", at) + 2 - at);
    }
    zvtest::WriteFile(path, text);
  }
  void Replace(const std::string& file, const std::string& from, const std::string& to) {
    const std::string path = bundle + "/assets/" + file;
    std::string text = zvtest::ReadFile(path);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    zvtest::WriteFile(path, text);
  }

  RunResult Play(const std::string& input, int frames) {
    Input(input);
    env["HOSTKIT_FRAME_LIMIT"] = std::to_string(frames);
    return Start(ZV_SPINDRELL_EXE);
  }
};

// The n-th line (from 0) that begins with `prefix`, without it.
std::string Nth(const RunResult& result, const std::string& prefix, size_t n) {
  const std::vector<std::string> lines = result.Lines(prefix);
  return n < lines.size() ? lines[n].substr(prefix.size()) : std::string();
}

// A player past the first level with 2,000 earned there; a stand-in map
// that plays the levels in order, from level 1.
const char kEarnedPlayer[] = R"(
if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end
gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 1)
gsw_setCurrentUserInt('SETTING_LASTSCORE_LEVEL_0_0', 2000)
)";

TEST(PlaythroughProgress, UpgradesBoughtHoldOnTheLevelsThatFollowAndAfterARelaunch) {
  ProgressRun run(kEarnedPlayer);
  // Level 1 is won at once.
  run.NothingToFilm("location1.xml", "location1_level2");
  run.Replace("config.xml", "<levelgoal location=\"1\" level=\"2\" goal=\"700\" expert=\"1100\"/>",
              "<levelgoal location=\"1\" level=\"2\" goal=\"0\" expert=\"0\"/>");
  e2e::MapRuns(run, "gMaps = (gMaps or 0) + 1\ngfn_createLevel(0, gMaps)");
  // Level 1's store: the food maker, the first actor chair and the heroine
  // bought; the level won; Continue on its card once the gauge has
  // stopped; level 2's store, Done, and level 2 under its goal summary.
  const std::string input =
      Tap(1500, e2e::kPlayX, e2e::kPlayY) + ProbeAt(2800) + Tap(3000, kMakerTagX, kMakerTagY) + Tap(3600, kYesX, kYesY) +
      Tap(4200, kChairTagX, kChairTagY) + Tap(4800, kYesX, kYesY) + Tap(5400, kHeroineTagX, kHeroineTagY) +
      Tap(6000, kYesX, kYesY) + ProbeAt(6600) + Tap(7000, e2e::kStoreDoneX, e2e::kStoreDoneY) +
      Tap(9000, e2e::kGoalSummaryOkX, e2e::kGoalSummaryOkY) + FrameStep(9600, kLongWaitStep) + ProbeAt(16000) +
      Tap(29000, kContinueX, kCardButtonY) + ProbeAt(30000) + Tap(30500, e2e::kStoreDoneX, e2e::kStoreDoneY) +
      ProbeAt(32000);
  const RunResult first = run.Play(input, Frames(9600, 32100));
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_TRUE(e2e::Errors(first).empty()) << first.output;
  const std::string before = Nth(first, "studio: ", 0), bought = Nth(first, "studio: ", 1);
  EXPECT_EQ(before.rfind("heroine 0 makers maker_food 1 | sceneset 1, station_hair 1, station_makeup 1, "
                         "station_wardrobe 1, chair_actor 1, ", 0), 0u) << first.output;
  EXPECT_EQ(bought.rfind("heroine 1 makers maker_food 2 | sceneset 1, station_hair 1, station_makeup 1, "
                         "station_wardrobe 1, chair_actor 2, chair_actor 1, ", 0), 0u) << first.output;
  // Level 1 won (its card), level 2's store and level 2 itself: the same
  // studio.
  EXPECT_EQ(Probed(first, 2, "top"), "scorecard") << first.output;
  EXPECT_EQ(Probed(first, 3, "top"), "store") << first.output;
  EXPECT_EQ(Probed(first, 3, "level").rfind("0,2 ", 0), 0u) << first.output;
  EXPECT_EQ(Probed(first, 4, "level").rfind("0,2 ", 0), 0u) << first.output;
  for (size_t probe : {2u, 3u, 4u}) EXPECT_EQ(Nth(first, "studio: ", probe), bought) << probe;

  // Launched again: level 2 straight from the map, its store and the level.
  ProgressRun again("", run.Home());
  e2e::MapRuns(again, "gfn_createLevel(0, 2)");
  const RunResult second = again.Play(Tap(1500, e2e::kPlayX, e2e::kPlayY) + ProbeAt(3000) +
                                          Tap(3500, e2e::kStoreDoneX, e2e::kStoreDoneY) + ProbeAt(5000),
                                      Frames(5100, 5100));
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(Probed(second, 0, "top"), "store") << second.output;
  EXPECT_EQ(Nth(second, "studio: ", 0), bought) << second.output;
  EXPECT_EQ(Probed(second, 1, "level").rfind("0,2 ", 0), 0u) << second.output;
  EXPECT_EQ(Nth(second, "studio: ", 1), bought) << second.output;
}

// A player at the last level of the fifth studio, every role cast.
const char kLastLevelPlayer[] = R"(
if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end
gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 4)
gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 9)
for role = 0, 8 do gsw_setCurrentUserInt('SETTING_ACTOR_ROL_' .. role, role) end
)";

// When the end-of-game level hands over to the game's end flow: whether its
// finale ran through the nine roles after the credits had finished.
const char kEndFlowReport[] = R"(
if gfn_isEndGameLevel then
  local flow = gfn_onEndGameLevel
  function gfn_onEndGameLevel()
    local e = game_probe.endGame()
    print('end flow: finale ' .. tostring(e.finale) .. ' step ' .. e.step .. ' credits ' .. tostring(e.creditsFinished))
    flow()
  end
end
)";

TEST(PlaythroughProgress, TheLastStudiosLastLevelWonLeadsThroughTheEndToTheMenuAndTheMapShowsTheStoryDone) {
  ProgressRun run(kLastLevelPlayer);
  run.NothingToFilm("location5.xml", "location5_level10");
  run.Replace("config.xml", "<levelgoal location=\"5\" level=\"10\" goal=\"4040\" expert=\"5720\"/>",
              "<levelgoal location=\"5\" level=\"10\" goal=\"0\" expert=\"0\"/>");
  // Credits of a short stop keep the run short.
  run.Replace("scripts/game.lua", "time = 6000, loop = false, stopy = 800", "time = 1000, loop = false, stopy = 200");
  e2e::Append(run, "game.lua", kEndFlowReport);
  // Play on the menu and on the map (the last level selected); the store's
  // Done; the goal summary's OK; the level won at once: its card's Continue
  // and the meta goal's; the closing comic over the map (Skip), the end-game level,
  // its credits and finale, the last comic's Skip, the menu.
  const std::string input =
      Tap(1500, e2e::kPlayX, e2e::kPlayY) + ProbeAt(3000) + Tap(3500, kMapPlayX, kMapPlayY) +
      Tap(4500, e2e::kStoreDoneX, e2e::kStoreDoneY) + ProbeAt(6500) +
      Tap(7000, e2e::kGoalSummaryOkX, e2e::kGoalSummaryOkY) + FrameStep(7100, kLongWaitStep) + ProbeAt(16000) +
      Tap(27000, kContinueX, kCardButtonY) + Tap(33000, kMetaGoalContinueX, kCardButtonY) +
      Tap(36000, e2e::kComicSkipX, e2e::kComicButtonY) + ProbeAt(40000) +
      ProbeAt(56000) + Tap(58000, e2e::kComicSkipX, e2e::kComicButtonY) + ProbeAt(59000);
  const RunResult result = run.Play(input, Frames(7100, 59100));
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  // The map opens on the last level; the level is played and won; its card
  // records the story done.
  EXPECT_EQ(Probed(result, 0, "map"), "selected 49 unlock false") << result.output;
  EXPECT_EQ(Probed(result, 1, "level").rfind("4,9 ending true ", 0), 0u) << result.output;
  EXPECT_EQ(Probed(result, 2, "top"), "scorecard") << result.output;
  EXPECT_EQ(Nth(result, "profile: ", 2), "max 5,0 trophy 0") << result.output;
  // The closing comic over the map, the end-game level on the studio loaded
  // already, the last comic, the menu.
  std::vector<std::string> after;
  bool card = false;
  for (const e2e::Screen& screen : e2e::ScreensOpened(result)) {
    card = card || screen.script == "score_card.lua";
    if (card && screen.script != "score_card_rows.lua") after.push_back(screen.script);
  }
  EXPECT_EQ(after, (std::vector<std::string>{"score_card.lua", "metamap.lua", "intro_comic.lua", "game.lua",
                                             "intro_comic.lua", "mainmenu.lua"}))
      << result.output;
  EXPECT_EQ(Probed(result, 3, "level").rfind("4,0 ", 0), 0u) << "the end-game level\n" << result.output;
  EXPECT_EQ(Probed(result, 3, "modals"), "_screen_ > game") << result.output;
  // Its credits rolled to their stop, then the nine roles' finale, then the
  // end flow, asked for once.
  EXPECT_EQ(result.Lines("end flow: "), std::vector<std::string>{"end flow: finale true step 9 credits true"})
      << result.output;
  EXPECT_EQ(Probed(result, 4, "top"), "comic") << result.output;
  EXPECT_EQ(Probed(result, 5, "top"), "mainmenu") << result.output;
  EXPECT_EQ(Probed(result, 5, "modals"), "_screen_ > mainmenu") << result.output;
  EXPECT_EQ(Nth(result, "profile: ", 5), "max 5,0 trophy 1") << result.output;

  // Launched again: Play opens the map on the last level, with the story
  // done (the finale button plays the end again) and nothing to unlock.
  ProgressRun again("", run.Home());
  e2e::Append(again, "metamap.lua", "print('reached: ' .. tostring(gMetamapReached))");
  const RunResult map = again.Play(Tap(1500, e2e::kPlayX, e2e::kPlayY) + ProbeAt(3000), Frames(3100, 3100));
  ASSERT_EQ(map.status, 0) << map.output;
  EXPECT_EQ(Probed(map, 0, "top"), "metamap") << map.output;
  EXPECT_EQ(Probed(map, 0, "map"), "selected 49 unlock false") << map.output;
  EXPECT_TRUE(map.Has("reached: 5")) << map.output;
}

// A player in the fifth studio, every role cast, its first bonus level (the
// map's B9) bought.
const char kGalaPlayer[] = R"(
if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end
gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 4)
gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 0)
gsw_setCurrentUserInt('SETTING_BONUSLEVEL_8_', 1)
for role = 0, 8 do gsw_setCurrentUserInt('SETTING_ACTOR_ROL_' .. role, role) end
)";

// Each probe also prints the names a level goes by where they are shown: the
// map's balloon (studio, level), the level screen's bar, the goal summary's
// title, the score cards' titles and subtitles.
const char kNamesLua[] = R"(
local probe = PlaythroughProbe
function PlaythroughProbe()
  probe()
  local shown = {}
  for _, name in ipairs({ 'lblMetamapVenueName', 'lblMetamapLevel', 'txtGameEpisodie', 'lblGoalSummaryTitle',
                          'lblScoreCardTitle', 'lblScoreCardSubtitle', 'lblScoreCardBonusSubtitle' }) do
    local w = game_probe.window(name)
    if w and w.visible then table.insert(shown, name .. '=' .. w.text) end
  end
  print('names: ' .. table.concat(shown, ' | '))
end
)";

// The map's bonus button B9 (screen points).
constexpr int kBonus9X = 272, kBonus9Y = 334;

// The fifth studio's first level and its first bonus level (the map's B9),
// as a player meets them: the map's balloon names the studio and "Level 1",
// or "Bonus level 9"; the level screen's bar, the level's goal summary over
// it and the score card name the level by its studio and its number there
// ("Gala studio, level 1"), and the bonus level by the map's bonus row
// ("Bonus level 9"); the bonus level's card, lost, calls it no episode.
// Frames of each where the build draws them: no pixel is read.
TEST(PlaythroughProgress, ALevelAndABonusLevelGoByTheNamesTheMapGivesThem) {
  ProgressRun run(std::string(kGalaPlayer) + kNamesLua);
  run.NothingToFilm("location5.xml", "location5_level1");
  run.Replace("config.xml", "<levelgoal location=\"5\" level=\"1\" goal=\"1450\" expert=\"2050\"/>",
              "<levelgoal location=\"5\" level=\"1\" goal=\"0\" expert=\"0\"/>");
  // A round of three seconds.
  run.Replace("locations/location5.xml", "config=\"locations/location5_bonus.xml\" time=\"90000\"",
              "config=\"locations/location5_bonus.xml\" time=\"3000\"");
  // The map; B9 on it; Play: the bonus level's summary (OK), the round run
  // out, its card (Continue); back on the map, Play: the level's summary
  // (OK), the level won at once, its card.
  const std::string input =
      Tap(1500, e2e::kPlayX, e2e::kPlayY) + ProbeAt(3000) + "3100 screenshot map_level\n" +
      Tap(3500, kBonus9X, kBonus9Y) + ProbeAt(4000) + "4100 screenshot map_bonus\n" + Tap(4500, kMapPlayX, kMapPlayY) +
      Tap(7000, e2e::kGoalSummaryOkX, e2e::kGoalSummaryOkY) + ProbeAt(7500) + "7600 screenshot bar_bonus\n" +
      FrameStep(7700, kLongWaitStep) + ProbeAt(19000) + "19100 screenshot card_bonus\n" +
      Tap(19500, kContinueX, kCardButtonY) + Tap(22500, kMapPlayX, kMapPlayY) + ProbeAt(24500) + "24600 screenshot bar_level\n" +
      Tap(25000, e2e::kGoalSummaryOkX, e2e::kGoalSummaryOkY) + ProbeAt(35500) + "35600 screenshot card_level\n";
  const RunResult result = run.Play(input, Frames(7700, 35700));
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  // Where each screen names the level, in the order the player meets them;
  // nothing else names it meanwhile.
  EXPECT_EQ(result.Lines("names: "),
            (std::vector<std::string>{
                "names: lblMetamapVenueName=Gala studio | lblMetamapLevel=Level 1",
                "names: lblMetamapVenueName=Gala studio | lblMetamapLevel=Bonus level 9",
                "names: txtGameEpisodie=Bonus level 9",
                "names: txtGameEpisodie=Bonus level 9 | lblScoreCardTitle=Short of the goal | "
                "lblScoreCardBonusSubtitle=Bonus level 9",
                "names: txtGameEpisodie=Gala studio, level 1 | lblGoalSummaryTitle=Gala studio, level 1",
                "names: txtGameEpisodie=Gala studio, level 1 | lblScoreCardTitle=That's a wrap! | "
                "lblScoreCardSubtitle=Gala studio, level 1"}))
      << result.output;
  EXPECT_EQ(Probed(result, 3, "top"), "scorecardbonus") << result.output;
  EXPECT_EQ(Probed(result, 4, "top"), "goal_summary") << result.output;
  EXPECT_EQ(Probed(result, 5, "top"), "scorecard") << result.output;
  for (const char* frame : {"map_level", "map_bonus", "bar_bonus", "card_bonus", "bar_level", "card_level"}) {
    e2e::KeepFrame(e2e::NamedFrame(run, frame), std::filesystem::current_path() / "game_screen_shots",
                   std::string("names_") + frame);
  }
}

// A studio's closing comic comes only with the win that closes it: a player
// at the fifth level of the fourth studio, or of the fifth, wins it at once
// (from a stand-in map) and goes from the card's Continue straight back to
// the map.
TEST(PlaythroughProgress, AWinInsideTheFourthOrFifthStudioLeadsBackToTheMapWithNoComic) {
  for (int location : {3, 4}) {
    SCOPED_TRACE("studio " + std::to_string(location + 1));
    const std::string at = std::to_string(location), file = std::to_string(location + 1);
    ProgressRun run("if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end\n"
                    "gsw_setCurrentUserInt('SETTING_MAX_LOCATION', " + at + ")\n"
                    "gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 4)\n"
                    "for role = 0, 8 do gsw_setCurrentUserInt('SETTING_ACTOR_ROL_' .. role, role) end\n");
    run.NothingToFilm("location" + file + ".xml", "location" + file + "_level5");
    const std::string goal = "<levelgoal location=\"" + file + "\" level=\"5\" goal=\"";
    const std::string config = zvtest::ReadFile(run.bundle + "/assets/config.xml");
    const size_t from = config.find(goal);
    ASSERT_NE(from, std::string::npos);
    run.Replace("config.xml", config.substr(from, config.find("/>", from) + 2 - from),
                goal + "0\" expert=\"0\"/>");
    e2e::MapRuns(run, "gMaps = (gMaps or 0) + 1\nif gMaps == 1 then gfn_createLevel(" + at + ", 4) end");
    // The level's store's Done, its summary's OK, its card's Continue.
    const RunResult result =
        run.Play(Tap(1500, e2e::kPlayX, e2e::kPlayY) + FrameStep(1600, kLongWaitStep) +
                     Tap(4000, e2e::kStoreDoneX, e2e::kStoreDoneY) +
                     Tap(6000, e2e::kGoalSummaryOkX, e2e::kGoalSummaryOkY) + Tap(18000, kContinueX, kCardButtonY),
                 Frames(1600, 21000));
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
    std::vector<std::string> after;
    bool card = false;
    for (const e2e::Screen& screen : e2e::ScreensOpened(result)) {
      card = card || screen.script == "score_card.lua";
      if (card && screen.script != "score_card_rows.lua") after.push_back(screen.script);
    }
    EXPECT_EQ(after, (std::vector<std::string>{"score_card.lua", "metamap.lua"})) << result.output;
  }
}

// The map's looks of a won level button (tools/sample_art.txt): won at
// the expert goal, and won.
constexpr unsigned kDoneExpertLook = 0xE5C100, kDoneLook = 0x5FA8D3;

// A level won with exactly its expert goal shows the expert look on the map
// once the map has opened the next level; one point short of it, the look
// of a plain win. The second studio's third level is won at once with no
// points against an expert goal of none, then its fourth against an expert
// goal of one: one run plays both, each button looked at before its win and
// after.
TEST(PlaythroughProgress, ALevelWonAtExactlyItsExpertGoalShowsTheExpertLookOnTheMap) {
  ProgressRun run("if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end\n"
                  "gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 1)\n"
                  "gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 2)\n"
                  "gsw_setCurrentUserInt('SETTING_TROPHIE_CLEAN_FIRST_LEVEL', 1)\n");
  run.DrawFrames();
  run.NothingToFilm("location2.xml", "location2_level3");
  run.Replace("config.xml", "<levelgoal location=\"2\" level=\"3\" goal=\"680\" expert=\"1140\"/>",
              "<levelgoal location=\"2\" level=\"3\" goal=\"0\" expert=\"0\"/>");
  run.NothingToFilm("location2.xml", "location2_level4");
  run.Replace("config.xml", "<levelgoal location=\"2\" level=\"4\" goal=\"740\" expert=\"1220\"/>",
              "<levelgoal location=\"2\" level=\"4\" goal=\"0\" expert=\"1\"/>");
  // A level from the map: Play, its store's Done, its summary's OK, the
  // level won at once; its card's Continue; the map once it has opened the
  // next level.
  auto playFromTheMap = [](int ms, const std::string& frame) {
    return Tap(ms, kMapPlayX, kMapPlayY) + Tap(ms + 1500, e2e::kStoreDoneX, e2e::kStoreDoneY) +
           Tap(ms + 3500, e2e::kGoalSummaryOkX, e2e::kGoalSummaryOkY) + Tap(ms + 15500, kContinueX, kCardButtonY) +
           ProbeAt(ms + 20500) + std::to_string(ms + 20600) + " screenshot " + frame + "\n";
  };
  const RunResult result = run.Play(Tap(1500, e2e::kPlayX, e2e::kPlayY) + "3000 screenshot before\n" +
                                        FrameStep(3600, kLongWaitStep) + playFromTheMap(3500, "expert_won") +
                                        playFromTheMap(24500, "plain_won"),
                                    Frames(3600, 45200));
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  EXPECT_EQ(Probed(result, 0, "map"), "selected 13 unlock false") << result.output;
  EXPECT_EQ(Probed(result, 1, "map"), "selected 14 unlock false") << result.output;
  // Each level's button before its win and after: the third won at its
  // expert goal of none, the fourth a point short of its expert goal of one.
  struct Case {
    const char* expert;
    int left, top;
    const char* before;
    const char* after;
    unsigned shown, notShown;
  };
  for (const Case& c : {Case{"0", 260, 200, "before", "expert_won", kDoneExpertLook, kDoneLook},
                        Case{"1", 340, 240, "expert_won", "plain_won", kDoneLook, kDoneExpertLook}}) {
    SCOPED_TRACE(std::string("expert goal ") + c.expert);
    const std::string before = e2e::NamedFrame(run, c.before), after = e2e::NamedFrame(run, c.after);
    const int right = c.left + 72, bottom = c.top + 72;
    EXPECT_EQ(e2e::ColourInBox(before, kDoneExpertLook, c.left, c.top, right, bottom), 0);
    EXPECT_EQ(e2e::ColourInBox(before, kDoneLook, c.left, c.top, right, bottom), 0);
    EXPECT_GT(e2e::ColourInBox(after, c.shown, c.left, c.top, right, bottom), 1500);
    EXPECT_EQ(e2e::ColourInBox(after, c.notShown, c.left, c.top, right, bottom), 0);
    e2e::KeepFrame(after, std::filesystem::current_path() / "game_screen_shots",
                   std::string("map_won_at_expert_goal_") + c.expert);
  }
}

// A player past the first two levels.
const char kThirdLevelPlayer[] = R"(
if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end
gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 2)
)";

// A strip under the probe's on the level screen opens the actress's hair
// game over the running level, as the floor opens it for a seated actress.
const char kOpenHairGame[] = R"(
MakeDialog {
  swtCustomButton { name = 'btnOpenHairGame', x = 0, y = 440, w = 16, h = 100,
                    command = function() minigame = 0 DoModal('scripts/minigame_female.lua') end },
}
)";
constexpr int kOpenHairGameX = 4, kOpenHairGameY = 245;
constexpr int kPauseX = 240, kRestartY = 212, kMapY = 257;
// The map's button of the second level.
constexpr int kSecondLevelX = 93, kSecondLevelY = 138;

// Map on a lost level's card, and Restart or Map from the pause that a lost
// focus opens over a mini-game: each leaves one screen and nothing of the
// level behind.
TEST(PlaythroughProgress, LeavingALevelFromItsLostCardOrAPauseOverAMinigameLeavesOneCleanScreen) {
  ProgressRun run(kThirdLevelPlayer);
  // Level 2 is lost at once: nothing to film, short of its goal.
  run.NothingToFilm("location1.xml", "location1_level3");
  e2e::Append(run, "game.lua", kOpenHairGame);
  auto focusLost = [](int ms) {
    return std::to_string(ms) + " resign-active\n" + std::to_string(ms + 200) + " become-active\n";
  };
  // Level 2 from the map (its store's Done, its summary's OK), lost: Map on
  // its card once the buttons are up.
  const std::string lost = Tap(1500, e2e::kPlayX, e2e::kPlayY) + Tap(3500, kMapPlayX, kMapPlayY) +
                           Tap(4500, e2e::kStoreDoneX, e2e::kStoreDoneY) +
                           Tap(6500, e2e::kGoalSummaryOkX, e2e::kGoalSummaryOkY) + FrameStep(6600, kLongWaitStep) +
                           ProbeAt(20000) + Tap(21000, kMapButtonX, kCardButtonY) + ProbeAt(23000);
  // Level 1 from the map; the hair game; the focus lost and back: the pause
  // over the game; Restart. The store again, the summary, the level; the
  // hair game, the pause again; Map.
  const std::string paused =
      FrameStep(23100, 50) + Tap(23500, kSecondLevelX, kSecondLevelY) + Tap(24500, kMapPlayX, kMapPlayY) +
      Tap(25500, e2e::kStoreDoneX, e2e::kStoreDoneY) + Tap(27500, e2e::kGoalSummaryOkX, e2e::kGoalSummaryOkY) +
      Tap(29500, kOpenHairGameX, kOpenHairGameY) + focusLost(30500) + ProbeAt(31500) + Tap(32000, kPauseX, kRestartY) +
      ProbeAt(33500) + Tap(34000, e2e::kStoreDoneX, e2e::kStoreDoneY) +
      Tap(36000, e2e::kGoalSummaryOkX, e2e::kGoalSummaryOkY) + ProbeAt(36500) +
      Tap(38000, kOpenHairGameX, kOpenHairGameY) + focusLost(39000) + ProbeAt(40000) + Tap(40500, kPauseX, kMapY) +
      ProbeAt(42000);
  const RunResult result = run.Play(lost + paused, Frames(6600, 23100) + (42100 - 23100) / 50);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  // The card over the lost level's screen; Map: the map alone.
  EXPECT_EQ(Probed(result, 0, "modals"), "_screen_ > game > scorecard") << result.output;
  EXPECT_EQ(Probed(result, 0, "end"), "2") << result.output;
  EXPECT_EQ(Probed(result, 1, "modals"), "_screen_ > metamap") << result.output;
  EXPECT_EQ(Probed(result, 1, "level"), "none") << result.output;
  // The pause over the hair game over the level.
  EXPECT_EQ(Probed(result, 2, "modals"), "_screen_ > game > minigame_female > pause") << result.output;
  EXPECT_EQ(Probed(result, 2, "level").rfind("0,1 ", 0), 0u) << result.output;
  // Restart: the level's store over the still cover, then one level screen
  // and the level made anew.
  EXPECT_EQ(Probed(result, 3, "modals"), "_screen_ > still > store") << result.output;
  EXPECT_EQ(Probed(result, 4, "modals"), "_screen_ > game") << result.output;
  EXPECT_EQ(Probed(result, 4, "level").rfind("0,1 ending false", 0), 0u) << result.output;
  EXPECT_LT(std::atoi(Probed(result, 4, "level-time").c_str()), 3000) << result.output;
  // Map from the pause over the game: the map alone.
  EXPECT_EQ(Probed(result, 5, "modals"), "_screen_ > game > minigame_female > pause") << result.output;
  EXPECT_EQ(Probed(result, 6, "modals"), "_screen_ > metamap") << result.output;
  EXPECT_EQ(Probed(result, 6, "level"), "none") << result.output;
}

}  // namespace e2e_progress
