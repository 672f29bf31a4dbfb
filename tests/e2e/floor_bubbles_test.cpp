// The floor's speech bubbles on the first level of the real game (its
// lesson skipped): a bubble opens with its quarter-second opening and then
// shows its wish, never standing empty for longer. Looked at every 50 ms
// from the floor's start: the two actors' bubbles as they sit down and ask
// for their scripts, and the camera man's as he falls asleep and asks for
// a sandwich (on a copy of the bundle where he falls asleep after four
// seconds). The last of them shows its wish about four and a half seconds
// in, and no bubble opens after it while nobody is served: the looks stop
// two seconds later.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/floor_sight.h"
#include "e2e/live_game.h"
#include "e2e/run_program.h"

namespace {

using namespace e2e;

// A bubble seen on the floor: where it stands, when it was first seen and
// when it first showed its wish (-1 while it has not).
struct SeenBubble {
  FrameRegion at;
  int opened = 0, wish = -1;
};

// How long the floor is looked at from its start.
constexpr int kLookedMs = 6500;

TEST(FloorBubbles, ABubbleShowsItsWishOnceItsOpeningHasPlayed) {
  LiveGame game;
  game.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  game.ReplaceInAsset("locations/location1.xml", "<hungryman_sleep value=\"25000\"/>",
                      "<hungryman_sleep value=\"4000\"/>");
  game.Begin();
  game.Send(IntoTheFloorWithoutItsLesson());
  FloorSight floor(game);
  std::vector<SeenBubble> seen;
  seen.reserve(16);
  // The frame each bubble was first seen in, and the one it first showed
  // its wish in.
  const std::filesystem::path kept = std::filesystem::current_path() / "game_screen_shots" / "floor_bubbles";
  std::filesystem::remove_all(kept);
  floor.Look(kFloorRuns, "floor");
  for (int t = 0; t < kLookedMs; t += 50) {
    floor.Look(50, "bubbles");
    for (const FrameRegion& bubble : ColourPieces(floor.Frame(), kSightBubble, kFloorArea, 800, 2)) {
      SeenBubble* known = nullptr;
      for (SeenBubble& s : seen) {
        if (std::abs(s.at.MiddleX() - bubble.MiddleX()) < 20 && std::abs(s.at.MiddleY() - bubble.MiddleY()) < 20) known = &s;
      }
      const std::string n = std::to_string(known ? known - seen.data() : seen.size());
      if (!known) {
        seen.push_back(SeenBubble{bubble, game.Now()});
        known = &seen.back();
        KeepFrame(game.FramePath("bubbles"), kept, "opened_" + n);
      }
      if (known->wish < 0 && floor.BubbleShowsAWish(bubble)) {
        known->wish = game.Now();
        KeepFrame(game.FramePath("bubbles"), kept, "wish_" + n);
      }
    }
  }
  // Aunt Dodir's props bubble from the start, the two seated actors' and the
  // camera man's.
  EXPECT_GE(seen.size(), 4u) << floor.Where();
  for (const SeenBubble& bubble : seen) {
    EXPECT_GE(bubble.wish, 0) << "an empty bubble at " << bubble.at.Describe();
    EXPECT_LE(bubble.wish - bubble.opened, 300) << "empty for long at " << bubble.at.Describe();
  }
  const RunResult result = game.Finish();
  EXPECT_EQ(result.status, 0) << result.output;
}

}  // namespace
