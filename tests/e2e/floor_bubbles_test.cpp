// The floor's speech bubbles on the first level of the real game (its
// lesson skipped): a bubble shows its wish from the first frame it is seen
// in, through its quarter-second opening, never standing empty.
// - Looked at every 50 ms from the floor's start: the two actors' bubbles
//   as they sit down and ask for their scripts, and the camera man's as he
//   falls asleep and asks for a sandwich (on a copy of the bundle where he
//   falls asleep after four seconds). The last of them shows its wish about
//   four and a half seconds in, and no bubble opens after it while nobody
//   is served: the looks stop two seconds later.
// - Each actor given a script: while she reads it she wishes for nothing
//   and no bubble shows beside her; once read, her next wish shows, in a
//   bubble that is never empty. Both actors, one after the other.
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
  BeginOnTheFloor(game);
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
    EXPECT_EQ(bubble.wish, bubble.opened) << "empty as it opened at " << bubble.at.Describe();
  }
  const RunResult result = game.Finish();
  EXPECT_EQ(result.status, 0) << result.output;
}

// What the frames showed beside one actor given her script.
struct ScriptReader {
  FrameRegion at;
  // When her script's bubble was first seen gone and her next wish first
  // seen; -1 while not.
  int reading = -1, nextWish = -1;
  int emptyFrames = 0;
};

TEST(FloorBubbles, AnActorReadingHerScriptShowsNoBubbleAndHerNextWishShowsWhole) {
  LiveGame game;
  game.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  BeginOnTheFloor(game);
  FloorSight floor(game);
  floor.LookAtFloor(kFloorRuns + 6000, "seated");
  const std::vector<FrameRegion> bubbles = floor.ChairBubbles();
  ASSERT_EQ(bubbles.size(), 2u) << floor.Where();
  const FrameRegion red = floor.ScriptOnTheShelf(kSightRedScriptBand), blue = floor.ScriptOnTheShelf(kSightBlueScriptBand);
  ASSERT_TRUE(red.Found() && blue.Found()) << floor.Where();
  const bool firstRed = floor.AsksForRed(bubbles[0]);
  std::vector<ScriptReader> actors(2);
  actors[0].at = floor.FigureUnder(bubbles[firstRed ? 0 : 1]);
  actors[1].at = floor.FigureUnder(bubbles[firstRed ? 1 : 0]);
  ASSERT_TRUE(actors[0].at.Found() && actors[1].at.Found()) << floor.Where();
  // Both scripts fetched, each to its actor, at a player's pace.
  floor.Tap(red, 200);
  floor.Tap(blue, 500);
  floor.Tap(actors[0].at, 800);
  floor.Tap(actors[1].at, 1100);
  const std::filesystem::path kept = std::filesystem::current_path() / "game_screen_shots" / "floor_script_bubbles";
  std::filesystem::remove_all(kept);
  // Coarse looks until the first of them reads, then every 50 ms until both
  // wish for the next thing.
  bool fine = false;
  for (int t = 0; t < 20000 && (actors[0].nextWish < 0 || actors[1].nextWish < 0); t += fine ? 50 : 250) {
    floor.Look(fine ? 50 : 250, "script_bubbles");
    for (size_t n = 0; n < actors.size(); ++n) {
      ScriptReader& actor = actors[n];
      const std::string who = "actor" + std::to_string(n);
      const FrameRegion bubble = floor.Find(kSightBubble, FloorSight::Around(actor.at, 80), 800, 2);
      if (!bubble.Found()) {
        if (actor.reading < 0) {
          actor.reading = game.Now();
          fine = true;
          KeepFrame(game.FramePath("script_bubbles"), kept, who + "_reading");
        }
        continue;
      }
      if (!floor.BubbleShowsAWish(bubble)) {
        if (actor.emptyFrames++ == 0) KeepFrame(game.FramePath("script_bubbles"), kept, who + "_empty");
      }
      if (actor.reading >= 0 && actor.nextWish < 0) {
        actor.nextWish = game.Now();
        KeepFrame(game.FramePath("script_bubbles"), kept, who + "_next_wish");
      }
    }
  }
  for (const ScriptReader& actor : actors) {
    EXPECT_GE(actor.reading, 0) << "her script's bubble stays " << actor.at.Describe() << " " << floor.Where();
    EXPECT_GE(actor.nextWish, 0) << "no next wish " << actor.at.Describe() << " " << floor.Where();
    // She reads for a while (over a second), not a bubble lost for a frame.
    if (actor.reading >= 0 && actor.nextWish >= 0) {
      EXPECT_GE(actor.nextWish - actor.reading, 1000);
    }
    EXPECT_EQ(actor.emptyFrames, 0) << "an empty bubble beside " << actor.at.Describe();
  }
  const RunResult result = game.Finish();
  EXPECT_EQ(result.status, 0) << result.output;
}

}  // namespace
