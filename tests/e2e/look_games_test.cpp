// The look games as a player meets them on a real floor: the courtroom's
// second level, the blonde actress (Kesti) cast in red and the dark-skinned
// curly actor (Bram) in blue. A strip on the level screen's left edge seats
// the next of them for a game, as the station would; a second strip prints
// the words the screen shows. In each game the player reads the wish from
// its bubble and picks, column by column, the choice that draws the face
// (or the figure) like it, leaving alone a column whose look already shows
// the wish (the first hair games' lessons wish her own short cut and his own
// curls, each with a colour or a beard to change). Table of games, one
// launch:
// - the wardrobe, the hair game and the make-up game for her, the hair and
//   beard game twice for him, the second ended at once on a look short of
//   the wish, whose cross is drawn over the face;
// - the game's figure shows the colours the floor draws the actor in (hair,
//   skin, the role's clothes), and a game played after another starts as
//   the last one left him;
// - the wish stays as it was through every choice;
// - the look drawn like the wish lights the seal, and Done scores it as a
//   perfect look ("+80", "Perfect") over the floor;
// - the floor shows what was picked: her clothes, her new hair colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "e2e/floor_sight.h"
#include "e2e/frame_search.h"
#include "e2e/game_probe_run.h"
#include "e2e/live_game.h"
#include "e2e/look_game_sight.h"

namespace look_games {

using namespace e2e;

// The run's clock: a frame every 100 ms where the test looks; the floor's
// first seconds (to the actors seated) on coarse steps.
constexpr int kFrameMs = 100, kTapAfter = kFrameMs;

// The second level of the second studio, its first scene's two roles cast:
// Bram (blue, role 0) and Kesti (red, role 4).
const char kProfile[] = R"(
if gsw_getNumUsers() == 0 then
  gsw_createNewUser('Tessaly')
  local cast = {3, 4, 5, 0, 8, 6, 1, 7, 2}
  for role = 0, 8 do gsw_setCurrentUserInt('SETTING_ACTOR_ROL_' .. role, cast[role + 1]) end
  gsw_setCurrentUserInt('SETTING_MAX_LOCATION', 1)
  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 1)
  for l = 0, 9 do gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_0_' .. l, 3000) end
  gsw_setCurrentUserInt('SETTING_HIGHSCORE_LEVEL_1_0', 3000)
end
)";
// The second strip, below the seats' (SeatStrip): each tap prints the words
// the screen shows. Its middle in pixels.
const char kWordsStrip[] = R"(
local read = 0
local makeDialog = MakeDialog
function MakeDialog(t)
  if t.name == 'game' then
    table.insert(t, swtCustomButton { name = 'btnReadWords', x = 0, y = 440, w = 16, h = 100, command = function()
      local words = {}
      for _, w in ipairs(game_probe.windows()) do
        if w.shown and w.text and w.text ~= '' then table.insert(words, w.text) end
      end
      read = read + 1
      print('words ' .. read .. ': ' .. table.concat(words, '|'))
    end })
  end
  return makeDialog(t)
end
)";
constexpr int kWordsX = 8, kWordsY = 490;

// Into the floor: the menu's Play, the map's Play, the store's Done, the
// goal's OK (screen points); the actors sit from about six seconds on.
std::string IntoTheFloor() {
  return e2e::Tap(1500, 240, 232) + e2e::Tap(5500, 400, 282) + e2e::Tap(9500, 437, 338) + e2e::Tap(13500, 240, 302);
}
constexpr int kFloorRuns = 14000, kSeatedMs = 21000;

// The look games' screens (minigame_common.lua, the screens' set-up), in
// pixels, beside what look_game_sight.h gives: the middles of the columns'
// first tiles (where a tap picks one), the seal; the face or figure drawn,
// its middle, and the middle of the wish in the bubble and its scale there.
constexpr unsigned kSeal = 0x40C040;
constexpr int kLeftX = kLookTileLeftX + kLookTile / 2, kRightX = kLookTileRightX + kLookTile / 2,
              kTileY = kLookTileTopY + kLookTile / 2;
constexpr FrameBox kSealBox = {620, 420, 740, 540};
struct Geometry {
  FrameBox figure;
  double figureX, figureY, wishX, wishY, scale;
};
constexpr Geometry kFace = {kLookFace, 450, 310, 686.6, 172.6, 0.5};
constexpr Geometry kManFace = {kLookFace, 450, 310, 686.6, 169, 0.5};
constexpr Geometry kWardrobe = {kLookWardrobeFigure, 480, 360, 689, 175, 0.75};
// On the close-up (a head 88 pixels to the floor painter's length, its
// top 183 down): the top of the hair, the irises, the lips.
constexpr FrameBox kHairTop = {430, 213, 470, 238}, kLeftIris = {416, 279, 429, 291}, kLips = {428, 318, 473, 335};
// The face's outline on the close-up (the head layer's): hair lies outside
// it, a beard inside it below the nose and on the chin.
bool OutsideTheFace(double x, double y) {
  const double dx = (x - 450) / 76, dy = (y - 289) / 85;
  return dx * dx + dy * dy > 1;
}
bool WhereABeardGrows(double x, double y) {
  return (!OutsideTheFace(x, y) && y > 306) || (std::abs(x - 450) < 26 && y >= 360 && y < 400);
}
// The middle of the face, where the cross of a look short of the wish
// crosses (its red, anim/art_take_marks.cpp).
constexpr FrameBox kFaceMiddle = {410, 270, 490, 350};
constexpr unsigned kMissMark = 0xD42A2A;

// A colour and the shades the art draws it in (lit, skirt, fold, shadow).
bool ShadeOf(unsigned colour, unsigned c) {
  for (float shade : {1.0f, 0.95f, 0.9f, 0.88f, 0.82f, 0.75f}) {
    const unsigned s = (unsigned(((colour >> 16) & 0xFF) * shade) << 16) |
                       (unsigned(((colour >> 8) & 0xFF) * shade) << 8) | unsigned((colour & 0xFF) * shade);
    if (Near(c, s, 8)) return true;
  }
  return false;
}
int ShadesIn(const hostkit::Image& frame, unsigned colour, FrameBox box) {
  int n = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) n += ShadeOf(colour, PixelOf(frame, x, y));
  }
  return n;
}

// The most common colour of a box, leaving out what `skip` says.
template <class Skip>
unsigned Dominant(const hostkit::Image& frame, FrameBox box, Skip skip) {
  std::map<unsigned, int> counts;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) {
      const unsigned c = PixelOf(frame, x, y);
      if (!skip(c)) ++counts[c];
    }
  }
  if (counts.empty()) return 0xFFFFFFFFu;
  return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

class LookGames : public FloorSight {
 public:
  using FloorSight::FloorSight;

  // Seats the next actor; looks until his game covers the floor, closes its
  // first-time lesson and waits for the bubble to come to rest.
  bool Open(LiveGame& game, const std::string& name, const Geometry& g) {
    game.TapAt(game.Now() + kTapAfter, kSeatStripX, kSeatStripY);
    for (int waited = 0; waited < 4000; waited += 500) {
      Look(500, name);
      if (!InALookGame(*this)) continue;
      Look(300, name + "_lesson");
      const FrameRegion gotIt = Find(kSightLessonButton, kWholeFrame, 2000);
      if (gotIt.Found()) Tap(gotIt, kTapAfter);
      Look(800, name);
      mGeometry = g;
      Align();
      mWish = PixelsIn(Frame(), WishBox());
      return true;
    }
    return false;
  }

  // The wish's part of the bubble.
  FrameBox WishBox() const {
    const Geometry& g = mGeometry;
    const double w = (g.figure.right - g.figure.left) * g.scale / 2, h = (g.figure.bottom - g.figure.top) * g.scale / 2;
    return {int(g.wishX + mDx - w), int(g.wishY + mDy - h), int(g.wishX + mDx + w), int(g.wishY + mDy + h)};
  }
  // The pixel of the figure that the bubble's pixel (x, y) shows the wish of.
  unsigned FigureAt(int x, int y) const {
    const Geometry& g = mGeometry;
    return PixelOf(Frame(), int(g.figureX + (x + 0.5 - g.wishX - mDx) / g.scale),
                   int(g.figureY + (y + 0.5 - g.wishY - mDy) / g.scale));
  }
  // How far the figure is from the wish, over the bubble's box `within`
  // (all of it by default): of the pixels where either shows something,
  // the share that differ plainly.
  double Apart(FrameBox within = {}) const {
    const FrameBox box = within.right > within.left ? within : WishBox();
    int either = 0, apart = 0;
    for (int y = box.top; y < box.bottom; ++y) {
      for (int x = box.left; x < box.right; ++x) {
        const unsigned wish = PixelOf(Frame(), x, y), shown = FigureAt(x, y);
        const bool wishEmpty = Near(wish, 0xFFFFFF, 12), shownEmpty = Near(shown, kLookGameBackground, 6);
        if (wishEmpty && shownEmpty) continue;
        ++either;
        apart += wishEmpty != shownEmpty || !Near(wish, shown, 40);
      }
    }
    return either ? double(apart) / either : 1.0;
  }
  // How far the figure is from the wish in one thing (`shows` says of a
  // colour whether it is that thing) in a part of the face (`where`, of
  // the figure's pixels): of the pixels where either shows the thing, the
  // share where only one does.
  template <class Where, class Shows>
  double ThingApart(Where where, Shows shows) const {
    const FrameBox box = WishBox();
    const Geometry& g = mGeometry;
    int either = 0, apart = 0;
    for (int y = box.top; y < box.bottom; ++y) {
      for (int x = box.left; x < box.right; ++x) {
        const double fx = g.figureX + (x + 0.5 - g.wishX - mDx) / g.scale, fy = g.figureY + (y + 0.5 - g.wishY - mDy) / g.scale;
        if (!where(fx, fy)) continue;
        const bool wish = shows(PixelOf(Frame(), x, y)), shown = shows(FigureAt(x, y));
        either += wish || shown;
        apart += wish != shown;
      }
    }
    return either ? double(apart) / either : 0.0;
  }
  // A box of the figure, as the bubble shows it.
  FrameBox InTheWish(FrameBox figure) const {
    const Geometry& g = mGeometry;
    return {int(g.wishX + mDx + (figure.left - g.figureX) * g.scale), int(g.wishY + mDy + (figure.top - g.figureY) * g.scale),
            int(g.wishX + mDx + (figure.right - g.figureX) * g.scale + 1),
            int(g.wishY + mDy + (figure.bottom - g.figureY) * g.scale + 1)};
  }
  // The colour a box of the figure shows most, beside the skin and the
  // background, in the figure and in the wish.
  static bool Plain(unsigned c) { return Near(c, kLookGameBackground, 6) || Near(c, 0xFFFFFF, 12); }
  unsigned ShownColour(FrameBox figure, unsigned skin) const {
    return Dominant(Frame(), figure, [&](unsigned c) { return Plain(c) || Near(c, skin, 10); });
  }
  unsigned WishedColour(FrameBox figure, unsigned skin) const {
    return Dominant(Frame(), InTheWish(figure), [&](unsigned c) { return Plain(c) || Near(c, skin, 10); });
  }

  // Whether the wish still shows as it did when the game opened.
  bool WishAsItWas() const {
    const std::vector<unsigned> now = PixelsIn(Frame(), WishBox());
    int changed = 0;
    for (size_t i = 0; i < now.size() && i < mWish.size(); ++i) changed += !Near(now[i], mWish[i], 6);
    return changed * 100 < int(now.size());
  }

  // Taps each tile of a column, keeping what `apart` measures after each,
  // and taps the one that drew nearest the wish again (unless it was the
  // last). Each frame looked at also checks that the wish stays.
  template <class Apart>
  void PickColumn(int x, const std::string& name, Apart apart) {
    int best = 0;
    double nearest = 2;
    for (int place = 0; place < 5; ++place) {
      Live().TapAt(Live().Now() + kTapAfter, x, kTileY + place * kLookTileStep);
      Look(300, name + "_" + std::to_string(place));
      EXPECT_TRUE(WishAsItWas()) << "the wish changed with a choice " << Where();
      const double d = apart();
      if (d < nearest) nearest = d, best = place;
    }
    if (best != 4) {
      Live().TapAt(Live().Now() + kTapAfter, x, kTileY + best * kLookTileStep);
      Look(300, name + "_picked");
    }
  }
  // Steps through the clothes with the next button, and back to the one
  // drawn nearest the wish.
  void PickCloth(const std::string& name) {
    int best = 0;
    double nearest = 2;
    for (int press = 1; press <= 5; ++press) {
      Live().TapAt(Live().Now() + kTapAfter, kLookNextClothX, kLookNextClothY);
      Look(300, name + "_" + std::to_string(press));
      EXPECT_TRUE(WishAsItWas()) << "the wish changed with a choice " << Where();
      const double d = Apart();
      if (d < nearest) nearest = d, best = press;
    }
    // Five presses came round to the first cloth again.
    for (int press = 0; press < best; ++press) {
      Live().TapAt(Live().Now() + kTapAfter + press * 250, kLookNextClothX, kLookNextClothY);
    }
    Look(300 + best * 250, name + "_picked");
  }

  // The seal, once it has had the time to fade in.
  bool SealShown(const std::string& name) {
    Look(700, name + "_seal");
    return PixelsOf(Frame(), kSeal, kSealBox, 8) > 2000;
  }
  // Done; looks until the floor is back.
  bool Done(const std::string& name) {
    Live().TapAt(Live().Now() + kTapAfter, kLookDoneX, kLookDoneY);
    for (int waited = 0; waited < 8000; waited += 300) {
      Look(300, name);
      if (!InALookGame(*this)) return true;
    }
    return false;
  }
  void ReadWords() { Live().TapAt(Live().Now() + kTapAfter, kWordsX, kWordsY); }

  void SetGame(LiveGame& game) { mLive = &game; }

 private:
  LiveGame& Live() { return *mLive; }
  // Finds where the bubble's wish lies, a few pixels about where the screen
  // puts it: where the face's head and cape match best.
  void Align() {
    double best = 2;
    int bx = 0, by = 0;
    for (int dy = -4; dy <= 4; ++dy) {
      for (int dx = -4; dx <= 4; ++dx) {
        mDx = dx, mDy = dy;
        const double d = Apart();
        if (d < best) best = d, bx = dx, by = dy;
      }
    }
    mDx = bx, mDy = by;
  }

  LiveGame* mLive = nullptr;
  Geometry mGeometry = kFace;
  int mDx = 0, mDy = 0;
  std::vector<unsigned> mWish;
};

// An actor's figure on the floor: around the piece of his own colour at his
// head (seated at a chair of the bottom row), a figure's width and height.
FrameBox FloorFigure(const LookGames& eye, unsigned head) {
  const FrameRegion piece = eye.Find(head, {0, 480, 960, 720}, 20, 8);
  if (!piece.Found()) return {};
  return {piece.MiddleX() - 30, piece.top - 6, piece.MiddleX() + 30, piece.top + 110};
}

// The colours an actor is drawn in, and a colour of his head only he has on
// the floor.
struct Actor {
  const char* name;
  unsigned head, hair, skin, clothes;
};
constexpr Actor kKesti = {"kesti", 0xF0D27A, 0xF0D27A, 0xF6D8C4, kSightRed};
constexpr Actor kBram = {"bram", 0x9A6A4A, 0x181010, 0x9A6A4A, kSightBlue};

// The figure of the game shows the actor in the colours the floor draws
// him in.
void ExpectDrawnAsOnTheFloor(const LookGames& eye, const Actor& actor, const std::vector<unsigned>& colours,
                             FrameBox floor, const hostkit::Image& floorFrame, FrameBox figure, int needed) {
  for (unsigned colour : colours) {
    EXPECT_GT(ShadesIn(floorFrame, colour, floor), 4) << actor.name << " on the floor in " << std::hex << colour;
    EXPECT_GT(ShadesIn(eye.Frame(), colour, figure), needed)
        << actor.name << " in the game in " << std::hex << colour << " " << eye.Where();
  }
}

void PlayTheLookGames(LiveGame& game, LookGames& eye) {
  eye.SetGame(game);
  const hostkit::Image floor = eye.LookAtFloor(kSeatedMs, "seated");
  const hostkit::Image* floorBefore = &floor;
  const FrameBox kesti = FloorFigure(eye, kKesti.head), bram = FloorFigure(eye, kBram.head);
  ASSERT_TRUE(kesti.right > kesti.left && bram.right > bram.left) << eye.Where();

  // The wardrobe: the figure drawn as she is on the floor; the cloth drawn
  // like the wish is a match, and the floor dresses her in it.
  ASSERT_TRUE(eye.Open(game, "wardrobe", kWardrobe)) << eye.Where();
  ExpectDrawnAsOnTheFloor(eye, kKesti, {kKesti.hair, kKesti.skin, kKesti.clothes}, kesti, *floorBefore, kWardrobe.figure,
                          150);
  eye.PickCloth("wardrobe");
  EXPECT_LT(eye.Apart(), 0.12) << eye.Where();
  EXPECT_TRUE(eye.SealShown("wardrobe")) << "no seal for a cloth drawn like the wish " << eye.Where();
  // Her clothes as the game shows them, half size: the floor's figure is.
  std::vector<std::pair<int, int>> worn;
  for (int y = kWardrobe.figure.top; y < kWardrobe.figure.bottom; y += 2) {
    for (int x = kWardrobe.figure.left; x < kWardrobe.figure.right; x += 2) {
      if (ShadeOf(kKesti.clothes, PixelOf(eye.Frame(), x, y))) worn.emplace_back((x - 480) / 2, (y - 360) / 2);
    }
  }
  ASSERT_TRUE(eye.Done("after_wardrobe")) << eye.Where();
  eye.ReadWords();
  eye.Look(1500, "floor_after_wardrobe");
  // The floor's figure in the clothes she picked: most of the game's
  // clothes, halved, lie on red of hers (aligned by the clothes' middle).
  {
    auto clothesAt = [&](int x, int y) { return ShadeOf(kKesti.clothes, PixelOf(eye.Frame(), x, y)); };
    long sx = 0, sy = 0, n = 0;
    for (int y = kesti.top; y < kesti.bottom; ++y) {
      for (int x = kesti.left; x < kesti.right; ++x) {
        if (clothesAt(x, y)) sx += x, sy += y, ++n;
      }
    }
    ASSERT_GT(n, 200) << eye.Where();
    long wx = 0, wy = 0;
    for (const auto& p : worn) wx += p.first, wy += p.second;
    const int cx = int(sx / n - wx / long(worn.size())), cy = int(sy / n - wy / long(worn.size()));
    int on = 0;
    for (const auto& p : worn) on += clothesAt(cx + p.first, cy + p.second);
    EXPECT_GT(on * 100, int(worn.size()) * 80) << "the floor keeps other clothes " << eye.Where();
    EXPECT_LT(std::abs(int(n) - int(worn.size())) * 100, int(worn.size()) * 25) << eye.Where();
  }

  // The hair game: her colour, then her style, each where they do not yet
  // show the wish.
  ASSERT_TRUE(eye.Open(game, "hair_game", kFace)) << eye.Where();
  ExpectDrawnAsOnTheFloor(eye, kKesti, {kKesti.hair, kKesti.skin}, kesti, *floorBefore, kFace.figure, 400);
  const unsigned wishedDye = eye.WishedColour(kHairTop, kKesti.skin);
  if (ColourDistance(eye.ShownColour(kHairTop, kKesti.skin), wishedDye) > 6) {
    eye.PickColumn(kRightX, "hair_game_dye", [&] { return ColourDistance(eye.ShownColour(kHairTop, kKesti.skin), wishedDye); });
  }
  auto styleApart = [&] { return eye.ThingApart(OutsideTheFace, [&](unsigned c) { return ShadeOf(wishedDye, c); }); };
  if (styleApart() > 0.3) eye.PickColumn(kLeftX, "hair_game_style", styleApart);
  EXPECT_LT(eye.Apart(), 0.12) << eye.Where();
  EXPECT_TRUE(eye.SealShown("hair_game")) << "no seal for hair drawn like the wish " << eye.Where();
  ASSERT_TRUE(eye.Done("after_hair_game")) << eye.Where();
  eye.ReadWords();
  // Her head, clear of her bubble beside it, once the points risen over it
  // have gone.
  eye.Look(2500, "floor_after_hair_game");
  const FrameBox head = {kesti.left + 16, kesti.top, kesti.right - 16, kesti.top + 24};
  const int dyed = ShadesIn(eye.Frame(), wishedDye, head), own = ShadesIn(*floorBefore, kKesti.hair, head);
  EXPECT_GT(dyed, ShadesIn(*floorBefore, wishedDye, head) + 60) << "the floor keeps her old hair " << eye.Where();
  // Her own cut, kept, in the new colour: as much hair as before.
  EXPECT_LT(std::abs(dyed - own) * 100, own * 30) << dyed << " pixels of hair after, " << own << " before " << eye.Where();

  // The make-up game: her face with that hair; eyes, then lips.
  ASSERT_TRUE(eye.Open(game, "makeup_game", kFace)) << eye.Where();
  EXPECT_GT(ShadesIn(eye.Frame(), wishedDye, kFace.figure), 2000) << "her new hair " << eye.Where();
  for (const auto& [x, box, part] : {std::make_tuple(kLeftX, kLeftIris, "eyes"), std::make_tuple(kRightX, kLips, "lips")}) {
    const unsigned wished = eye.WishedColour(box, kKesti.skin);
    auto apart = [&, box = box] { return ColourDistance(eye.ShownColour(box, kKesti.skin), wished); };
    if (apart() > 6) eye.PickColumn(x, std::string("makeup_game_") + part, apart);
  }
  EXPECT_TRUE(eye.SealShown("makeup_game")) << "no seal for make-up drawn like the wish " << eye.Where();
  ASSERT_TRUE(eye.Done("after_makeup_game")) << eye.Where();
  eye.ReadWords();
  eye.Look(1500, "floor_after_makeup_game");

  // The hair and beard game: the look drawn like the wish.
  ASSERT_TRUE(eye.Open(game, "beard_game", kManFace)) << eye.Where();
  ExpectDrawnAsOnTheFloor(eye, kBram, {kBram.hair, kBram.skin}, bram, *floorBefore, kManFace.figure, 400);
  auto hisHair = [](unsigned c) { return ShadeOf(kBram.hair, c); };
  auto hairApart = [&] { return eye.ThingApart(OutsideTheFace, hisHair); };
  auto beardApart = [&] { return eye.ThingApart(WhereABeardGrows, hisHair); };
  if (hairApart() > 0.3) eye.PickColumn(kLeftX, "beard_game_hair", hairApart);
  if (beardApart() > 0.3) eye.PickColumn(kRightX, "beard_game_beard", beardApart);
  EXPECT_LT(eye.Apart(), 0.12) << eye.Where();
  EXPECT_TRUE(eye.SealShown("beard_game")) << "no seal for hair and beard drawn like the wish " << eye.Where();
  const std::vector<unsigned> picked = PixelsIn(eye.Frame(), kManFace.figure);
  ASSERT_TRUE(eye.Done("after_beard_game")) << eye.Where();
  eye.ReadWords();
  eye.Look(1500, "floor_after_beard_game");

  // Again: he sits down as the first game left him. Done at once, a look
  // short of the wish: its cross is drawn over his face, whole.
  ASSERT_TRUE(eye.Open(game, "beard_game_again", kManFace)) << eye.Where();
  EXPECT_LT(LookDistance(picked, PixelsIn(eye.Frame(), kManFace.figure),
                         [](unsigned c) { return !Near(c, kLookGameBackground, 6); }),
            0.15)
      << "he does not start as the last game left him " << eye.Where();
  game.TapAt(game.Now() + kTapAfter, kLookDoneX, kLookDoneY);
  eye.Look(300, "beard_game_again_miss");
  EXPECT_GT(PixelsOf(eye.Frame(), kMissMark, kFaceMiddle, 16), 800) << "the cross behind his face " << eye.Where();
  ASSERT_TRUE(eye.Done("after_beard_game_again")) << eye.Where();
  eye.ReadWords();
  eye.Look(1500, "floor_after_beard_game_again");
}

TEST(LookGames, ALookDrawnLikeTheWishIsAMatchTheWishStaysAndTheFloorShowsThePick) {
  LiveGame game;
  game.env["HOSTKIT_VIRTUAL_CLOCK"] = std::to_string(kFrameMs);
  PreloadGameProbe(game);
  game.AfterMain(kProfile +
                 SeatStrip({{"wardrobe", "kesti"}, {"female", "kesti"}, {"makeup", "kesti"}, {"male", "bram"},
                            {"male", "bram"}}) +
                 kWordsStrip);
  // The first hair games' lessons wish a look drawn in part like the actor
  // already is: her own short hair is the station's fifth style (with the
  // red dye), his own curls its third (with a goatee).
  game.ReplaceInAsset("tutorial/minigame_female_hair.txt", "<tutorial>",
                      "<tutorial><minigame_female_hair color=\"3\" style=\"4\"/>");
  game.ReplaceInAsset("tutorial/minigame_male_hair.txt", "<tutorial>", "<tutorial><minigame_male_hair hair=\"2\" beard=\"1\"/>");
  game.Begin();
  game.Send(IntoTheFloor() + std::to_string(kFloorRuns) + " frame-step 500\n" + std::to_string(kSeatedMs - 1000) +
            " frame-step " + std::to_string(kFrameMs) + "\n");
  LookGames eye(game);
  const RunResult result = game.PlayAndFinish("look_games", [&] { PlayTheLookGames(game, eye); });
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  // Each game but the last scored as a perfect look, its points over the
  // floor; the last as a miss.
  const std::vector<std::string> words = result.Lines("words ");
  ASSERT_EQ(words.size(), 5u) << result.output;
  for (size_t i = 0; i < words.size(); ++i) {
    const bool perfect = Has(words[i], "|+80|") && Has(words[i], "Perfect");
    const bool short_ = Has(words[i], "Not quite") || Has(words[i], "Fair") || Has(words[i], "|Good");
    EXPECT_EQ(perfect, i < 4) << words[i];
    EXPECT_EQ(short_, i == 4) << words[i];
  }
}

}  // namespace look_games
