// Everything the bonus store sells, bought and used as a player does: the
// store's entries found in its frame and bought with its own Yes, every
// bonus level then played from the map to its own card (the rounds of the
// third to fifth studios among them, which once replayed others' rounds or
// led back to the map), with no warning or error line on the way, and the
// floor of a round with every special feature owned kept as a frame, its
// juice barrel taking a tap on its top. The
// test-only module "bonus_probe" reads the round and books the score a
// round's play would reach (its goal), so that each card is a won one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "e2e/frame_search.h"
#include "e2e/live_game.h"

// Its own namespace: the end-to-end tests are compiled in unity batches.
namespace bonus_store_sales {

using namespace e2e;

// The store's entry that can be bought (a glaze over its picture), the
// green of the store's Yes, the goal summary's OK and the card's Continue,
// and the map's orange Play.
constexpr unsigned kBuyable = 0x797989, kGreenButton = 0x6FBF73, kMapPlayOrange = 0xF2A541;
// The map's new-trophy popup, a dark panel over the dimmed map.
constexpr unsigned kTrophyPopup = 0x202838;
constexpr FrameBox kTrophyPopupBox = {120, 300, 580, 560};
// The places of the front end a player taps (pixels): the menu's Trophies
// and Play, the trophies' way to the bonus store and Back, the store's
// Back, the map's Play and Back, and the map's bonus button of entry b.
constexpr int kTrophiesX = 480, kTrophiesY = 650, kMenuPlayX = 480, kMenuPlayY = 465;
constexpr int kBonusShopX = 160, kBonusShopY = 665, kBackX = 865, kBackY = 665;
constexpr int kStoreBackX = 865, kStoreBackY = 670, kMapPlayX = 800, kMapPlayY = 565, kMapBackX = 865, kMapBackY = 50;
int BonusButtonX(int entry) { return 48 + entry * 62; }
constexpr int kBonusButtonY = 668;
// The juice barrel's staves (the drink maker with its feature owned), where
// the first studio's drink maker stands, and the green mark of a touch the
// heroine has queued.
constexpr unsigned kBarrelStave = 0xB07A40, kQueuedMark = 0x40C040;
constexpr FrameBox kBarrelArea = {600, 400, 750, 560};
// Where the store's entries, its question and the buttons lie.
constexpr FrameBox kStoreEntries = {0, 140, 960, 430}, kQuestion = {0, 540, 960, 660};
constexpr FrameBox kSummaryOk = {380, 560, 580, 650}, kCardContinue = {700, 620, 940, 710};
constexpr FrameBox kMapPlay = {680, 520, 920, 610};

// A player with every judge's vote of the fifty levels (250 votes), the
// levels the bonus levels and the features ask for played with a score,
// in the second studio; every role cast.
const char kSetUp[] = R"(
probe = bonus_probe
if gsw_getNumUsers() == 0 then
  gsw_createNewUser('Ann')
  for l = 0, 4 do for v = 0, 9 do for j = 0, 4 do
    gsw_setCurrentUserInt('SETTING_JUGDEVOTE_' .. l .. '_' .. v .. '_' .. j, 1)
  end end end
  for _, level in ipairs({ '0_0', '0_1', '0_2', '0_3', '0_4', '0_5', '1_1', '1_3' }) do
    gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_' .. level, 500)
  end
  gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 1)
  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 4)
  for role = 0, 8 do gsw_setCurrentUserInt('SETTING_ACTOR_ROL_' .. role, role) end
end
)";

class SalesGame : public LiveGame {
 public:
  SalesGame() {
    env["LD_PRELOAD"] = ZV_BONUS_PROBE;
    const char* asan = std::getenv("ASAN_OPTIONS");
    env["ASAN_OPTIONS"] = std::string(asan ? asan : "") + ":verify_asan_link_order=0";
    env["HOSTKIT_VIRTUAL_CLOCK"] = "100";
    // Rounds of eight seconds keep the run short.
    for (int location = 1; location <= 5; ++location) {
      const std::string file = bundle + "/assets/locations/location" + std::to_string(location) + ".xml";
      std::string text = zvtest::ReadFile(file);
      for (const std::string time : {"time=\"90000\"", "time=\"60000\""}) {
        for (size_t at = text.find(time); at != std::string::npos; at = text.find(time)) {
          text.replace(at, time.size(), "time=\"8000\"");
        }
      }
      zvtest::WriteFile(file, text);
    }
    AfterMain(kSetUp);
    // Each round's record and, at its card, what the card says; each map
    // the trophies the profile holds.
    Append("goal_summary.lua", "if probe.level() and probe.level().bonus then\n"
                               "  print('round: ' .. probe.levelRecord())\n  probe.reachGoal()\nend");
    Append("score_card_bonus.lua", "gProbeBonusResume = gfn_onScoreCardBonusResume\n"
                                   "function gfn_onScoreCardBonusResume()\n"
                                   "  local card = probe.card()\n"
                                   "  print('card: ' .. tostring(card and card.labels.lblScoreCardBonusSubtitle) .. "
                                   "' won=' .. tostring(card and card.won))\n"
                                   "  gProbeBonusResume()\n"
                                   "end");
    Append("metamap.lua", "print('trophies: all bonus levels ' .. gsw_getCurrentUserInt('SETTING_TROPHIE_BONUSLEVEL_FINISH', 0) "
                          ".. ', fifteen purchases ' .. gsw_getCurrentUserInt('SETTING_TROPHIE_BUY15_FEATURES', 0))");
  }

  void Append(const std::string& script, const std::string& lua) {
    zvtest::WriteFile(Script(script), zvtest::ReadFile(Script(script)) + "\n" + lua + "\n");
  }

  // Looks at frames a second of game time apart until `seen` holds, from
  // `ms` on for at most `within` ms; the time it held, or -1.
  template <class Seen>
  int Until(int ms, int within, const std::string& name, Seen seen) {
    for (int t = ms; t <= ms + within; t += 1000) {
      const auto frame = FrameAt(t, name);
      if (!frame) return -1;
      if (seen(*frame)) return t;
    }
    ADD_FAILURE() << name << ": not seen within " << within << " ms";
    return -1;
  }

  // The store open: buys every entry it shows as buyable, one after the
  // other, each through its question's Yes; how many it bought.
  int BuyEverything(int& t, const std::string& visit) {
    int bought = 0;
    for (int n = 0; n < 20; ++n) {
      const auto frame = FrameAt(t, visit + "_" + std::to_string(n));
      if (!frame) return bought;
      std::vector<FrameRegion> entries = ColourPieces(*frame, kBuyable, kStoreEntries, 600);
      if (entries.empty()) break;
      std::sort(entries.begin(), entries.end(), [](const FrameRegion& a, const FrameRegion& b) {
        return a.top / 100 != b.top / 100 ? a.top < b.top : a.left < b.left;
      });
      TapAt(t + 100, entries.front().MiddleX(), entries.front().MiddleY());
      const auto question = FrameAt(t + 700, visit + "_question");
      if (!question) return bought;
      const FrameRegion yes = LargestPiece(*question, kGreenButton, kQuestion, 500);
      if (!yes.Found()) {
        ADD_FAILURE() << visit << ": no Yes under the question";
        return bought;
      }
      TapAt(t + 800, yes.MiddleX(), yes.MiddleY());
      ++bought;
      t += 1500;
    }
    return bought;
  }

  // Waits for the map, its new-trophy popups answered by their Continue;
  // the time the map takes taps, or -1.
  int UntilTheMap(int ms) {
    int t = ms;
    for (int popups = 0; popups < 4; ++popups) {
      bool popup = false;
      t = Until(t, 20000, "map", [&](const hostkit::Image& f) {
        popup = LargestPiece(f, kTrophyPopup, kTrophyPopupBox, 20000).Found();
        return popup || LargestPiece(f, kMapPlayOrange, kMapPlay, 2000).Found();
      });
      if (t < 0 || !popup) return t;
      TapAt(t + 100, 350, 500);
      t += 1500;
    }
    return t;
  }

  // From the menu into the store.
  void IntoTheStore(int& t) {
    TapAt(t, kTrophiesX, kTrophiesY);
    TapAt(t + 1500, kBonusShopX, kBonusShopY);
    t += 3500;
  }

  // From the store back to the menu and on to the map.
  void StoreToMap(int& t) {
    TapAt(t, kStoreBackX, kStoreBackY);
    TapAt(t + 1500, kBackX, kBackY);
    TapAt(t + 3000, kMenuPlayX, kMenuPlayY);
    t = UntilTheMap(t + 4000);
  }

  // The juice barrel found by its staves (pieces between its hoops): a tap
  // on their upper part sends the heroine to it, the mark of her queued
  // touch showing on the barrel where none was before.
  void TouchTheBarrelsTop(int ms, const hostkit::Image& floor) {
    FrameRegion barrel;
    for (const FrameRegion& stave : ColourPieces(floor, kBarrelStave, kBarrelArea, 40, 6)) {
      barrel.left = barrel.Found() ? std::min(barrel.left, stave.left) : stave.left;
      barrel.top = barrel.Found() ? std::min(barrel.top, stave.top) : stave.top;
      barrel.right = std::max(barrel.right, stave.right);
      barrel.bottom = std::max(barrel.bottom, stave.bottom);
      barrel.count += stave.count;
    }
    ASSERT_GT(barrel.count, 600) << "no juice barrel: " << barrel.Describe();
    const FrameBox on = {barrel.left, barrel.top, barrel.right + 1, barrel.bottom + 1};
    EXPECT_EQ(PixelsOf(floor, kQueuedMark, on, 8), 0);
    TapAt(ms + 100, barrel.MiddleX(), barrel.top + barrel.Height() / 6);
    const auto touched = FrameAt(ms + 300, "barrel_touched");
    ASSERT_TRUE(touched);
    EXPECT_GT(PixelsOf(*touched, kQueuedMark, on, 8), 100) << "a tap on the barrel's top was not taken: "
                                                            << barrel.Describe();
  }

  // Plays bonus entry b from the map to its card and back to the map;
  // keeps a frame of its floor under the name given, if any.
  bool PlayRound(int& t, int entry, const std::string& floorFrame = std::string()) {
    const std::string name = "B" + std::to_string(entry + 1);
    TapAt(t, BonusButtonX(entry), kBonusButtonY);
    TapAt(t + 300, kMapPlayX, kMapPlayY);
    t = Until(t + 1000, 20000, name + "_summary", [](const hostkit::Image& f) {
      return LargestPiece(f, kGreenButton, kSummaryOk, 2000).Found();
    });
    if (t < 0) return false;
    TapAt(t + 100, (kSummaryOk.left + kSummaryOk.right) / 2, 605);
    if (!floorFrame.empty()) {
      const auto floor = FrameAt(t + 3000, floorFrame);
      if (!floor) return false;
      TouchTheBarrelsTop(t + 3000, *floor);
    }
    t = Until(t + 9000, 60000, name + "_card", [](const hostkit::Image& f) {
      return LargestPiece(f, kGreenButton, kCardContinue, 2000).Found();
    });
    if (t < 0) return false;
    FrameAt(t, name + "_card");
    const FrameRegion go = LargestPiece(*FrameAt(t + 100, name + "_card"), kGreenButton, kCardContinue, 2000);
    TapAt(t + 200, go.MiddleX(), go.MiddleY());
    t = UntilTheMap(t + 2000);
    return t >= 0;
  }
};

TEST(BonusStoreSales, EverythingTheStoreSellsIsBoughtByItsButtonsAndEveryBonusLevelPlaysItsOwnRoundToItsCard) {
  SalesGame game;
  // The frames looked at stay for a person to look at, whatever happens.
  struct KeepFrames {
    SalesGame& game;
    ~KeepFrames() { game.KeepFrames(std::filesystem::path(ZV_E2E_SHOTS_DIR) / "bonus_store_sales"); }
  } keep{game};
  game.Begin();
  int t = 1500;
  // First visit: the six bonus levels whose levels were played and the ten
  // special features.
  game.IntoTheStore(t);
  EXPECT_EQ(game.BuyEverything(t, "store_first"), 16);
  game.StoreToMap(t);
  ASSERT_GE(t, 0);
  // Every bonus level bought so far, the first with every feature owned.
  for (int entry : {0, 1, 2, 3, 8, 9}) {
    ASSERT_TRUE(game.PlayRound(t, entry, entry == 0 ? "floor_every_feature" : "")) << "B" << entry + 1;
  }
  // Second visit: the four that ask for a bonus level played.
  game.TapAt(t + 100, kMapBackX, kMapBackY);
  t += 1600;
  game.IntoTheStore(t);
  EXPECT_EQ(game.BuyEverything(t, "store_second"), 4);
  game.StoreToMap(t);
  ASSERT_GE(t, 0);
  for (int entry : {4, 5, 6, 7}) ASSERT_TRUE(game.PlayRound(t, entry)) << "B" << entry + 1;
  const auto floor = hostkit::Image::FromFile(game.FramePath("floor_every_feature"));
  const RunResult result = game.Finish();
  ASSERT_EQ(result.status, 0) << result.output;

  // Ten rounds, each its own level record, in the order played.
  const std::vector<std::string> expected = {
      "round: location1_bonus1 of 2", "round: location1_bonus2 of 2", "round: location2_bonus1 of 2",
      "round: location2_bonus2 of 2", "round: location5_bonus1 of 2", "round: location5_bonus2 of 2",
      "round: location3_bonus1 of 2", "round: location3_bonus2 of 2", "round: location4_bonus1 of 2",
      "round: location4_bonus2 of 2"};
  EXPECT_EQ(result.Lines("round: "), expected) << result.output;
  // Each to a won card of its own location and bonus level.
  const std::vector<std::string> cards = result.Lines("card: ");
  ASSERT_EQ(cards.size(), 10u) << result.output;
  const int locations[] = {1, 1, 2, 2, 5, 5, 3, 3, 4, 4};
  for (size_t i = 0; i < cards.size(); ++i) {
    // Named as the map's bonus row numbers it.
    const std::string subtitle = "Bonus level " + std::to_string((locations[i] - 1) * 2 + int(i % 2) + 1);
    EXPECT_EQ(cards[i], "card: " + subtitle + " won=true") << i;
  }
  // Twenty purchases and every bonus level at its goal: both trophies.
  const std::vector<std::string> trophies = result.Lines("trophies: ");
  ASSERT_FALSE(trophies.empty());
  EXPECT_EQ(trophies.back(), "trophies: all bonus levels 1, fifteen purchases 1") << result.output;
  // No warning but the usage reports' upload at exit, which the run sends
  // to a server that is not there.
  for (const std::string& line : result.Lines("Warning")) {
    EXPECT_NE(line.find("HTTP request to http://127.0.0.1:"), std::string::npos) << line;
  }
  EXPECT_TRUE(Errors(result).empty()) << result.output;

  // The floor with every feature owned: the brass bin, the velvet chairs,
  // the golden clapperboard's table cloth and the bubbles' gold are drawn.
  ASSERT_TRUE(floor);
  for (const unsigned colour : {0xD8B040u, 0x7A1426u, 0xE5C100u}) {
    EXPECT_GT(PixelsOf(*floor, colour, kFloorArea, 2), 30) << std::hex << colour;
  }
}

}  // namespace bonus_store_sales
