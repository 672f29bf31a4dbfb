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

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "e2e/frame_search.h"
#include "e2e/live_game.h"

namespace new_player {

using namespace e2e;

// Colours of the sample's art that a player's eye would go by.
constexpr unsigned kPlayButton = 0xF2A541, kComicSkip = 0xBF6F6F, kGreenButton = 0x6FBF73;
constexpr unsigned kLessonButton = 0x8EC1F2, kPointer = 0xE8463C, kFloor = 0x7A6E60;
constexpr unsigned kWardrobeInside = 0x3A2818, kMakeupTable = 0xE8D8C0, kCameraBody = 0x303036, kBubble = 0xFFFFFF;
// The game's two colours of the first level, as a wish bubble shows them,
// and the bands of the scripts on the shelf in the same two colours.
constexpr unsigned kRed = 0xD64541, kBlue = 0x3465A4, kRedScriptBand = 0xE07466, kBlueScriptBand = 0x6A8BAD;
constexpr unsigned kScriptPaper = 0xF7F2DE;
constexpr unsigned kAuntDodir = 0x632A8D, kCameraManSweater = 0x7F7F7F, kFoodMaker = 0xB5651D;
// The score card's backdrop, which hides the floor.
constexpr unsigned kScoreCardBackdrop = 0x1E2A38;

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

  // A tap `afterMs` after the frame looked at (two taps of one look queue
  // two jobs for Dorov).
  void Tap(const FrameRegion& thing, int afterMs = 100) {
    mGame.TapAt(mGame.Now() + afterMs, thing.MiddleX(), thing.MiddleY());
  }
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

  // The wish bubbles on the floor, left to right.
  std::vector<FrameRegion> Bubbles() const {
    std::vector<FrameRegion> bubbles = ColourPieces(*mSight.frame, kBubble, kFloorArea, 800, 2);
    std::sort(bubbles.begin(), bubbles.end(), [](const FrameRegion& a, const FrameRegion& b) { return a.left < b.left; });
    return bubbles;
  }
  // The figure a bubble belongs to: the drawn thing under the bubble's left
  // edge, from its head down to where the floor comes back.
  FrameRegion FigureUnder(const FrameRegion& bubble) const {
    const hostkit::Image& f = *mSight.frame;
    const int x = bubble.left - 10;
    int y = bubble.top;
    while (y < f.Height() && Near(PixelOf(f, x, y), kFloor, 10)) ++y;
    const int top = y;
    int bare = 0, bottom = y;
    for (; y < f.Height() && bare < 8; ++y) {
      if (Near(PixelOf(f, x, y), kFloor, 10)) {
        ++bare;
      } else {
        bare = 0;
        bottom = y;
      }
    }
    return FrameRegion{x - 20, top, x + 20, bottom, 1};
  }
  // The colour of the script a bubble asks for.
  unsigned ScriptColourIn(const FrameRegion& bubble) const {
    const FrameBox box = Around(bubble, 0);
    return Find(kRed, box, 1, 6).count >= Find(kBlue, box, 1, 6).count ? kRed : kBlue;
  }
  // The script of that colour on the shelf: a sheet of paper whose band,
  // along its top, has the colour.
  FrameRegion ScriptOnTheShelf(unsigned colour) const {
    const unsigned band = colour == kRed ? kRedScriptBand : kBlueScriptBand;
    for (const FrameRegion& sheet : ColourPieces(*mSight.frame, kScriptPaper, kFloorArea, 200, 8)) {
      const FrameBox top = {sheet.left, sheet.top - 14, sheet.right + 1, sheet.top};
      if (Find(band, top, 30, 12).Found()) return FrameRegion{sheet.left, sheet.top - 12, sheet.right, sheet.bottom, 1};
    }
    return {};
  }

  static FrameBox Around(const FrameRegion& r, int margin) {
    return {r.left - margin, r.top - margin, r.right + margin + 1, r.bottom + margin + 1};
  }

 private:
  LiveGame& mGame;
  Sight mSight;
};

// What a wish bubble shows, told by the colours of its picture.
enum class Wish { None, Script, Hair, Wardrobe, Makeup, Heroine, Sandwich, Drink, Camera, Props, Broom, Ready, Waiting };

struct WishLook {
  Wish wish;
  unsigned colour;
};
const WishLook kWishLooks[] = {
    {Wish::Sandwich, 0xE3C16F}, {Wish::Hair, 0x8B5A2B},    {Wish::Wardrobe, 0x6B8E23}, {Wish::Makeup, 0xD03050},
    {Wish::Heroine, 0xB8442A},  {Wish::Camera, 0x303036},  {Wish::Broom, 0xA67C52},    {Wish::Ready, 0xF2D544},
    {Wish::Waiting, 0xBFE0F0},  {Wish::Drink, 0xF4A040},   {Wish::Script, kRed},       {Wish::Script, kBlue},
};

struct Stations {
  FrameRegion hair, wardrobe, makeup;
};

// A wish bubble on the floor, what it asks for, and the figure it belongs
// to (under its left edge).
struct Asking {
  FrameRegion bubble, who;
  Wish wish = Wish::None;
};

std::vector<Asking> WhatIsAsked(const NewPlayer& player) {
  std::vector<Asking> asked;
  for (const FrameRegion& bubble : player.Bubbles()) {
    Asking a{bubble, player.FigureUnder(bubble), Wish::None};
    int most = 25;
    for (const WishLook& look : kWishLooks) {
      const int n = player.Find(look.colour, NewPlayer::Around(bubble, 0), 1, 8).count;
      if (n > most) most = n, a.wish = look.wish;
    }
    // Aunt Dodir's props: her bubble holds only the word.
    if (a.wish == Wish::None && player.Find(0x000000, NewPlayer::Around(bubble, 0), 1, 40).count > 100) a.wish = Wish::Props;
    asked.push_back(a);
  }
  return asked;
}

// Whether the region lies on (or over) the station.
bool At(const FrameRegion& who, const FrameRegion& station) {
  const int x = who.MiddleX(), y = who.MiddleY();
  return x >= station.left - 30 && x <= station.right + 30 && y >= station.top - 60 && y <= station.bottom + 30;
}

// Plays on: one move a look, answering the first bubble that asks for
// something the player can give, until the score card shows. False when it
// does not come within the level's time.
bool PlayOnUntilTheScoreCard(NewPlayer& player, const Stations& stations) {
  int look = 0;
  bool sandwichMade = false;
  // The bubbles answered, and when: one is given time before it is
  // answered again.
  constexpr int kPatienceMs = 8000;
  std::vector<std::pair<FrameRegion, int>> recent;
  for (int waited = 0; waited < 400000; waited += 1000) {
    const hostkit::Image& frame = player.Look(1000, "play_" + std::to_string(look++ % 40));
    (void)frame;
    if (player.Find(kScoreCardBackdrop, kWholeFrame, 200000).Found()) return true;
    // The styling game, when a special look was offered: done at once.
    if (!player.Find(kFloor, kWholeFrame, 20000).Found()) {
      const FrameRegion done = player.Find(kGreenButton, kWholeFrame, 2000);
      if (done.Found()) player.Tap(done);
      continue;
    }
    const std::vector<Asking> asked = WhatIsAsked(player);
    bool moved = false;
    for (const Asking& a : asked) {
      if (moved) break;
      // A bubble answered a moment ago waits for Dorov to get there.
      bool answered = false;
      for (const auto& done : recent) {
        answered = answered || (waited - done.second < kPatienceMs && std::abs(done.first.MiddleX() - a.bubble.MiddleX()) < 40 &&
                                std::abs(done.first.MiddleY() - a.bubble.MiddleY()) < 40);
      }
      if (answered) continue;
      switch (a.wish) {
        case Wish::Script: {
          const FrameRegion script = player.ScriptOnTheShelf(player.ScriptColourIn(a.bubble));
          if (!script.Found()) break;
          player.Tap(script);
          player.Tap(a.who, 300);
          moved = true;
          break;
        }
        case Wish::Hair:
        case Wish::Wardrobe:
        case Wish::Makeup: {
          const FrameRegion& to = a.wish == Wish::Hair ? stations.hair
                                  : a.wish == Wish::Wardrobe ? stations.wardrobe
                                                             : stations.makeup;
          if (At(a.who, to)) {
            player.Tap(to);  // seated there and waiting for Dorov's hands
          } else {
            player.Drag(a.who, to);
          }
          moved = true;
          break;
        }
        case Wish::Heroine:
          player.Tap(a.who);
          moved = true;
          break;
        case Wish::Sandwich: {
          // From the food counter: Dorov makes one, then takes it; then to
          // whoever is hungry.
          const FrameRegion counter = player.Whole(player.Find(kFoodMaker, kFloorArea, 300));
          if (!counter.Found()) break;
          if (!sandwichMade) {
            player.Tap(counter);
            sandwichMade = true;
          } else {
            player.Tap(counter);
            player.Tap(a.who, 300);
            sandwichMade = false;
          }
          moved = true;
          break;
        }
        case Wish::Props: {
          const FrameRegion aunt = player.Find(kAuntDodir, kFloorArea, 100);
          if (!aunt.Found()) break;
          player.Tap(aunt);
          moved = true;
          break;
        }
        case Wish::Camera: {
          const FrameRegion cameraMan = player.Whole(player.Find(kCameraManSweater, kFloorArea, 300));
          const FrameRegion camera = player.Whole(player.Find(kCameraBody, kFloorArea, 100));
          if (!cameraMan.Found() || !camera.Found()) break;
          player.Drag(cameraMan, camera);
          moved = true;
          break;
        }
        default:
          break;
      }
      if (moved) recent.push_back({a.bubble, waited});
    }
  }
  return false;
}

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
  const FrameRegion ok = player.Find(kGreenButton, kWholeFrame, 2000);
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
  // The styling game opens once Dorov reaches the actor: its own lesson's
  // Got it, then Done.
  bool styling = false;
  for (int waited = 0; waited < 20000 && !styling; waited += 500) {
    player.Look(500, "minigame");
    styling = !player.Find(kFloor, kWholeFrame, 20000).Found();
  }
  ASSERT_TRUE(styling) << player.Where();
  player.Look(500, "minigame_lesson");
  const FrameRegion lessonOk = player.Find(kLessonButton, kWholeFrame, 2000);
  ASSERT_TRUE(lessonOk.Found()) << player.Where();
  player.Tap(lessonOk);
  player.Look(800, "minigame_done");
  const FrameRegion done = player.Find(kGreenButton, kWholeFrame, 2000);
  ASSERT_TRUE(done.Found()) << player.Where();
  player.Tap(done);
  // Back on the floor, the second actor the same way as the first.
  ASSERT_TRUE(player.WaitForBubble(hair, true, "lesson_second_hair_done")) << player.Where();
  player.Drag(hair, wardrobe);
  player.Look(800, "lesson_second_wardrobe");
  player.Tap(wardrobe);
  ASSERT_TRUE(player.WaitForNextWish(wardrobe, "lesson_second_dressed")) << player.Where();
  player.Drag(wardrobe, makeup);
  player.Look(800, "lesson_second_makeup");
  player.Tap(makeup);

  // The set is ready: the pointer shows the camera man, who goes onto the
  // camera; the scene is filmed, and Next ends the lesson.
  FrameRegion cameraMan;
  for (int waited = 0; waited < 30000 && !cameraMan.Found(); waited += 1000) {
    player.Look(1000, "lesson_camera");
    cameraMan = player.PointedAt();
  }
  ASSERT_TRUE(cameraMan.Found()) << player.Where();
  const FrameRegion camera = player.Whole(player.Find(kCameraBody, kFloorArea, 100));
  ASSERT_TRUE(camera.Found()) << player.Where();
  player.Drag(cameraMan, camera);
  FrameRegion last;
  for (int waited = 0; waited < 30000 && !last.Found(); waited += 1000) {
    player.Look(1000, "lesson_filming");
    last = player.Find(kLessonButton, kFloorArea, 2000);
  }
  ASSERT_TRUE(last.Found()) << player.Where();
  player.Tap(last);
  player.Look(1000, "lesson_over");

  // The rest of the level on the player's own, answering what the bubbles
  // ask for until the score card comes.
  Stations stations{hair, wardrobe, makeup};
  ASSERT_TRUE(PlayOnUntilTheScoreCard(player, stations)) << player.Where();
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
