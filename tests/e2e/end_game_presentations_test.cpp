// The finale's presentations in the real game, as the player sees them:
// between the role's line and the actor's name stands the actor cast in the
// role, drawn as a person (a head with skin and hair over a torso in the
// actor's own clothes, legs, and shoes at the feet), on a studio's stage.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "e2e/store_run.h"

namespace {

using namespace e2e;

// Every role cast, role r with actor r % 6 (the first presentation shows
// Mara, the third Vela); a map that goes straight on to the end of the game.
const char kEveryRoleCast[] = R"(
if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end
gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 9)
gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 3)
for role = 0, 8 do gsw_setCurrentUserInt('SETTING_ACTOR_ROL_' .. role, role % 6) end
)";

// The level screen's Finish while the credits roll, in screen points.
constexpr int kFinishX = 447, kFinishY = 341;
// Where the actor stands, in pixels: between the role's line and the
// actor's name, the feet on the row below.
constexpr int kPersonBox[] = {396, 220, 564, 366};
constexpr unsigned kSkin = 0xF1C6A8, kShoes = 0x2A2230;
// The actors' own clothes.
constexpr unsigned kClothes[] = {0xC0504D, 0x4F81BD, 0x9BBB59, 0x8064A2, 0x4BACC6, 0xF79646};

struct Found {
  int count = 0;
  double meanY = 0;
};

Found Find(const std::string& png, unsigned colour) {
  Found found;
  const std::shared_ptr<hostkit::Image> image = DrawnFrame(png);
  if (!image) return found;
  long long sumY = 0;
  for (int y = kPersonBox[1]; y < kPersonBox[3]; ++y) {
    for (int x = kPersonBox[0]; x < kPersonBox[2]; ++x) {
      const uint8_t* p = &image->Rgba()[(size_t(y) * image->Width() + x) * 4];
      if (((unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2]) != colour) continue;
      ++found.count;
      sumY += y;
    }
  }
  found.meanY = found.count ? double(sumY) / found.count : 0;
  return found;
}

// A person of that actor stands there: skin above the clothes, the clothes
// above the shoes, and no other actor's clothes.
void ExpectPerson(const std::string& png, int actor, const std::string& who) {
  const Found skin = Find(png, kSkin), clothes = Find(png, kClothes[actor]), shoes = Find(png, kShoes);
  EXPECT_GT(skin.count, 150) << who << ": a face and hands";
  EXPECT_GT(clothes.count, 600) << who << ": in their own clothes";
  EXPECT_GT(shoes.count, 40) << who << ": shoes";
  EXPECT_LT(skin.meanY, clothes.meanY) << who << ": the head over the torso";
  EXPECT_LT(clothes.meanY, shoes.meanY) << who << ": the torso over the feet";
  for (int other = 0; other < 6; ++other) {
    if (other == actor) continue;
    EXPECT_LT(Find(png, kClothes[other]).count, 20) << who << " in another actor's clothes";
  }
}

TEST(EndGamePresentations, EachRoleShowsItsActorAsAPersonInTheirOwnClothes) {
  GameRun run;
  run.DrawFrames();
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  run.AfterMain(kEveryRoleCast);
  MapRuns(run, "gfn_onNextLevel()");
  // Play; Skip on the closing comic; Finish while the credits roll: the
  // finale, a presentation a second.
  const int finish = 9000, first = finish + 500, third = finish + 2450;
  run.Input(Tap(1500, kPlayX, kPlayY) + Tap(4300, kComicSkipX, kComicButtonY) + Tap(finish, kFinishX, kFinishY) +
            std::to_string(first) + " screenshot first\n" + std::to_string(third) + " screenshot third\n");
  const RunResult result = run.StartGame(third / 50 + 20);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::string firstFrame = NamedFrame(run, "first"), thirdFrame = NamedFrame(run, "third");
  KeepFrame(firstFrame, std::filesystem::current_path() / "game_screen_shots", "finale_first_lover");
  KeepFrame(thirdFrame, std::filesystem::current_path() / "game_screen_shots", "finale_competitor_person");
  ExpectPerson(firstFrame, 0, "Mara as the first lover");
  ExpectPerson(thirdFrame, 2, "Vela as the competitor");
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

}  // namespace
