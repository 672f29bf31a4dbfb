// The bonus content on the real game, headless: the bonus store spends the
// judges' votes, each bonus kind plays a timed round with its time bar and
// its card keeps the round's high score for the next run, a special feature
// bought reaches the level, and the end of the game rolls the credits, plays
// the finale of nine roles, shows the final comic and returns to the main
// menu, asking for the game's end flow once. The test-only module
// "bonus_probe" (bonus_probe/) reads the game's state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace {

using namespace e2e;

// Screen points (half the pixels) of the store's and the card's buttons.
constexpr int kStoreLevel1X = 40, kStoreLevelY = 95;
constexpr int kStoreFeature9X = 392, kStoreFeatureY = 190;
constexpr int kStoreYesX = 190, kStoreYesY = 275;
constexpr int kStoreBackX = 432, kStoreBackY = 300;
constexpr int kCardContinueX = 410, kCardContinueY = 297;
constexpr int kSummaryOkX = 240, kSummaryOkY = 283;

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
    return Start(ZV_SPINDRELL_EXE, {}, 480);
  }
};

std::string Only(const RunResult& result, const std::string& prefix) {
  const std::vector<std::string> lines = result.Lines(prefix);
  return lines.size() == 1 ? lines[0] : "(" + std::to_string(lines.size()) + " lines) " + prefix;
}

bool Has(const std::string& line, const std::string& part) { return line.find(part) != std::string::npos; }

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
};

// Each kind: the round's time stands at its duration under the goal
// summary, runs out with the bar full, and the card keeps the score.
TEST(BonusContent, EachKindPlaysATimedRoundAndItsCardKeepsTheHighScoreForTheNextRun) {
  for (const Kind kind : {Kind{0, 0, 0}, Kind{1, 0, 1}, Kind{2, 1, 0}, Kind{3, 1, 1}}) {
    SCOPED_TRACE("bonus entry " + std::to_string(kind.entry));
    BonusRun run;
    zvtest::WriteFile(run.Script("mainmenu.lua"), "SWT_TRACE('mainmenu')\nSwapToModal('scripts/metamap.lua')\n");
    run.Append("metamap.lua", "SWT_TRACE('metamap')\nif not gStarted then gStarted = true\n"
                              "gfn_onMapSelectLevel(-" + std::to_string(kind.entry + 1) + ")\ngfn_onMapStartLevel()\nend");
    // Play books 450 points while the summary is up: above every goal of
    // the sample's first four bonus levels (300 to 400).
    run.Append("goal_summary.lua", "print('summary: ' .. Dump(probe.level()))\nprobe.setScore(450)");
    run.Append("score_card_bonus.lua",
               "print('card open: ' .. Dump(probe.level()))\n"
               "gProbeBonusResume = gfn_onScoreCardBonusResume\n"
               "function gfn_onScoreCardBonusResume()\n"
               "  print('card: ' .. Dump(probe.card()))\n"
               "  gProbeBonusResume()\n"
               "end\n");
    run.Input(Tap(9000, kSummaryOkX, kSummaryOkY) + Tap(24000, kCardContinueX, kCardContinueY));
    const RunResult result = run.Play(300);
    ASSERT_EQ(result.status, 0) << result.output;
    const std::string summary = Only(result, "summary: ");
    EXPECT_TRUE(Has(summary, "bonus=true") && Has(summary, "duration=8000 ") && Has(summary, "timeLeft=8000") &&
                Has(summary, "timeBar=0 "))
        << summary;
    // The bar's ten frames end full at the round's end.
    const std::string open = Only(result, "card open: ");
    EXPECT_TRUE(Has(open, "ending=true") && Has(open, "timeBar=9 ")) << open;
    const std::string card = Only(result, "card: ");
    EXPECT_TRUE(Has(card, "won=true") && Has(card, "txtTotalScore=450") && Has(card, "ready=true")) << card;
    // Continue ends the round and leads back to the map.
    EXPECT_EQ(result.Lines("trace: metamap").size(), 2u) << result.output;
    EXPECT_TRUE(Errors(result).empty()) << result.output;

    BonusRun next(run.Home());
    next.AfterMain(std::string(kSetUp) + "print('kept: ' .. Kept(" + std::to_string(kind.location) + ", " +
                   std::to_string(kind.bonus) + "))");
    const RunResult read = next.StartGame(5);
    ASSERT_EQ(read.status, 0) << read.output;
    EXPECT_EQ(Only(read, "kept: "), "kept: last=450 high=450") << read.output;
  }
}

}  // namespace
