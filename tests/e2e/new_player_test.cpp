// A new player learns the first level from the screen and wins it, on the real
// game: from an empty user folder, Play, the name entry that asks who is
// playing (a name typed, OK), No thanks to the e-mail sign-up, the comic
// skipped, the first casting's lesson followed, the goal summary closed, and
// the first lesson followed step by step without Skip, each thing tapped or
// dragged at the middle of where it is drawn. Where a thing is comes from the
// frame the test looks at before each move (the lesson's pointer and what lies
// under its tip, or a thing's own colours), never from the level's positions.
// After the lesson the second scene is played the same way to the level's end;
// the score card shows the level won, and a second launch on the same folder
// finds one player, by the name typed, and reads that player's profile back
// with the first level won and the second open. Every frame of the floor the
// player looks at is checked: a lesson's panel over a floor that runs (one
// that moves between two looks at it) leaves the scripts and the writer, the
// goal line and the take counter, the stations, the actors' chairs with
// their wishes, and Dorov in view; a panel that must cover them holds the
// floor still.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "e2e/casting_sight.h"
#include "e2e/floor_sight.h"
#include "e2e/frame_search.h"
#include "e2e/lesson_panel_sight.h"
#include "e2e/live_game.h"
#include "e2e/services_sight.h"

namespace new_player {

using namespace e2e;

// Colours of the sample's art that a player's eye would go by (the floor's
// own in floor_sight.h).
constexpr unsigned kPlayButton = 0xF2A541, kComicSkip = 0xBF6F6F, kGreenButton = kSightGreenButton;
constexpr unsigned kLessonButton = kSightLessonButton, kFloor = kSightFloor, kBubble = kSightBubble;
constexpr unsigned kWardrobeInside = kSightWardrobeInside, kMakeupTable = kSightMakeupTable, kCameraBody = kSightCameraBody;
constexpr unsigned kImpatientBubble = 0xFF8A7A;
// The game's two colours of the first level, as a wish bubble shows them,
// and the bands of the scripts on the shelf in the same two colours.
constexpr unsigned kRed = 0xD64541, kBlue = 0x3465A4;
constexpr unsigned kAuntDodir = 0x632A8D, kCameraManSweater = kSightCameraManSweater, kFoodMaker = 0xB5651D;
constexpr unsigned kFoodMakerLit = 0xC88A48;
// The name entry's field and its OK and Cancel.
constexpr unsigned kNameField = 0xF2F2E6, kDialogButton = 0x8DB6CD;
const char kPlayerName[] = "Tessaly";
// A sandwich made on the counter (its bread, lighter than the counter's loaf).
constexpr unsigned kSandwichBread = 0xF0D090;
// The backdrop of the judges' screen and the score card after the level,
// which hides the floor, and the judges' Go on.
constexpr unsigned kScoreCardBackdrop = 0x1E2A38, kGoOn = 0xBF6F9F;

// What the player sees of the floor (the frame, the lesson's pointer and
// what it points at, the bubbles beside a thing), and more of the wishes
// the bubbles show and who asks.
class NewPlayer : public FloorSight {
 public:
  using FloorSight::FloorSight;

  // The game's clock when the floor began to run (the goal summary's OK),
  // -1 before.
  int floorFrom = -1;

  // The camera's body on its tripod (not the camera a wish bubble shows):
  // the largest dark grey piece outside every bubble. Only its body, since
  // the camera man standing beside it would join a whole drawn thing.
  FrameRegion TheCamera() const {
    const std::vector<FrameRegion> bubbles = Bubbles();
    for (const FrameRegion& piece : ColourPieces(Frame(), kCameraBody, kFloorArea, 100, 4)) {
      bool inBubble = false;
      for (const FrameRegion& b : bubbles) {
        inBubble = inBubble || (piece.MiddleX() >= b.left && piece.MiddleX() <= b.right && piece.MiddleY() >= b.top &&
                                piece.MiddleY() <= b.bottom);
      }
      if (!inBubble) return piece;
    }
    return {};
  }
  // How many pixels of a colour lie in the box.
  int Pixels(unsigned colour, FrameBox within, int tolerance) const {
    return PixelsOf(Frame(), colour, within, tolerance);
  }
  // The wish bubbles on the floor, left to right.
  std::vector<FrameRegion> Bubbles() const {
    std::vector<FrameRegion> bubbles = ColourPieces(Frame(), kBubble, kFloorArea, 800, 2);
    // A wish left waiting too long turns its bubble red.
    for (const FrameRegion& red : ColourPieces(Frame(), kImpatientBubble, kFloorArea, 800, 12)) bubbles.push_back(red);
    std::sort(bubbles.begin(), bubbles.end(), [](const FrameRegion& a, const FrameRegion& b) { return a.left < b.left; });
    return bubbles;
  }
  // The colour of the script a bubble asks for.
  unsigned ScriptColourIn(const FrameRegion& bubble) const {
    const FrameBox box = Around(bubble, 0);
    return Find(kRed, box, 1, 6).count >= Find(kBlue, box, 1, 6).count ? kRed : kBlue;
  }
  // The script of that colour on the shelf.
  FrameRegion ScriptOnTheShelf(unsigned colour) const {
    return FloorSight::ScriptOnTheShelf(colour == kRed ? kSightRedScriptBand : kSightBlueScriptBand);
  }
};

// What a wish bubble shows, told by the colours of its picture.
enum class Wish { None, Script, Hair, Wardrobe, Makeup, Heroine, Sandwich, Drink, Camera, Props, Broom, Ready, Waiting };

// A wish for clothes shows a shirt the game tints with the role's colour;
// its edge is this grey under the tint.
constexpr unsigned kShirtEdge = 0x505058;
constexpr unsigned Tinted(unsigned grey, unsigned colour) {
  unsigned out = 0;
  for (int shift : {16, 8, 0}) out |= (((grey >> shift) & 0xFF) * ((colour >> shift) & 0xFF) / 255) << shift;
  return out;
}

struct WishLook {
  Wish wish;
  unsigned colour;
};
const WishLook kWishLooks[] = {
    {Wish::Sandwich, 0xE3C16F}, {Wish::Hair, 0x8B5A2B},    {Wish::Makeup, 0xD03050},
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
    // Aunt Dodir's props: her bubble holds only the word.
    if (bubble.Width() > 100 && player.Pixels(0x000000, NewPlayer::Around(bubble, 0), 40) > 150) {
      a.wish = Wish::Props;
    } else if (player.Pixels(Tinted(kShirtEdge, kRed), NewPlayer::Around(bubble, 0), 8) +
                   player.Pixels(Tinted(kShirtEdge, kBlue), NewPlayer::Around(bubble, 0), 8) >
               15) {
      // The shirt is in the role's colour as a script is: its dark edge,
      // tinted too, tells it apart.
      a.wish = Wish::Wardrobe;
    } else {
      int most = 25;
      for (const WishLook& look : kWishLooks) {
        const int n = player.Find(look.colour, NewPlayer::Around(bubble, 0), 1, 8).count;
        if (n > most) most = n, a.wish = look.wish;
      }
    }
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
  // The bubbles answered, and when: one is given time before it is
  // answered again.
  constexpr int kPatienceMs = 8000;
  std::vector<std::pair<FrameRegion, int>> recent;
  for (int waited = 0; waited < 400000; waited += 1000) {
    const hostkit::Image& frame = player.Look(1000, "play_" + std::to_string(look++));
    (void)frame;
    if (player.Find(kScoreCardBackdrop, kWholeFrame, 200000).Found()) return true;
    // The styling game, when a special look was offered: done at once.
    if (!player.Find(kFloor, kWholeFrame, 20000).Found()) {
      const FrameRegion done = player.Find(kGreenButton, kWholeFrame, 2000);
      if (done.Found()) player.Tap(done);
      continue;
    }
    // A first-time lesson over the floor: Got it.
    const FrameRegion gotIt = player.Find(kLessonButton, kFloorArea, 2000);
    if (gotIt.Found()) {
      player.Tap(gotIt);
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
      if (answered || (!a.who.Found() && a.wish != Wish::Props && a.wish != Wish::Camera)) continue;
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
          // A sandwich made on the counter is taken to whoever is hungry;
          // otherwise Dorov makes one there. The counter is lit while
          // someone is hungry: its front then shows warmer.
          FrameRegion front = player.Find(kFoodMaker, kFloorArea, 300, 8);
          if (!front.Found()) front = player.Find(kFoodMakerLit, kFloorArea, 300, 12);
          const FrameRegion counter = player.Whole(front);
          if (!counter.Found() || !a.who.Found()) break;
          const FrameBox above = {counter.left - 20, counter.top - 80, counter.right + 21, counter.bottom + 1};
          const FrameRegion sandwich = player.Find(kSandwichBread, above, 30, 6);
          if (sandwich.Found()) {
            player.Tap(sandwich);
            player.Tap(a.who, 300);
          } else {
            player.Tap(counter);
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
          // Taken by his sweater, put on the camera.
          const FrameRegion cameraMan = player.Find(kCameraManSweater, kFloorArea, 300);
          const FrameRegion camera = player.TheCamera();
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

// An actor done at the hair station taken on to the wardrobe, served
// there, then to the make-up table and served; false when the wardrobe's
// work never ends with the next wish.
bool DressAndMakeUp(NewPlayer& player, const Stations& at, const std::string& frames) {
  player.Drag(at.hair, at.wardrobe);
  player.Look(800, frames + "wardrobe");
  player.Tap(at.wardrobe);
  if (!player.WaitForNextWish(at.wardrobe, frames + "dressed")) return false;
  player.Drag(at.wardrobe, at.makeup);
  player.Look(800, frames + "makeup");
  player.Tap(at.makeup);
  return true;
}

// The player's moves, from the menu to the level's end. A failed step ends
// them; the frames looked at so far are kept.
void PlayTheFirstLevel(NewPlayer& player) {
  // The menu's Play, the comic's Skip, the casting, the goal summary's OK.
  player.Look(1500, "menu");
  const FrameRegion play = player.Find(kPlayButton, kWholeFrame, 2000);
  ASSERT_TRUE(play.Found()) << player.Where();
  player.Tap(play);
  // A first start: before the story, the name entry asks who is playing.
  player.Look(1000, "name_entry");
  const FrameRegion field = player.Find(kNameField, kWholeFrame, 5000);
  ASSERT_TRUE(field.Found()) << player.Where();
  EXPECT_FALSE(player.Find(kComicSkip, kWholeFrame, 2000).Found()) << player.Where();
  player.Type(kPlayerName);
  player.Look(400, "name_typed");
  std::vector<FrameRegion> keys =
      ColourPieces(player.Frame(), kDialogButton, {field.left - 40, field.bottom, field.right + 41, field.bottom + 200}, 2000, 4);
  ASSERT_EQ(keys.size(), 2u) << "OK and Cancel under the field " << player.Where();
  std::sort(keys.begin(), keys.end(), [](const FrameRegion& a, const FrameRegion& b) { return a.left < b.left; });
  player.Tap(keys[0]);
  // The new player is offered the e-mail sign-up: No thanks.
  NoThanksToTheSignUp(player);
  if (::testing::Test::HasFatalFailure()) return;
  player.Look(2500, "comic");
  const FrameRegion skip = player.Find(kComicSkip, kWholeFrame, 2000);
  ASSERT_TRUE(skip.Found()) << player.Where();
  player.Tap(skip);
  // The first casting, after the comic: its lesson lights the roles one by
  // one, each taking the first actor in the row; then OK.
  ASSERT_TRUE(FollowCastingLesson(player, {}, "casting_", nullptr)) << player.Where();
  const FrameRegion castingOk = player.Find(kGreenButton, kCastingButtons, 2000);
  ASSERT_TRUE(castingOk.Found()) << player.Where();
  player.Tap(castingOk);
  player.Look(1600, "goal_summary");
  const FrameRegion ok = player.Find(kGreenButton, kWholeFrame, 2000);
  ASSERT_TRUE(ok.Found()) << player.Where();
  player.Tap(ok);
  player.floorFrom = player.Now() + 100;

  // The lesson: Next on its welcome.
  player.Look(1000, "lesson_welcome");
  const FrameRegion next = player.Find(kLessonButton, kFloorArea, 2000);
  ASSERT_TRUE(next.Found()) << player.Where();
  player.Tap(next);

  // A script, then the actor who asks for it; twice. The actors come in
  // first, the pointer over the first chair; each next step shows once
  // Dorov has walked to what the last one asked, and the pointer moves on.
  player.Look(700, "lesson_actors");
  FrameRegion arrow = player.Pointer();
  FrameRegion actors[2];
  for (int actor = 0; actor < 2; ++actor) {
    const FrameRegion script = player.NextPointed(arrow, "lesson_script_" + std::to_string(actor + 1));
    ASSERT_TRUE(script.Found()) << player.Where();
    player.Tap(script);
    actors[actor] = player.NextPointed(arrow, "lesson_actor_" + std::to_string(actor + 1));
    ASSERT_TRUE(actors[actor].Found()) << player.Where();
    player.Tap(actors[actor]);
  }
  // Aunt Dodir, for the props.
  const FrameRegion dodir = player.NextPointed(arrow, "lesson_props");
  ASSERT_TRUE(dodir.Found()) << player.Where();
  player.Tap(dodir);
  // The first actor to the hair station, and served there.
  const FrameRegion hair = player.NextPointed(arrow, "lesson_hair");
  ASSERT_TRUE(hair.Found()) << player.Where();
  player.Drag(actors[0], hair);
  // Its words over the floor held, Next, and the pointer on the actor.
  player.LookAtFloor(2000, "lesson_serve");
  const FrameRegion atHair = player.PointedAt();
  ASSERT_TRUE(atHair.Found()) << player.Where();
  player.Tap(atHair);

  // Free play: each actor through the wardrobe and the make-up table, as
  // soon as its bubble shows what it wants next; the lesson's word on them
  // comes with that bubble and holds the floor until Next.
  ASSERT_TRUE(player.WaitForNextWish(hair, "lesson_hair_done")) << player.Where();
  player.LookAtFloor(500, "lesson_stations");
  const FrameRegion wardrobe = player.Whole(player.Find(kWardrobeInside, kFloorArea, 400));
  const FrameRegion makeup = player.Whole(player.Find(kMakeupTable, kFloorArea, 300));
  ASSERT_TRUE(wardrobe.Found() && makeup.Found()) << player.Where();
  ASSERT_TRUE(DressAndMakeUp(player, {hair, wardrobe, makeup}, "lesson_")) << player.Where();
  // The second actor: at the hair station a special look is offered. The
  // first-time lesson says so; the player taps the actor while the stars
  // shine and, in the styling game, closes its lesson and is done at once.
  player.Look(500, "lesson_second_actor");
  player.Drag(actors[1], hair);
  player.Look(1500, "lesson_special_look");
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
  ASSERT_TRUE(DressAndMakeUp(player, {hair, wardrobe, makeup}, "lesson_second_")) << player.Where();

  // The set is ready: the lesson says so over the floor held, Next, and the
  // pointer shows the camera man, who goes onto the camera; the scene is
  // filmed, and the lesson's last words each come with a Next.
  FrameRegion cameraMan;
  for (int waited = 0; waited < 30000 && !cameraMan.Found(); waited += 1000) {
    player.LookAtFloor(1000, "lesson_camera");
    cameraMan = player.PointedAt();
  }
  ASSERT_TRUE(cameraMan.Found()) << player.Where();
  const FrameRegion camera = player.TheCamera();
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
  ASSERT_TRUE(PlayOnUntilTheScoreCard(player, {hair, wardrobe, makeup})) << player.Where();
  // The judges come to rate the episode: Go on, and the card shows the
  // day's rows and the judges' votes.
  player.Look(1000, "judges");
  const FrameRegion goOn = player.Find(kGoOn, kWholeFrame, 5000);
  ASSERT_TRUE(goOn.Found()) << player.Where();
  player.Tap(goOn);
  player.Look(8000, "score_card");
  EXPECT_FALSE(player.Find(kGoOn, kWholeFrame, 5000).Found()) << player.Where();
  EXPECT_TRUE(player.Find(kGreenButton, kWholeFrame, 2000).Found()) << "no Continue " << player.Where();
}

// Frames of 50 ms keep the game short: the frames looked at come every
// half second or so, and nothing is checked frame by frame.
TEST(NewPlayer, LearnsTheFirstLevelFromTheScreenAndWinsIt) {
  LiveGame game;
  game.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  game.CastAfterComics();
  game.Begin();
  NewPlayer player(game);
  int panels = 0, kept = -1;
  player.AfterEachLook([&player, &panels, &kept]() {
    // The floor from 50 s to 100 s, a frame about every 2 s, kept by the
    // floor's time for a person to look at.
    const int at = player.Now() - player.floorFrom;
    if (player.floorFrom >= 0 && at >= 50000 && at <= 100000 && at / 2000 != kept) {
      kept = at / 2000;
      char name[32];
      std::snprintf(name, sizeof name, "floor_%06d.png", at);
      std::filesystem::copy_file(player.FramePath(), std::filesystem::path(player.FramePath()).parent_path() / name,
                                 std::filesystem::copy_options::overwrite_existing);
    }
    ExpectNoPanelOverWhatTheFloorNeeds(player, &panels);
  });
  const RunResult result = game.PlayAndFinish("new_player", [&] { PlayTheFirstLevel(player); });
  // The lesson's panels were among the frames checked.
  EXPECT_GT(panels, 0);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  if (::testing::Test::HasFailure()) return;

  // The next launch on the same folder: the menu comes with one player, the
  // name typed, whose profile holds the first level won (its best score
  // past the level's goal of 700 points) and the second open.
  GameRun again(game.Home());
  again.DrawFrames();
  again.AfterMain(
      "local makeDialog = MakeDialog\n"
      "function MakeDialog(t)\n"
      "  local made = makeDialog(t)\n"
      "  if t.name == 'mainmenu' then table.insert(gCommandQueue, function()\n"
      "    print('profile: players ' .. gsw_getNumUsers() .. ' best ' .. "
      "gsw_getCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_0', -1) .. ' open ' .. "
      "gsw_getCurrentUserInt('SETTING_MAX_LOCATION', -1) .. ',' .. gsw_getCurrentUserInt('SETTING_MAX_LEVEL', -1) .. "
      "' name ' .. gsw_getCurrentUserString('swtName', ''))\n"
      "  end) end\n"
      "  return made\n"
      "end\n");
  const RunResult read = again.StartGame(90);
  std::filesystem::copy_file(again.Screenshot(),
                             std::filesystem::current_path() / "game_screen_shots" / "new_player" / "menu_next_launch.png",
                             std::filesystem::copy_options::overwrite_existing);
  const std::vector<std::string> lines = read.Lines("profile:");
  ASSERT_EQ(lines.size(), 1u) << read.output;
  int players = -1, best = -1, location = -1, level = -1;
  char name[32] = {};
  ASSERT_EQ(std::sscanf(lines[0].c_str(), "profile: players %d best %d open %d,%d name %31s", &players, &best, &location,
                        &level, name),
            5)
      << lines[0];
  EXPECT_EQ(players, 1) << lines[0];
  EXPECT_STREQ(name, kPlayerName) << lines[0];
  EXPECT_GE(best, 700) << lines[0];
  EXPECT_EQ(location, 0) << lines[0];
  EXPECT_EQ(level, 1) << lines[0];
}

}  // namespace new_player
