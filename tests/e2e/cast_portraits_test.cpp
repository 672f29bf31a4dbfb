// The cast told from the heroine at a glance, on the casting screen of the
// real game: every actor's portrait in the row differs from the heroine's
// in the panel beside it both in the colour of the hair and in the colour of
// the clothes (Ilsa, last in the row here, once wore the heroine's red hair
// and orange). A player of the season's last level, whose open roles are
// cast, so that the row shows the actors still free. The frame stays in the
// build's "game_screen_shots".
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/casting_sight.h"
#include "e2e/frame_search.h"
#include "e2e/store_run.h"

namespace cast_portraits {

using namespace e2e;

const char kCastPlayer[] = R"(
if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end
gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 9)
for role = 0, 8 do gsw_setCurrentUserInt('SETTING_ACTOR_ROL_' .. role, role) end
)";

// The heroine's round picture on the lesson's panel (casting.lua), pixels.
// Her picture is larger than the row's, her hair a little lower in it.
constexpr FrameRegion kHeroine = {512, 322, 627, 437, 1};
constexpr unsigned kHeroineBackdrop = 0xE8D8B0;

// The colour most of a band of a portrait shows (from `top` to `bottom`,
// in hundredths of its height), its backdrop left out: across the top of
// the head (the hair), or low at the sides (the clothes, beside a scarf or a
// tie).
unsigned CommonColour(const hostkit::Image& frame, const FrameRegion& portrait, int top, int bottom, bool sides) {
  const int w = portrait.Width();
  std::map<unsigned, int> counts;
  for (int y = portrait.top + w * top / 100; y < portrait.top + w * bottom / 100; ++y) {
    for (int x = portrait.left + w * 15 / 100; x < portrait.right - w * 15 / 100; ++x) {
      if (sides && x > portrait.left + w * 40 / 100 && x < portrait.right - w * 40 / 100) continue;
      const unsigned c = PixelOf(frame, x, y);
      if (!Near(c, kCastingPortrait, 12) && !Near(c, kHeroineBackdrop, 12)) ++counts[c];
    }
  }
  unsigned best = 0;
  int most = 0;
  for (const auto& [colour, n] : counts) {
    if (n > most) best = colour, most = n;
  }
  return best;
}

TEST(CastPortraits, EveryActorIsToldFromTheHeroineByHairAndClothes) {
  GameRun run;
  run.DrawFrames();
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "100";
  run.AfterMain(kCastPlayer);
  MapRuns(run, "gfn_showCasting()");
  run.Input(Tap(1500, kPlayX, kPlayY) + "3500 screenshot casting\n");
  const RunResult result = run.StartGame(3500 / 100 + 10);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  const std::string shot = NamedFrame(run, "casting");
  KeepFrame(shot, std::filesystem::current_path() / "game_screen_shots", "cast_portraits");
  const std::shared_ptr<hostkit::Image> frame = DrawnFrame(shot);
  ASSERT_TRUE(frame);
  const unsigned heroineHair = CommonColour(*frame, kHeroine, 22, 30, false);
  const unsigned heroineClothes = CommonColour(*frame, kHeroine, 80, 92, true);
  const std::vector<FrameRegion> row = CastingPortraits(*frame, kCastingRow);
  std::string boxes;
  for (const FrameRegion& r : row) {
    boxes += " (" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
             std::to_string(r.bottom) + ")";
  }
  ASSERT_EQ(row.size(), 3u) << boxes << " in " << shot;
  for (size_t i = 0; i < row.size(); ++i) {
    const unsigned hair = CommonColour(*frame, row[i], 12, 22, false), clothes = CommonColour(*frame, row[i], 80, 92, true);
    EXPECT_GT(ColourDistance(hair, heroineHair), 25.0) << "portrait " << i << std::hex << ": hair " << hair
                                                       << ", the heroine's " << heroineHair;
    EXPECT_GT(ColourDistance(clothes, heroineClothes), 25.0) << "portrait " << i << std::hex << ": clothes " << clothes
                                                             << ", the heroine's " << heroineClothes;
  }
}

}  // namespace cast_portraits
