// One look for each actor, wherever the real game draws him, after the look
// games have changed it, on the first level (its lesson skipped). A strip on
// the level screen's left edge seats the next actor the test names for a
// look game, as his station would. The actor (Tobin: his own hair blond and
// spiky, no beard) is given long hair and the full beard in the hair and
// beard game, each tile chosen by what it shows; then:
// - on the floor he wears them, blond as his own hair, and his role's note
//   on the monitor shows him with them, not as he came in;
// - the wardrobe game dresses him as he looks now, and so does the floor
//   after it.
// On the way, each game's choices are seen to read apart: the hair and
// beard tiles, the five clothes.
// The actress (Mara, her own hair long and brown) is given long hair dyed
// grey in the hair game; the floor shows her so, and the make-up game after
// it shows her face so, over the chairs' cape: neither look game shows her
// in clothes of her own colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/floor_sight.h"
#include "e2e/frame_search.h"
#include "e2e/game_probe_run.h"
#include "e2e/live_game.h"
#include "e2e/look_game_sight.h"

namespace actor_looks {

using namespace e2e;

// Tobin's own hair (config.xml), Mara's own clothes (the casting's colour),
// the grey dye of the hair game, the small heads' hair on the tiles.
constexpr unsigned kTobinBlond = 0xD8A040, kMaraClothes = 0xC0504D, kTileHair = 0x7A4A2A;
constexpr unsigned kGreyDye = 0xC8C8CD;

// The face's picture is 240 x 300 from its box's corner: the head's middle
// 129 down, 88 pixels to the floor painter's length (its top 23 down).
constexpr int kChin = kLookFace.top + 210, kEars = kLookFace.top + 130;

// The run's frames of the virtual clock: what it checks are screens at rest,
// a look game's choices and the floor after it, not how anything moves.
// A tap falls a frame after the frame looked at, and lifts a frame later.
constexpr int kFrameMs = 100, kTapAfter = kFrameMs;
// The floor is first looked at once the actors have sat down, six seconds
// after it starts; nobody reads its frames before, which run on ten coarse
// steps from the frame after the lesson's Skip to that moment.
constexpr int kSeatedMs = 6000, kSeatedStepMs = (kSeatedMs - kFrameMs) / 10;
std::string FrameStep(int ms, int step) { return std::to_string(ms) + " frame-step " + std::to_string(step) + "\n"; }

// The player, and the strip: each tap seats the next actor of the list for
// his game.
const std::string kSeats =
    "if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end\n" +
    SeatStrip({{"male", "tobin"}, {"wardrobe", "tobin"}, {"female", "mara"}, {"makeup", "mara"}});

// A colour and its shades as the art draws a tinted thing: lit, its skirt,
// folded, in shadow, its darkest marks.
std::vector<unsigned> Shades(unsigned colour) {
  std::vector<unsigned> shades;
  for (float shade : {1.0f, 0.95f, 0.9f, 0.82f, 0.75f, 0.55f}) {
    shades.push_back((unsigned(((colour >> 16) & 0xFF) * shade) << 16) |
                     (unsigned(((colour >> 8) & 0xFF) * shade) << 8) | unsigned((colour & 0xFF) * shade));
  }
  return shades;
}

// Pixels of a colour and its shades in a box.
int ShadesOf(const hostkit::Image& frame, unsigned colour, FrameBox box) {
  int n = 0;
  for (unsigned c : Shades(colour)) n += PixelsOf(frame, c, box, 8);
  return n;
}

// Whether a colour is one of a colour's shades.
auto IsShadeOf(unsigned colour) {
  return [shades = Shades(colour)](unsigned c) {
    return std::any_of(shades.begin(), shades.end(), [c](unsigned s) { return Near(c, s, 8); });
  };
}

// The choices of a look game (each its picture of one box) read apart:
// for any two, a good share of what either shows of the thing chosen
// (hair, a beard, clothes: pixels that `shows`) differs.
template <class Shows>
void ExpectApart(const std::vector<std::vector<unsigned>>& choices, Shows shows, const std::string& what,
                 const std::string& where) {
  for (size_t i = 0; i < choices.size(); ++i) {
    for (size_t j = i + 1; j < choices.size(); ++j) {
      EXPECT_GT(LookDistance(choices[i], choices[j], shows), 0.25) << what << " " << i << " and " << j << " " << where;
    }
  }
}

FrameBox TileBox(bool left, int place) {
  const int x = left ? kLookTileLeftX : kLookTileRightX, y = kLookTileTopY + place * kLookTileStep;
  return {x, y, x + kLookTile, y + kLookTile};
}

// The tile of a column whose small head shows the most hair below its
// eyes: the longest hair, the fullest beard.
FrameRegion TileWithMostHairBelowTheEyes(const hostkit::Image& frame, bool left) {
  int best = -1, bestCount = 0;
  for (int place = 0; place < 5; ++place) {
    const FrameBox tile = TileBox(left, place);
    const int n = ShadesOf(frame, kTileHair, {tile.left + 10, tile.top + 50, tile.right - 10, tile.bottom - 8});
    if (best < 0 || n > bestCount) best = place, bestCount = n;
  }
  const FrameBox tile = TileBox(left, best);
  return FrameRegion{tile.left, tile.top, tile.right - 1, tile.bottom - 1, 1};
}

class Looks : public FloorSight {
 public:
  using FloorSight::FloorSight;

  bool OnTheFloor() const { return Find(kSightFloor, kWholeFrame, 20000).Found(); }
  // Seats the next actor; looks until his game covers the floor and closes
  // its first-time lesson.
  bool OpenNextLookGame(LiveGame& game, const std::string& name) {
    game.TapAt(game.Now() + kTapAfter, kSeatStripX, kSeatStripY);
    for (int waited = 0; waited < 4000; waited += 500) {
      Look(500, name);
      if (!InALookGame(*this)) continue;
      Look(300, name + "_lesson");
      const FrameRegion gotIt = Find(kSightLessonButton, kWholeFrame, 2000);
      if (gotIt.Found()) {
        Tap(gotIt, kTapAfter);
        Look(400, name);
      }
      return true;
    }
    return false;
  }
  bool Done(const std::string& name) {
    Tap(FrameRegion{kLookDoneX, kLookDoneY, kLookDoneX, kLookDoneY, 1}, 200);
    for (int waited = 0; waited < 8000; waited += 500) {
      Look(500, name);
      if (OnTheFloor() && !InALookGame(*this)) return true;
    }
    return false;
  }
  // The note on the monitor (top left) in a role's colour.
  FrameRegion NoteIn(unsigned roleColour) const { return Find(roleColour, {0, 70, 260, 140}, 150, 6); }
};

// Below a head's ears, beside and under the chin, on the floor: where long
// hair and a beard show and spiky hair does not. `figure` from FigureUnder.
FrameBox BelowTheEars(const FrameRegion& figure) {
  return {figure.left - 25, figure.top + 22, figure.right + 15, figure.top + 44};
}

void PlayTheLooks(LiveGame& game, Looks& eye) {
  eye.LookAtFloor(kFloorRuns + kSeatedMs, "seated");
  const std::vector<FrameRegion> bubbles = eye.ChairBubbles();
  ASSERT_EQ(bubbles.size(), 2u) << eye.Where();
  const bool firstRed = eye.AsksForRed(bubbles[0]);
  const FrameRegion actress = eye.FigureUnder(bubbles[firstRed ? 0 : 1]);
  const FrameRegion actor = eye.FigureUnder(bubbles[firstRed ? 1 : 0]);
  ASSERT_TRUE(actress.Found() && actor.Found()) << eye.Where();
  // As he came in: spiky, no beard; his note shows him so.
  EXPECT_LT(ShadesOf(eye.Frame(), kTobinBlond, BelowTheEars(actor)), 15) << eye.Where();
  const FrameRegion note = eye.NoteIn(kSightBlue);
  ASSERT_TRUE(note.Found()) << eye.Where();
  const FrameBox noteBelowTheEyes = {note.left, note.top + note.Height() / 2, note.right + 1, note.bottom + 1};
  EXPECT_LT(ShadesOf(eye.Frame(), kTobinBlond, noteBelowTheEyes), 8) << eye.Where();

  // The hair and beard game. Its choices read apart: any two hair tiles,
  // and any two beards below the small heads' eyes, differ in a good share
  // of their shape.
  ASSERT_TRUE(eye.OpenNextLookGame(game, "beard_game")) << eye.Where();
  for (const bool left : {true, false}) {
    std::vector<std::vector<unsigned>> tiles;
    for (int place = 0; place < 5; ++place) {
      const FrameBox t = TileBox(left, place);
      tiles.push_back(PixelsIn(eye.Frame(), {t.left + 8, t.top + (left ? 4 : 46), t.right - 8, t.bottom - 8}));
    }
    ExpectApart(tiles, IsShadeOf(kTileHair), left ? "hair tiles" : "beard tiles", eye.Where());
  }
  // The longest hair and the fullest beard.
  eye.Tap(TileWithMostHairBelowTheEyes(eye.Frame(), true), kTapAfter);
  eye.Tap(TileWithMostHairBelowTheEyes(eye.Frame(), false), 400);
  eye.Look(700, "beard_game_chosen");
  // The face wears the chairs' cape and his own colour of hair.
  EXPECT_GT(ShadesOf(eye.Frame(), kTobinBlond, {kLookFace.left, kEars, kLookFace.right, kChin}), 3000) << eye.Where();
  ASSERT_TRUE(eye.Done("after_beard_game")) << eye.Where();
  eye.Look(1500, "floor_after_beard_game");
  EXPECT_GT(ShadesOf(eye.Frame(), kTobinBlond, BelowTheEars(actor)), 60) << "no long hair or beard " << eye.Where();
  EXPECT_GT(ShadesOf(eye.Frame(), kTobinBlond, noteBelowTheEyes), 20) << "the note keeps his old look " << eye.Where();

  // The wardrobe game dresses him as he looks now: the beard and the long
  // hair under his chin.
  ASSERT_TRUE(eye.OpenNextLookGame(game, "wardrobe_game")) << eye.Where();
  const FrameBox chin = {kLookWardrobeFigure.left, kLookWardrobeFigure.top + 30, kLookWardrobeFigure.right,
                         kLookWardrobeFigure.top + 62};
  EXPECT_GT(ShadesOf(eye.Frame(), kTobinBlond, chin), 400) << eye.Where();
  // Its five clothes, stepped through, read apart: in his role's colour,
  // any two differ in a good share of their shape.
  std::vector<std::vector<unsigned>> clothes;
  for (int press = 0; press < 5; ++press) {
    eye.Tap(FrameRegion{kLookNextClothX, kLookNextClothY, kLookNextClothX, kLookNextClothY, 1}, 2 * kTapAfter);
    eye.Look(400, "cloth_" + std::to_string(press));
    clothes.push_back(PixelsIn(eye.Frame(), kLookWardrobeFigure));
  }
  ExpectApart(clothes, IsShadeOf(kSightBlue), "clothes", eye.Where());
  ASSERT_TRUE(eye.Done("after_wardrobe_game")) << eye.Where();
  eye.Look(1500, "floor_after_wardrobe_game");
  EXPECT_GT(ShadesOf(eye.Frame(), kTobinBlond, BelowTheEars(actor)), 60) << eye.Where();

  // The actress: long hair, dyed grey.
  ASSERT_TRUE(eye.OpenNextLookGame(game, "hair_game")) << eye.Where();
  eye.Tap(TileWithMostHairBelowTheEyes(eye.Frame(), true), kTapAfter);
  int grey = -1, nearest = 1 << 30;
  for (int place = 0; place < 5; ++place) {
    const FrameBox tile = TileBox(false, place);
    const unsigned bottle = PixelOf(eye.Frame(), tile.left + 47, tile.top + 33);
    int d = 0;
    for (int shift = 0; shift <= 16; shift += 8) d += std::abs(int((bottle >> shift) & 255) - int((kGreyDye >> shift) & 255));
    if (d < nearest) nearest = d, grey = place;
  }
  const FrameBox dye = TileBox(false, grey);
  eye.Tap(FrameRegion{dye.left, dye.top, dye.right - 1, dye.bottom - 1, 1}, 400);
  eye.Look(700, "hair_game_chosen");
  const FrameBox shoulders = {kLookFace.left, kChin + 20, kLookFace.right, kLookFace.bottom};
  EXPECT_LT(PixelsOf(eye.Frame(), kMaraClothes, shoulders, 16), 100) << "her own clothes " << eye.Where();
  ASSERT_TRUE(eye.Done("after_hair_game")) << eye.Where();
  eye.Look(1500, "floor_after_hair_game");
  const FrameBox head = {actress.left - 25, actress.top - 4, actress.right + 15, actress.top + 22};
  EXPECT_GT(ShadesOf(eye.Frame(), kGreyDye, head), 40) << eye.Where();

  // The make-up game shows her face with that hair, over the cape.
  ASSERT_TRUE(eye.OpenNextLookGame(game, "makeup_game")) << eye.Where();
  EXPECT_GT(ShadesOf(eye.Frame(), kGreyDye, {kLookFace.left, kLookFace.top, kLookFace.right, kEars}), 2000)
      << eye.Where();
  EXPECT_LT(PixelsOf(eye.Frame(), kMaraClothes, shoulders, 16), 100) << "her own clothes " << eye.Where();
  ASSERT_TRUE(eye.Done("after_makeup_game")) << eye.Where();
}

TEST(ActorLooks, ALookGamesChangeShowsOnTheFloorOnTheNoteAndInTheNextLookGame) {
  LiveGame game;
  game.env["HOSTKIT_VIRTUAL_CLOCK"] = std::to_string(kFrameMs);
  PreloadGameProbe(game);
  game.AfterMain(kSeats);
  game.Begin();
  game.Send(IntoTheFloorWithoutItsLesson() + FrameStep(kFloorRuns + kFrameMs, kSeatedStepMs) +
            FrameStep(kFloorRuns + kSeatedMs, kFrameMs));
  Looks eye(game);
  const RunResult result = game.PlayAndFinish("actor_looks", [&] { PlayTheLooks(game, eye); });
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  EXPECT_NE(result.output.find("seated mara true"), std::string::npos) << result.output;
}

}  // namespace actor_looks
