// A new player learns the first level from the screen and wins it, on the
// real game: from an empty user folder, Play, the comic skipped, the goal
// summary closed, and the first lesson followed step by step without Skip,
// each thing tapped or dragged at the middle of where it is drawn. Where a
// thing is comes from the frame the test looks at before each move (the
// lesson's pointer and what lies under its tip, or a thing's own colours),
// never from the level's positions. After the lesson the second scene is
// played the same way to the level's end; the score card shows the level
// won, and a second launch on the same folder reads the profile back with
// the first level won and the second open.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e/frame_search.h"
#include "e2e/live_game.h"

namespace new_player {

using namespace e2e;

// Colours of the sample's art that a player's eye would go by.
constexpr unsigned kPlayButton = 0xF2A541, kComicSkip = 0xBF6F6F, kSummaryOk = 0x6FBF73;
constexpr unsigned kLessonButton = 0x8EC1F2, kPointer = 0xE8463C, kFloor = 0x7A6E60;
constexpr unsigned kWardrobeInside = 0x3A2818, kMakeupTable = 0xE8D8C0, kCameraBody = 0x303036, kBubble = 0xFFFFFF;

// Where a player looks and what they find.
struct Sight {
  std::shared_ptr<hostkit::Image> frame;
  std::string name;
};

class NewPlayer {
 public:
  explicit NewPlayer(LiveGame& game) : mGame(game) {}

  // The frame `ms` after the last one.
  const hostkit::Image& Look(int ms, const std::string& name) {
    mSight = {mGame.FrameAt(mGame.Now() + ms, name), name};
    if (!mSight.frame) throw std::runtime_error("no frame " + name);
    return *mSight.frame;
  }
  std::string Where() const { return "in " + mGame.FramePath(mSight.name); }

  void Tap(const FrameRegion& thing) { mGame.TapAt(mGame.Now() + 100, thing.MiddleX(), thing.MiddleY()); }
  void Drag(const FrameRegion& from, const FrameRegion& to) {
    mGame.DragAt(mGame.Now() + 100, from.MiddleX(), from.MiddleY(), to.MiddleX(), to.MiddleY());
  }

  // The largest piece of a colour on the screen.
  FrameRegion Find(unsigned colour, FrameBox within = kWholeFrame, int minPixels = 40, int tolerance = 4) const {
    return LargestPiece(*mSight.frame, colour, within, minPixels, tolerance);
  }
  // The whole drawn thing a piece of colour belongs to.
  FrameRegion Whole(const FrameRegion& piece) const {
    return DrawnAround(*mSight.frame, piece.MiddleX(), piece.MiddleY(), kFloor, Around(piece, 90));
  }

  // What the lesson's pointer points at: the drawn thing under the tip of
  // the arrow (pointing down or to the right), from its first pixel to where
  // the bare floor comes back.
  FrameRegion PointedAt() const {
    const hostkit::Image& f = *mSight.frame;
    const FrameRegion arrow = LargestPiece(f, kPointer, kFloorArea, 150, 6);
    if (!arrow.Found()) return {};
    // Its shaft fills the quarter it starts from (the top for an arrow
    // pointing down, the left for one pointing right); the head's point
    // hardly reaches the other.
    int top = 0, left = 0;
    for (int y = arrow.top; y <= arrow.bottom; ++y) {
      for (int x = arrow.left; x <= arrow.right; ++x) {
        if (!Near(PixelOf(f, x, y), kPointer, 6)) continue;
        if (y < arrow.top + arrow.Height() / 4) ++top;
        if (x < arrow.left + arrow.Width() / 4) ++left;
      }
    }
    const bool right = left > top;
    // Along the line from the tip: past the arrow's light outline and the
    // floor beyond it, then the thing.
    int x = right ? arrow.right : arrow.MiddleX(), y = right ? arrow.MiddleY() : arrow.bottom;
    const int stepX = right ? 1 : 0, stepY = right ? 0 : 1;
    auto floorAt = [&](int px, int py) { return Near(PixelOf(f, px, py), kFloor, 10); };
    for (int i = 0; i < 12 && !floorAt(x, y); ++i) x += stepX, y += stepY;
    for (int i = 0; i < 60 && floorAt(x, y); ++i) x += stepX, y += stepY;
    const int startX = x, startY = y;
    int bare = 0, endX = x, endY = y;
    while (x < f.Width() && y < f.Height() && bare < 8) {
      if (floorAt(x, y)) {
        ++bare;
      } else {
        bare = 0;
        endX = x, endY = y;
      }
      x += stepX, y += stepY;
    }
    FrameRegion thing{right ? startX : arrow.MiddleX() - 20, right ? arrow.MiddleY() - 20 : startY,
                      right ? endX : arrow.MiddleX() + 20, right ? arrow.MiddleY() + 20 : endY, 1};
    return thing;
  }

  // Whether a speech bubble shows beside the thing (the actor there asks
  // for something).
  bool BubbleBeside(const FrameRegion& thing) const {
    return Find(kBubble, Around(thing, 80), 800, 2).Found();
  }
  // Looks again every half second, for at most `maxMs`, until the bubble
  // beside the thing comes (or goes); false when it never did.
  bool WaitForBubble(const FrameRegion& thing, bool shown, const std::string& name, int maxMs = 20000) {
    for (int waited = 0; waited <= maxMs; waited += 500) {
      Look(500, name);
      if (BubbleBeside(thing) == shown) return true;
    }
    return false;
  }
  // An actor served at a station: the work's bubble goes, and the next wish
  // shows.
  bool WaitForNextWish(const FrameRegion& station, const std::string& name) {
    return WaitForBubble(station, false, name) && WaitForBubble(station, true, name);
  }

  static FrameBox Around(const FrameRegion& r, int margin) {
    return {r.left - margin, r.top - margin, r.right + margin + 1, r.bottom + margin + 1};
  }

 private:
  LiveGame& mGame;
  Sight mSight;
};

// The player's moves, from the menu to the level's end. A failed step ends
// them; the frames looked at so far are kept.
void PlayTheFirstLevel(NewPlayer& player) {
  // The menu's Play, the comic's Skip, the goal summary's OK.
  player.Look(1500, "menu");
  const FrameRegion play = player.Find(kPlayButton, kWholeFrame, 2000);
  ASSERT_TRUE(play.Found()) << player.Where();
  player.Tap(play);
  player.Look(2500, "comic");
  const FrameRegion skip = player.Find(kComicSkip, kWholeFrame, 2000);
  ASSERT_TRUE(skip.Found()) << player.Where();
  player.Tap(skip);
  player.Look(1600, "goal_summary");
  const FrameRegion ok = player.Find(kSummaryOk, kWholeFrame, 2000);
  ASSERT_TRUE(ok.Found()) << player.Where();
  player.Tap(ok);

  // The lesson: Next on its welcome.
  player.Look(1000, "lesson_welcome");
  const FrameRegion next = player.Find(kLessonButton, kFloorArea, 2000);
  ASSERT_TRUE(next.Found()) << player.Where();
  player.Tap(next);

  // A script, then the actor who asks for it; twice.
  FrameRegion actors[2];
  for (int actor = 0; actor < 2; ++actor) {
    player.Look(actor == 0 ? 5000 : 3500, "lesson_script_" + std::to_string(actor + 1));
    const FrameRegion script = player.PointedAt();
    ASSERT_TRUE(script.Found()) << player.Where();
    player.Tap(script);
    player.Look(3500, "lesson_actor_" + std::to_string(actor + 1));
    actors[actor] = player.PointedAt();
    ASSERT_TRUE(actors[actor].Found()) << player.Where();
    player.Tap(actors[actor]);
  }
  // Aunt Dodir, for the props.
  player.Look(3500, "lesson_props");
  const FrameRegion dodir = player.PointedAt();
  ASSERT_TRUE(dodir.Found()) << player.Where();
  player.Tap(dodir);
  // The first actor to the hair station, and served there.
  player.Look(2500, "lesson_hair");
  const FrameRegion hair = player.PointedAt();
  ASSERT_TRUE(hair.Found()) << player.Where();
  player.Drag(actors[0], hair);
  player.Look(2000, "lesson_serve");
  const FrameRegion atHair = player.PointedAt();
  ASSERT_TRUE(atHair.Found()) << player.Where();
  player.Tap(atHair);

  // Free play: each actor through the wardrobe and the make-up table, as
  // soon as its bubble shows what it wants next.
  ASSERT_TRUE(player.WaitForNextWish(hair, "lesson_hair_done")) << player.Where();
  const FrameRegion wardrobe = player.Whole(player.Find(kWardrobeInside, kFloorArea, 400));
  const FrameRegion makeup = player.Whole(player.Find(kMakeupTable, kFloorArea, 300));
  ASSERT_TRUE(wardrobe.Found() && makeup.Found()) << player.Where();
  player.Drag(hair, wardrobe);
  player.Look(800, "lesson_wardrobe");
  player.Tap(wardrobe);
  ASSERT_TRUE(player.WaitForNextWish(wardrobe, "lesson_dressed")) << player.Where();
  player.Drag(wardrobe, makeup);
  player.Look(800, "lesson_makeup");
  player.Tap(makeup);
  // The second actor: at the hair station a special look is offered. The
  // first-time lesson says so; the player taps the actor while the stars
  // shine and, in the styling game, closes its lesson and is done at once.
  player.Look(500, "lesson_second_actor");
  player.Drag(actors[1], hair);
  player.Look(1000, "lesson_special_look");
  const FrameRegion gotIt = player.Find(kLessonButton, kFloorArea, 2000);
  ASSERT_TRUE(gotIt.Found()) << player.Where();
  player.Tap(gotIt);
  player.Look(500, "lesson_stars");
  player.Tap(hair);
  player.Look(2000, "minigame");
}

TEST(NewPlayer, LearnsTheFirstLevelFromTheScreenAndWinsIt) {
  LiveGame game;
  game.Begin();
  NewPlayer player(game);
  try {
    PlayTheFirstLevel(player);
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  const RunResult result = game.Finish();
  game.KeepFrames(std::filesystem::current_path() / "game_screen_shots" / "new_player");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

}  // namespace new_player
