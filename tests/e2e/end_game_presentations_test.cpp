// The finale's presentations in the real game, as the player sees them:
// between the role's line and the actor's name stands the actor cast in the
// role, drawn as the floor draws people (a face over a torso in the actor's
// own clothes, shoes at the feet), on a studio's stage.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "e2e/store_run.h"

namespace {

using namespace e2e;

// Every role cast, role r with actor r (the first presentation shows
// Mara, the third Vela); a map that goes straight on to the end of the game.
const char kEveryRoleCast[] = R"(
if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end
gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 9)
gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 5)
for role = 0, 8 do gsw_setCurrentUserInt('SETTING_ACTOR_ROL_' .. role, role) end
)";

// The level screen's Finish while the credits roll, in screen points.
constexpr int kFinishX = 447, kFinishY = 341;
// Where the actor stands, in pixels: between the role's line and the
// actor's name, the feet on the row below (a hop lifts them a little), and
// the bands of the head, the torso and the feet.
constexpr int kPersonLeft = 396, kPersonRight = 564;
constexpr int kHeadBand[] = {226, 278}, kTorsoBand[] = {262, 322}, kFeetBand[] = {334, 366};
constexpr unsigned kShoes = 0x2A2230;
// The actors' own clothes and skin, as the floor draws them.
constexpr unsigned kClothes[] = {0xC0504D, 0x4F81BD, 0x9BBB59, 0x8064A2, 0x4BACC6, 0x1ABC9C};
constexpr unsigned kSkin[] = {0xF1C6A8, 0xE0B090, 0xC68E6A, 0x9A6A4A, 0xF5D0B5, 0xEAC0A0};

// How many pixels of that colour a band of rows holds across the person.
int InBand(const std::string& png, unsigned colour, const int* band) {
  return ColourInBox(png, colour, kPersonLeft, band[0], kPersonRight, band[1]);
}

// A person of that actor stands there: a face in the head's band, the
// actor's clothes in the torso's, shoes at the feet; no other actor's
// clothes.
void ExpectPerson(const std::string& png, int actor, const std::string& who) {
  EXPECT_GT(InBand(png, kSkin[actor], kHeadBand), 100) << who << ": a face";
  EXPECT_GT(InBand(png, kClothes[actor], kTorsoBand), 400) << who << ": in their own clothes";
  EXPECT_GT(InBand(png, kShoes, kFeetBand), 40) << who << ": shoes";
  const int whole[] = {kHeadBand[0], kFeetBand[1]};
  for (int other = 0; other < 6; ++other) {
    if (other == actor) continue;
    EXPECT_LT(InBand(png, kClothes[other], whole), 20) << who << " in another actor's clothes";
  }
}

TEST(EndGamePresentations, EachRoleShowsItsActorAsAPersonInTheirOwnClothes) {
  GameRun run;
  run.DrawFrames();
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  run.AfterMain(kEveryRoleCast);
  MapRuns(run, "if not gEnded then gEnded = true gfn_onNextLevel() end");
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
