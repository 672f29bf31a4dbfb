// The bonus content on the real game, headless: the bonus store spends the
// judges' votes, each bonus kind plays a timed round with its time bar and
// its card keeps the round's high score for the next run, a special feature
// bought reaches the level, and the end of the game rolls the credits, plays
// the finale of nine roles, shows the final comic and returns to the main
// menu, asking for the game's end flow once. The test-only module
// "bonus_probe" (bonus_probe/) reads the game's state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/frame_search.h"
#include "e2e/game_run.h"
#include "e2e/run_program.h"
#include "support/test_paths.h"

namespace {

using namespace e2e;

// Screen points (half the pixels) of the store's and the card's buttons.
constexpr int kStoreLevel1X = 40, kStoreLevelY = 95;
constexpr int kStoreFeature9X = 392, kStoreFeatureY = 190;
constexpr int kStoreYesX = 190, kStoreYesY = 300;
constexpr int kStoreBackX = 432, kStoreBackY = 335;
constexpr int kCardContinueX = 410, kCardContinueY = 332;
constexpr int kSummaryOkX = 240, kSummaryOkY = 303;
constexpr int kMapFinaleX = 337, kMapFinaleY = 22;

// A player with twenty votes (levels 1 to 4 of the first studio, every
// judge), level 3 played with a score (what the first bonus level and
// feature 9 ask for), and the map open.
const char kSetUp[] = R"(
probe = bonus_probe
if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end
function Dump(t)
  if t == nil then return 'nil' end
  local keys = {}
  for k in pairs(t) do table.insert(keys, k) end
  table.sort(keys)
  local out = {}
  for _, k in ipairs(keys) do
    local v = t[k]
    table.insert(out, k .. '=' .. (type(v) == 'table' and '{' .. Dump(v) .. '}' or tostring(v)))
  end
  return table.concat(out, ' ')
end
function Seed()
  for level = 0, 3 do
    for judge = 0, 4 do gsw_setCurrentUserInt('SETTING_JUGDEVOTE_0_' .. level .. '_' .. judge, 1) end
  end
  gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_2', 500)
  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 5)
end
function Kept(location, bonus)
  return 'last=' .. gsw_getCurrentUserInt('SETTING_LASTSCORE_BONUSLEVEL_' .. location .. '_' .. bonus, -1) ..
         ' high=' .. gsw_getCurrentUserInt('SETTING_HIGHSCORE_BONUSLEVEL_' .. location .. '_' .. bonus, -1)
end
)";

class BonusRun : public GameRun {
 public:
  explicit BonusRun(const std::string& home = std::string()) : GameRun(home) {
    env["LD_PRELOAD"] = ZV_BONUS_PROBE;
    const char* asan = std::getenv("ASAN_OPTIONS");
    env["ASAN_OPTIONS"] = std::string(asan ? asan : "") + ":verify_asan_link_order=0";
    env["HOSTKIT_VIRTUAL_CLOCK"] = "100";
    // Rounds of eight seconds keep the runs short.
    for (const char* file : {"locations/location1.xml", "locations/location2.xml"}) {
      std::string text = zvtest::ReadFile(bundle + "/assets/" + file);
      for (const std::string time : {"time=\"90000\"", "time=\"60000\""}) {
        for (size_t at = text.find(time); at != std::string::npos; at = text.find(time)) {
          text.replace(at, time.size(), "time=\"8000\"");
        }
      }
      zvtest::WriteFile(bundle + "/assets/" + file, text);
    }
    AfterMain(std::string(kSetUp) + "Seed()\n");
  }

  void Append(const std::string& script, const std::string& lua) {
    zvtest::WriteFile(Script(script), zvtest::ReadFile(Script(script)) + "\n" + lua + "\n");
  }

  RunResult Play(int frames) {
    env["HOSTKIT_FRAME_LIMIT"] = std::to_string(frames);
    return Start(ZV_SPINDRELL_EXE);
  }
};

// The map starts the bonus entry's round at once (the bonus level bought,
// as the map lets only such be played); the round books the score, and
// three services worth 150 points, while its goal summary is up.
void IntoTheRound(BonusRun& run, int entry, int score) {
  zvtest::WriteFile(run.Script("mainmenu.lua"), "SWT_TRACE('mainmenu')\nSwapToModal('scripts/metamap.lua')\n");
  run.Append("metamap.lua", "SWT_TRACE('metamap')\nif not gStarted then gStarted = true\n"
                            "gsw_setCurrentUserInt('SETTING_BONUSLEVEL_" + std::to_string(entry) + "_', 1)\n"
                            "gfn_onMapSelectLevel(-" + std::to_string(entry + 1) + ")\ngfn_onMapStartLevel()\nend");
  run.Append("goal_summary.lua", "print('summary: ' .. Dump(probe.level()))\nprobe.setScore(" + std::to_string(score) +
                                     ")\nprobe.setService(3, 150)");
}

std::string Only(const RunResult& result, const std::string& prefix) {
  const std::vector<std::string> lines = result.Lines(prefix);
  return lines.size() == 1 ? lines[0] : "(" + std::to_string(lines.size()) + " lines) " + prefix;
}

TEST(BonusContent, VotesBuyABonusLevelWhoseMapButtonTurnsOn) {
  BonusRun run;
  zvtest::WriteFile(run.Script("mainmenu.lua"),
                    "SWT_TRACE('mainmenu')\nDoModal('scripts/bonusstore.lua')\nSwapToModal('scripts/metamap.lua')\n");
  run.Append("bonusstore.lua",
             "print('store: ' .. Dump(probe.store()))\n"
             "gProbeStoreYes = gfn_BonusStoreYesButton\n"
             "function gfn_BonusStoreYesButton()\n"
             "  print('before yes: ' .. Dump(probe.store()))\n"
             "  gProbeStoreYes()\n"
             "  print('after yes: ' .. Dump(probe.store()))\n"
             "end\n");
  run.Append("metamap.lua", "print('map: bonus0=' .. tostring(probe.mapBonus(0)) .. ' bonus1=' .. "
                            "tostring(probe.mapBonus(1)) .. ' bought=' .. gsw_getCurrentUserInt('SETTING_BONUSLEVEL_0_', 0))");
  run.Input(Tap(3000, kStoreLevel1X, kStoreLevelY) + Tap(4000, kStoreYesX, kStoreYesY) +
            Tap(5000, kStoreBackX, kStoreBackY));
  const RunResult result = run.Play(80);
  ASSERT_EQ(result.status, 0) << result.output;
  // Twenty votes: the first bonus level (free, level 3 played) and the
  // features whose level was played are on offer; the second bonus level
  // asks for level 4, which was not played.
  const std::string store = Only(result, "store: ");
  for (const char* part : {"money=20 ", "btnBonusStoreLevel1=true", "btnBonusStoreLevel2=false",
                           "btnBonusStoreSpecialFeature3=true", "btnBonusStoreSpecialFeature2=false"}) {
    EXPECT_TRUE(Has(store, part)) << part << "\n" << store;
  }
  EXPECT_TRUE(Has(Only(result, "before yes: "), "selectedLevel=0 ")) << result.output;
  const std::string after = Only(result, "after yes: ");
  EXPECT_TRUE(Has(after, "askOpen=false") && Has(after, "bmpBonusStoreLevel1On=true")) << after;
  EXPECT_EQ(Only(result, "map: "), "map: bonus0=true bonus1=false bought=1") << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

struct Kind {
  int entry;
  int location, bonus;
  // The score booked and what the card shows for it.
  int score;
  const char* outcome;
  const char* caption;
  // The service row a player sees, with the round's services and points.
  const char* serviceRow;
};

// Each kind: the round's time stands at its duration under the goal
// summary, runs out with the bar full, and the card shows the round's
// outcome, its goal caption and its own service row, and keeps the score.
// The sample's goals: 300 (expert 500) and 300 (600) in the first studio,
// 400 (700) and 400 (800) in the second.
TEST(BonusContent, EachKindPlaysATimedRoundAndItsCardKeepsTheHighScoreForTheNextRun) {
  const Kind kinds[] = {
      {0, 0, 0, 300, "won=true", "goal", "IceTeadDelivers 3 150"},  // exactly on the goal
      {1, 0, 1, 450, "won=true", "goal", "FansServiced 3 150"},
      {2, 1, 0, 700, "won=true", "expert", "CriticsAttend 3 150"},  // exactly on the expert goal
      {3, 1, 1, 399, "won=false", "none", ""},                      // a point short; no service row
  };
  // One player plays the four rounds in turn; the next run reads what each
  // card kept.
  const zvtest::TempDir player;
  const std::string home = player.path() + "/home";
  for (const Kind& kind : kinds) {
    SCOPED_TRACE("bonus entry " + std::to_string(kind.entry));
    BonusRun run(home);
    IntoTheRound(run, kind.entry, kind.score);
    run.Append("score_card_bonus.lua",
               "print('card open: ' .. Dump(probe.level()))\n"
               "gProbeBonusResume = gfn_onScoreCardBonusResume\n"
               "function gfn_onScoreCardBonusResume()\n"
               "  local card = probe.card()\n"
               "  print('card: ' .. Dump(card))\n"
               "  local seen = {}\n"
               "  for _, row in ipairs({ 'IceTeadDelivers', 'FansServiced', 'CriticsAttend' }) do\n"
               "    local visible = true\n"
               "    for _, name in ipairs({ 'lbl' .. row, 'txtCount' .. row, 'txtScore' .. row }) do\n"
               "      visible = visible and card.shown[name] and not card.offScreen[name]\n"
               "    end\n"
               "    if visible then\n"
               "      table.insert(seen, row .. ' ' .. card.labels['txtCount' .. row] .. ' ' .. card.labels['txtScore' .. row])\n"
               "    end\n"
               "  end\n"
               "  print('service rows: ' .. table.concat(seen, '; '))\n"
               "  gProbeBonusResume()\n"
               "end\n");
    // Continue once the card has revealed its rows and its gauge has stopped.
    run.Input(Tap(2500, kSummaryOkX, kSummaryOkY) + Tap(20000, kCardContinueX, kCardContinueY));
    const RunResult result = run.Play(220);
    ASSERT_EQ(result.status, 0) << result.output;
    const std::string summary = Only(result, "summary: ");
    EXPECT_TRUE(Has(summary, "bonus=true") && Has(summary, "duration=8000 ") && Has(summary, "timeLeft=8000") &&
                Has(summary, "timeBar=0 "))
        << summary;
    // The bar's ten frames end full at the round's end.
    const std::string open = Only(result, "card open: ");
    EXPECT_TRUE(Has(open, "ending=true") && Has(open, "timeBar=9 ")) << open;
    const std::string card = Only(result, "card: ");
    EXPECT_TRUE(Has(card, kind.outcome) && Has(card, "txtTotalScore=" + std::to_string(kind.score)) &&
                Has(card, "ready=true"))
        << card;
    // The caption the gauge stopped on is the one on the screen.
    EXPECT_TRUE(Has(card, std::string("caption=") + kind.caption + " ")) << card;
    EXPECT_EQ(Only(result, "service rows: "), std::string("service rows: ") + kind.serviceRow) << card;
    // Continue ends the round and leads back to the map.
    EXPECT_EQ(result.Lines("trace: metamap").size(), 2u) << result.output;
    EXPECT_TRUE(Errors(result).empty()) << result.output;
  }

  BonusRun next(home);
  std::string kept = kSetUp;
  for (const Kind& kind : kinds) {
    kept += "print('kept " + std::to_string(kind.entry) + ": ' .. Kept(" + std::to_string(kind.location) + ", " +
            std::to_string(kind.bonus) + "))\n";
  }
  next.AfterMain(kept);
  const RunResult read = next.StartGame(5);
  ASSERT_EQ(read.status, 0) << read.output;
  for (const Kind& kind : kinds) {
    const std::string entry = "kept " + std::to_string(kind.entry) + ": ", score = std::to_string(kind.score);
    EXPECT_EQ(Only(read, entry), entry + "last=" + score + " high=" + score) << read.output;
  }
}

// The card's lines, in pixels: the first's top, their height and how many
// hold the rows and the total; the card shades every other one from the
// first (tools/anim/art_rigs.cpp, the won card's shade); the colours of the
// rows' words (white, the positive and the penalty colour of
// scripts/score_card_rows.lua), across the card; the gauge's trough before
// the goal's mark, and its fill.
constexpr int kCardLineTop = 130, kCardLineHeight = 40, kCardLines = 7;
constexpr unsigned kCardShade = 0x2C3C52, kGaugeFill = 0x5BC85B;
constexpr unsigned kCardWords[] = {0xFFFFFF, 0x8CE68C, 0xF06E64};
constexpr int kCardWordsLeft = 80, kCardWordsRight = 720;
constexpr int kTroughBeforeGoal[] = {390, 460, 450, 472};

// A drinks round won on its goal (a service row, the extras, the total)
// and a critics round won at its expert goal (a service row, the chaining,
// the extras, the total): their cards show the rows on the card's lines
// one under another from the first, as the story card's, the shaded and
// the plain lines in turn, with no line left empty between two rows (an
// empty line reads as a row missing) and nothing written below the total;
// the gauge fills to the goal's mark at least.
TEST(BonusContent, ABonusCardsRowsStandOnItsShadedLinesOneUnderAnother) {
  const struct {
    int entry, score;
    std::vector<int> written;
  } rounds[] = {{0, 300, {0, 1, 2}}, {2, 700, {0, 1, 2, 3}}};
  for (const auto& round : rounds) {
    SCOPED_TRACE("bonus entry " + std::to_string(round.entry));
    BonusRun run;
    run.DrawFrames();
    IntoTheRound(run, round.entry, round.score);
    run.Input(Tap(2500, kSummaryOkX, kSummaryOkY) + "19500 screenshot card\n");
    const RunResult result = run.Play(200);
    ASSERT_EQ(result.status, 0) << result.output;
    const std::string card = run.Frame("card");
    KeepFrame(card, std::filesystem::current_path() / "game_screen_shots", "bonus_card_" + std::to_string(round.entry));
    const FramePixels frame(card);
    ASSERT_TRUE(frame.ok());
    for (int line = 0; line < kCardLines; ++line) {
      const int top = kCardLineTop + line * kCardLineHeight, bottom = top + kCardLineHeight;
      const bool written = std::find(round.written.begin(), round.written.end(), line) != round.written.end();
      int words = 0;
      for (unsigned colour : kCardWords) words += frame.Count(kCardWordsLeft, top, kCardWordsRight, bottom, colour);
      // The card shades the lines 0, 2, 4 and 6.
      EXPECT_EQ(frame.Count(kCardWordsLeft, top, kCardWordsRight, bottom, kCardShade) > 2000, line % 2 == 0)
          << "line " << line << " " << card;
      if (written) {
        EXPECT_GT(words, 100) << "line " << line << " " << card;
      } else {
        EXPECT_EQ(words, 0) << "line " << line << " " << card;
      }
    }
    EXPECT_GT(frame.Count(kTroughBeforeGoal[0], kTroughBeforeGoal[1], kTroughBeforeGoal[2], kTroughBeforeGoal[3], kGaugeFill),
              100)
        << card;
    EXPECT_TRUE(Errors(result).empty()) << result.output;
  }
}

// The bonus levels' file has levels of its own, read over the location's:
// once the round's card is closed, a story level of the same location is
// built from the location's own levels again.
TEST(BonusContent, AStoryLevelAfterABonusRoundIsBuiltFromTheLocationsOwnLevels) {
  BonusRun run;
  zvtest::WriteFile(run.Script("mainmenu.lua"), "SWT_TRACE('mainmenu')\nSwapToModal('scripts/metamap.lua')\n");
  // The first bonus round, then, back on the map, the location's second level.
  run.Append("metamap.lua", "SWT_TRACE('metamap')\n"
                            "if gBonusPlayed then gStory = true\ngfn_createLevel(0, 1)\n"
                            "elseif not gStarted then gStarted = true\n"
                            "gsw_setCurrentUserInt('SETTING_BONUSLEVEL_0_', 1)\n"
                            "gfn_onMapSelectLevel(-1)\ngfn_onMapStartLevel()\nend");
  run.Append("score_card_bonus.lua", "gBonusPlayed = true");
  // Whichever screen the story level's flow opens first (its store or the
  // level itself) shows the level record it was built from.
  for (const char* screen : {"store.lua", "game.lua"}) {
    run.Append(screen, "if gStory then print('record: ' .. probe.levelRecord()) gStory = false end");
  }
  run.Input(Tap(2500, kSummaryOkX, kSummaryOkY) + Tap(17500, kCardContinueX, kCardContinueY));
  const RunResult result = run.Play(200);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(Only(result, "record: "), "record: location1_level2 of 10") << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

// Feature 9 (the studio pigeon) bought in the store flies in the next
// level; its picture tapped in the store switches it off, and the level after
// has none.
TEST(BonusContent, ASpecialFeatureBoughtReachesTheLevelUntilItIsSwitchedOff) {
  const std::string menu = "SWT_TRACE('mainmenu')\nDoModal('scripts/bonusstore.lua')\nSwapToModal('scripts/metamap.lua')\n";
  const std::string map = "if not gStarted then gStarted = true\ngsw_setCurrentUserInt('SETTING_BONUSLEVEL_0_', 1)\n"
                          "gfn_onMapSelectLevel(-1)\ngfn_onMapStartLevel()\nend\n"
                          "print('feature: ' .. gsw_getCurrentUserInt('SETTING_SPECIALFEATURE_8', -1))";
  BonusRun buy;
  zvtest::WriteFile(buy.Script("mainmenu.lua"), menu);
  buy.Append("metamap.lua", map);
  buy.Append("goal_summary.lua", "print('level: ' .. Dump(probe.level()))");
  buy.Input(Tap(3000, kStoreFeature9X, kStoreFeatureY) + Tap(4000, kStoreYesX, kStoreYesY) +
            Tap(5000, kStoreBackX, kStoreBackY));
  const RunResult bought = buy.Play(90);
  ASSERT_EQ(bought.status, 0) << bought.output;
  EXPECT_EQ(Only(bought, "feature: "), "feature: 1") << bought.output;
  EXPECT_TRUE(Has(Only(bought, "level: "), "pigeon=true")) << bought.output;

  BonusRun off(buy.Home());
  zvtest::WriteFile(off.Script("mainmenu.lua"), menu);
  off.Append("metamap.lua", map);
  off.Append("goal_summary.lua", "print('level: ' .. Dump(probe.level()))");
  off.Input(Tap(3000, kStoreFeature9X, kStoreFeatureY) + Tap(5000, kStoreBackX, kStoreBackY));
  const RunResult switched = off.Play(90);
  ASSERT_EQ(switched.status, 0) << switched.output;
  EXPECT_EQ(Only(switched, "feature: "), "feature: 2") << switched.output;
  EXPECT_TRUE(Has(Only(switched, "level: "), "pigeon=false")) << switched.output;
  EXPECT_TRUE(Errors(bought).empty() && Errors(switched).empty()) << bought.output << switched.output;
}

// The end of the game after the last studio (the next level asked for with
// the furthest location at 5, as the last card's Continue does): the credits
// roll to their stop, the finale presents the nine roles the player cast,
// the end flow is asked for once, the final comic shows and the main menu
// follows.
TEST(BonusContent, TheEndOfTheGameRollsTheCreditsPlaysTheFinaleOnceAndReturnsToTheMenu) {
  BonusRun run;
  run.AfterMain(std::string(kSetUp) + "Seed()\ngsw_setCurrentUserInt('SETTING_MAX_LOCATION', 5)\n"
                "for role = 0, 8 do gsw_setCurrentUserInt('SETTING_ACTOR_ROL_' .. role, role) end\n");
  zvtest::WriteFile(run.Script("mainmenu.lua"),
                    "SWT_TRACE('mainmenu')\ngMenus = (gMenus or 0) + 1\nif gMenus == 1 then gfn_onNextLevel() end\n");
  zvtest::WriteFile(run.Script("metamap.lua"), "SWT_TRACE('metamap')\nMakeDialog { name = 'metamap' }\n");
  // Credits of a short stop, so that the run stays short.
  std::string game = zvtest::ReadFile(run.Script("game.lua"));
  const std::string style = "time = 6000, loop = false, stopy = 800";
  ASSERT_NE(game.find(style), std::string::npos);
  game.replace(game.find(style), style.size(), "time = 1000, loop = false, stopy = 200");
  zvtest::WriteFile(run.Script("game.lua"), game +
                    "\nif gfn_isEndGameLevel then\n"
                    "  gProbeEndGameLevel = gfn_isEndGameLevel\n"
                    "  local flow = gfn_onEndGameLevel\n"
                    "  function gfn_onEndGameLevel()\n"
                    "    print('end flow: ' .. Dump(probe.endGame()))\n"
                    "    flow()\n"
                    "  end\n"
                    "end\n");
  run.Append("intro_comic.lua", "SWT_TRACE('comic ' .. tostring(probe.level() ~= nil))");
  std::string taps;
  for (int ms = 2000; ms <= 22000; ms += 4000) taps += Tap(ms, kComicSkipX, kComicButtonY);
  run.Input(taps);
  const RunResult result = run.Play(300);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::string flow = Only(result, "end flow: ");
  for (const char* part : {"finale=true", "step=9", "credits=true", "creditsFinished=true", "creditsScroll=200 ",
                           "creditsShown=false", "creditsRefused=false", "endRequested=true"}) {
    EXPECT_TRUE(Has(flow, part)) << part << "\n" << result.output;
  }
  // The studio's closing comic comes before the level, the final comic after
  // it, when the level is gone; the menu follows.
  const std::string out = result.output;
  const size_t end = out.find("end flow: ");
  EXPECT_EQ(result.Lines("trace: comic false").size(), 2u) << out;
  EXPECT_NE(out.find("trace: comic false", end), std::string::npos) << out;
  EXPECT_NE(out.find("trace: comic closed", end), std::string::npos) << out;
  EXPECT_NE(out.find("trace: mainmenu", end), std::string::npos) << out;
  EXPECT_EQ(result.Lines("trace: mainmenu").size(), 2u) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

// Once every studio is done, the map's season-finale button plays the end
// of the game again. The second time the end game's location is loaded
// already and the level comes at once, from inside the button's command.
TEST(BonusContent, TheMapsFinaleButtonStartsTheEndGameOnceTheGameIsDone) {
  BonusRun run;
  run.AfterMain(std::string(kSetUp) + "Seed()\ngsw_setCurrentUserInt('SETTING_MAX_LOCATION', 5)\n");
  zvtest::WriteFile(run.Script("mainmenu.lua"), "SWT_TRACE('mainmenu')\nSwapToModal('scripts/metamap.lua')\n");
  run.Append("metamap.lua", "SWT_TRACE('metamap')");
  // The first end game goes back to the map at once.
  run.Append("game.lua", "if gfn_isEndGameLevel and gfn_isEndGameLevel() then\n"
                         "  print('end game: ' .. Dump(probe.level()))\n"
                         "  gEndGames = (gEndGames or 0) + 1\n"
                         "  if gEndGames == 1 then gfn_onQuitLevel()\n gfn_showMetamap() end\n"
                         "end\n");
  run.Input(Tap(4000, kMapFinaleX, kMapFinaleY) + Tap(12000, kMapFinaleX, kMapFinaleY));
  const RunResult result = run.Play(140);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::vector<std::string> started = result.Lines("end game: ");
  ASSERT_EQ(started.size(), 2u) << result.output;
  for (const std::string& line : started) EXPECT_TRUE(Has(line, "endGame=true")) << line;
  EXPECT_EQ(result.Lines("trace: metamap").size(), 2u) << result.output;
  EXPECT_TRUE(result.Lines("Lua error").empty()) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

// Credits that could never reach their stop are refused with a line that
// quotes the script's own numbers, instead of dividing by them or holding the
// end game until the player finds Finish: no scroll time or a font size of
// 0, a time past an int, a slot height of 0 or below, a window of no height
// (0, or one below 0 or of a billion that the layout cannot resolve). The
// end game goes on to the finale and the menu as if the credits had rolled.
TEST(BonusContent, CreditsThatCouldNeverFinishAreRefusedAndTheEndGameGoesOn) {
  const struct {
    const char* style;
    const char* line;
  } cases[] = {
      {"fontsize = 0, slotheight = 720", "(time 0, fontsize 0, slotheight 720, window height 720)"},
      {"time = 1e12, fontsize = 28, slotheight = 720", "(time 1000000000000, fontsize 28, slotheight 720, "},
      {"time = 6000, fontsize = 28, slotheight = 0", "(time 6000, fontsize 28, slotheight 0, "},
      {"time = 6000, fontsize = 28, slotheight = -5", "(time 6000, fontsize 28, slotheight -5, "},
      {"time = 6000, fontsize = 28, slotheight = 720, h = 0", "slotheight 720, window height 0)"},
      {"time = 6000, fontsize = 28, slotheight = 720, h = -720", "slotheight 720, window height -720)"},
      {"time = 6000, fontsize = 28, slotheight = 720, h = 1e9", "slotheight 720, window height 1000000000)"},
  };
  // One player plays the end game once a case: each time the main menu
  // shows it asks for the end game again, as a player who has not seen it
  // yet, and its credits take the next case's style.
  std::string styles = "gCreditStyles = {\n";
  for (const auto& c : cases) styles += std::string("  { ") + c.style + " },\n";
  BonusRun run;
  run.AfterMain(std::string(kSetUp) + "Seed()\ngsw_setCurrentUserInt('SETTING_MAX_LOCATION', 5)\n" + styles + "}\n");
  zvtest::WriteFile(run.Script("mainmenu.lua"), "SWT_TRACE('mainmenu')\ngMenus = (gMenus or 0) + 1\n"
                                                "if gMenus <= #gCreditStyles then\n"
                                                "  gsw_setCurrentUserInt('SETTING_TROPHIE_END_GAME', 0)\n"
                                                "  gfn_onNextLevel()\n"
                                                "end\n");
  zvtest::WriteFile(run.Script("metamap.lua"), "SWT_TRACE('metamap')\nMakeDialog { name = 'metamap' }\n");
  std::string game = zvtest::ReadFile(run.Script("game.lua"));
  // The bundle's style with the case's values, given last, in its place.
  const std::string stop = "stopy = 800,";
  ASSERT_NE(game.find(stop), std::string::npos);
  game.insert(game.find(stop) + stop.size(),
              " time = gCreditStyles[gMenus].time, fontsize = gCreditStyles[gMenus].fontsize, "
              "slotheight = gCreditStyles[gMenus].slotheight, h = gCreditStyles[gMenus].h or 720,");
  const std::string time = "time = 6000, ";
  ASSERT_NE(game.find(time), std::string::npos);
  game.erase(game.find(time), time.size());
  zvtest::WriteFile(run.Script("game.lua"), game);
  const int count = int(std::size(cases));
  std::string taps;
  for (int ms = 2000; ms <= count * 8000 + 4000; ms += 4000) taps += Tap(ms, kComicSkipX, kComicButtonY);
  run.Input(taps);
  const RunResult result = run.Play(count * 80 + 60);
  ASSERT_EQ(result.status, 0) << result.output;
  // What each end game said, from the menu that asked for it to the next.
  std::vector<std::string> ends;
  for (size_t at = result.output.find("trace: mainmenu"); at != std::string::npos;) {
    const size_t next = result.output.find("trace: mainmenu", at + 1);
    if (next != std::string::npos) ends.push_back(result.output.substr(at, next - at));
    at = next;
  }
  ASSERT_EQ(ends.size(), std::size(cases)) << "the end game did not go on to the menu after each\n" << result.output;
  const std::string refusal =
      "Warning: wndCredits: the style must give time, fontsize and slotheight greater than 0 and the window a height ";
  EXPECT_EQ(result.Lines(refusal).size(), std::size(cases)) << result.output;
  for (size_t i = 0; i < ends.size(); ++i) {
    SCOPED_TRACE(cases[i].style);
    RunResult end;
    end.output = ends[i];
    const std::vector<std::string> refused = end.Lines(refusal);
    EXPECT_EQ(refused.size(), 1u) << end.output;
    for (const std::string& line : refused) {
      EXPECT_TRUE(Has(line, cases[i].line)) << line;
      EXPECT_TRUE(Has(line, "; the credits are not shown")) << line;
    }
  }
  EXPECT_EQ(result.Lines("trace: mainmenu").size(), std::size(cases) + 1) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

// A store whose script gives none of its children: its functions, called
// with bad indices, name each refusal and change nothing; a good purchase is
// checked and made as ever.
TEST(BonusContent, AStoreWithoutItsChildrenRefusesBadIndicesWithoutACrash) {
  BonusRun run;
  zvtest::WriteFile(run.Script("bonusstore.lua"),
                    "MakeDialog { name = 'bonusstore', wndBonusStore { name = 'wndBonusStore', x = 0, y = 0, w = 960, h = 640 } }\n"
                    "gfn_BonusStoreBuyLevel(42)\ngfn_BonusStoreBuyFeature(-1)\ngfn_BonusStoreYesButton()\n"
                    "print('refused: ' .. Dump(probe.store()))\n"
                    "gfn_BonusStoreBuyFeature(8)\ngfn_BonusStoreYesButton()\ngfn_BonusStoreNoButton()\n"
                    "print('bought: money=' .. probe.store().money .. ' feature=' .. "
                    "gsw_getCurrentUserInt('SETTING_SPECIALFEATURE_8', -1))\n");
  zvtest::WriteFile(run.Script("mainmenu.lua"), "SWT_TRACE('mainmenu')\nDoModal('scripts/bonusstore.lua')\n");
  const RunResult result = run.Play(40);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Has(Only(result, "refused: "), "money=20 ")) << result.output;
  EXPECT_EQ(result.Lines("Warning: wndBonusStore: bonus level 42 is not bought: there is no such entry").size(), 1u)
      << result.output;
  EXPECT_EQ(result.Lines("Warning: wndBonusStore: special feature -1 is not bought: there is no such entry").size(), 1u)
      << result.output;
  EXPECT_EQ(Only(result, "bought: "), "bought: money=10 feature=1") << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

}  // namespace
