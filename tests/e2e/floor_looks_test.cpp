// The actors' looks as a player meets them on the first level of the real
// game (its lesson skipped), each thing tapped or dragged where it is drawn
// and found by its colours in the frame looked at just before. The copy of
// the bundle the game runs on offers the special look for a moment only
// (1.5 s of stars) and a wardrobe game to every actor, wishes in the hair game the colour the first actress
// wears from the start (her own brown) with the third style, and lets the
// first fan in once both actors have been to the hair station.
// - A special look tapped for while the stars shine opens the hair game,
//   though the heroine gets to the actress after they would have gone: the
//   stars stay until she does.
// - In the hair game the actress's own hair shows her own colour (drawn
//   white it would read as grey hair), the same the bubble wishes; trying
//   the styles, the one the bubble shows lights the badge of a perfect
//   look, the colour already matching; Done scores it a perfect look, and
//   its points rise over her on the floor, not over the stage.
// - At the wardrobe, her game offers the set's five women's clothes, the
//   long gown among them.
// - The fan's bubble shows the actor he wants dressed and coloured as the
//   actor is on the floor now, after the hair station, not the actor's
//   picture of the cast.
// - A star (on a copy of the bundle whose first scene's first role is
//   played by one) wears her clothes in her colour on the floor, frame
//   after frame, under her gold sign, which glows: never the orange or the
//   yellow of a glow over her clothes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/floor_sight.h"
#include "e2e/frame_search.h"
#include "e2e/game_probe_run.h"
#include "e2e/game_screen_run.h"
#include "e2e/live_game.h"
#include "support/file_bytes.h"

namespace floor_looks {

using namespace e2e;

// Colours of the sample's art (tools/sample_art.txt, the game data).
constexpr unsigned kRed = kSightRed, kBlue = kSightBlue;
constexpr unsigned kBin = 0x707478, kStars = 0xFFD700, kBadge = 0x40C040, kMinigameBackground = 0x3B2E4A;
// The first actress's own hair (config.xml), and white.
constexpr unsigned kOwnBrown = 0x784828, kWhite = 0xFFFFFF;
// The points a score shows on the floor ("+80"), light green.
constexpr unsigned kScoreText = 0xDCFEC9;
// The cast's pictures a fan's bubble would show (their own colours).
constexpr unsigned kCastPictureColours[] = {0xC0504D, 0x4F81BD, 0x9BBB59, 0x8064A2, 0x4BACC6, 0x1ABC9C};

// Where a fan's bubble opens: over the fans' way in (location1.xml), in
// pixels.
constexpr int kFanBubbleX = 276, kFanBubbleY = 498;

// The hair game's screen (minigame_common.lua): the face's box, the
// bubble's, the left column's places and Done, in pixels.
constexpr FrameBox kFace = {330, 160, 570, 460}, kBubble = {600, 80, 830, 280};
constexpr int kStyleTileX = 90, kTileY = 90, kTileStep = 110;
constexpr int kDoneX = 480, kDoneY = 665;
// The wardrobe game's next-cloth button, and the band of its actress's
// figure between a short skirt's hem and a gown's.
constexpr int kNextClothX = 755, kNextClothY = 355;
constexpr FrameBox kBelowAShortSkirt = {430, 440, 531, 470};

// The bundle's copy: the first level's special look offered for 1.5 s, the
// hair game's wish preset, a fan at 40 s of the level.
void ChangeTheBundle(const LiveGame& game) {
  const std::string location = game.bundle + "/assets/locations/location1.xml";
  std::string data = zvtest::ReadFile(location);
  const std::string offer = "<minigame_hair value=\"2\" time=\"10000\"/>";
  const size_t at = data.find(offer);
  ASSERT_NE(at, std::string::npos);
  data.replace(at, offer.size(),
               "<minigame_hair value=\"2\" time=\"1500\"/><minigame_wardrobe value=\"1\" time=\"60000\"/>"
               "<fans patience=\"90000\" interval=\"40000\" fanchance=\"100\"/>");
  zvtest::WriteFile(location, data);
  const std::string lesson = game.bundle + "/assets/tutorial/minigame_female_hair.txt";
  std::string text = zvtest::ReadFile(lesson);
  const size_t open = text.find("<tutorial>");
  ASSERT_NE(open, std::string::npos);
  text.insert(open + 10, "<minigame_female_hair color=\"1\" style=\"2\"/>");
  zvtest::WriteFile(lesson, text);
}

class Looks : public FloorSight {
 public:
  using FloorSight::FloorSight;

  // The hair station: its red barber's chair, left of the middle (an
  // actor seated there sits over it).
  FrameRegion HairStation() const { return Find(kRed, {0, 280, 250, 430}, 300, 4); }
  // The stars of a special look twinkle, small or large: their gold around
  // the thing, whatever the frame.
  bool StarsAround(const FrameRegion& thing) const { return PixelsOf(Frame(), kStars, Around(thing, 60), 40) >= 25; }
  bool OnTheFloor() const { return Find(kSightFloor, kWholeFrame, 20000).Found(); }
  bool InALookGame() const { return Find(kMinigameBackground, kWholeFrame, 20000, 4).Found(); }
  // Looks until a look game covers the floor (the heroine reached the
  // actor), at most 20 s, and closes its first-time lesson; false when
  // none came.
  bool OpenedALookGame(const std::string& name) {
    bool opened = false;
    for (int waited = 0; waited < 20000 && !opened; waited += 500) {
      Look(500, name);
      opened = InALookGame();
    }
    if (!opened) return false;
    Look(400, name + "_lesson");
    const FrameRegion gotIt = Find(kSightLessonButton, kWholeFrame, 2000);
    if (gotIt.Found()) Tap(gotIt);
    return true;
  }
  // Pixels of hair of that colour in a box: the colour the art shades it
  // with, from its lit face to its fold.
  int HairOf(unsigned colour, FrameBox box) const {
    int n = 0;
    for (float shade : {1.0f, 0.9f, 0.82f}) {
      const unsigned c = (unsigned(((colour >> 16) & 0xFF) * shade) << 16) | (unsigned(((colour >> 8) & 0xFF) * shade) << 8) |
                         unsigned((colour & 0xFF) * shade);
      n += PixelsOf(Frame(), c, box, 6);
    }
    return n;
  }
};

// The moves; a failed step ends them, the frames so far kept. `fanBubble`
// gets the fan's bubble as last seen.
void PlayTheLooks(Looks& floor, FrameRegion* fanBubble) {
  floor.LookAtFloor(kFloorRuns + 6000, "seated");
  const std::vector<FrameRegion> bubbles = floor.ChairBubbles();
  ASSERT_EQ(bubbles.size(), 2u) << floor.Where();
  const FrameRegion redScript = floor.ScriptOnTheShelf(kSightRedScriptBand);
  const FrameRegion blueScript = floor.ScriptOnTheShelf(kSightBlueScriptBand);
  ASSERT_TRUE(redScript.Found() && blueScript.Found()) << floor.Where();
  const bool firstRed = floor.AsksForRed(bubbles[0]);
  const FrameRegion actress = floor.FigureUnder(bubbles[firstRed ? 0 : 1]);
  const FrameRegion actor = floor.FigureUnder(bubbles[firstRed ? 1 : 0]);
  ASSERT_TRUE(actress.Found() && actor.Found()) << floor.Where();
  // Their scripts; then each asks for the hair station.
  floor.Tap(redScript, 100);
  floor.Tap(blueScript, 300);
  floor.Tap(actress, 550);
  floor.Tap(actor, 800);
  ASSERT_TRUE(floor.WaitForNextWish(actor, "scripts")) << floor.Where();
  // He shows his next wish while he still reads.
  floor.LookAtFloor(2500, "scripts_read");
  const FrameRegion station = floor.HairStation();
  ASSERT_TRUE(station.Found()) << floor.Where();
  // The actor first: his hair done there, the plain way (the offer comes
  // to every second actor at the station).
  floor.Drag(actor, station);
  floor.LookAtFloor(800, "actor_at_hair");
  EXPECT_FALSE(floor.StarsAround(station)) << floor.Where();
  floor.Tap(station);
  ASSERT_TRUE(floor.WaitForNextWish(station, "actor_hair_done")) << floor.Where();
  // He makes room on a waiting chair; the heroine is sent to the bin across
  // the floor, twice, so that she is away a while with her hands free.
  const FrameRegion waitChair = floor.Whole(floor.Find(kBlue, {680, 560, 900, 700}, 300, 4));
  ASSERT_TRUE(waitChair.Found()) << floor.Where();
  floor.Drag(station, waitChair);
  floor.LookAtFloor(600, "actor_waiting");
  const FrameRegion bin = floor.Find(kBin, {760, 420, 960, 580}, 200, 6);
  ASSERT_TRUE(bin.Found()) << floor.Where();
  floor.Tap(bin, 100);
  floor.Tap(bin, 300);
  // The actress to the station: the stars of a special look shine.
  floor.Look(400, "errand");
  floor.Drag(actress, station);
  floor.Look(600, "actress_at_hair");
  ASSERT_TRUE(floor.StarsAround(station)) << floor.Where();
  // The first time, a lesson says what the stars are: Got it.
  floor.LookAtFloor(700, "stars_lesson");
  ASSERT_TRUE(floor.StarsAround(station)) << floor.Where();
  // Tapped while they shine; 2 s later, longer than they are offered, they
  // shine on: the heroine is still on her way.
  floor.Tap(station, 100);
  floor.Look(2000, "stars_kept");
  EXPECT_TRUE(floor.OnTheFloor()) << floor.Where();
  EXPECT_TRUE(floor.StarsAround(station)) << floor.Where();
  ASSERT_TRUE(floor.OpenedALookGame("hair_game")) << "no hair game " << floor.Where();
  floor.Look(600, "hair_game_open");
  // Her own hair in her own colour, as the bubble wishes it; not white
  // (the white of her eyes aside).
  EXPECT_GT(floor.HairOf(kOwnBrown, kFace), 1500) << floor.Where();
  EXPECT_LT(PixelsOf(floor.Frame(), kWhite, kFace, 2), 1000) << floor.Where();
  EXPECT_GT(floor.HairOf(kOwnBrown, kBubble), 150) << floor.Where();
  EXPECT_FALSE(floor.Find(kBadge, kWholeFrame, 2000, 8).Found()) << floor.Where();
  // The styles tried one by one: one lights the badge.
  int matching = -1;
  for (int place = 0; place < 5; ++place) {
    floor.Tap(FrameRegion{kStyleTileX, kTileY + place * kTileStep, kStyleTileX, kTileY + place * kTileStep, 1}, 100);
    floor.Look(800, "style_" + std::to_string(place));
    if (floor.Find(kBadge, kWholeFrame, 2000, 8).Found()) {
      matching = place;
      break;
    }
  }
  ASSERT_GE(matching, 0) << "no style gives the wished look " << floor.Where();
  floor.Tap(FrameRegion{kDoneX, kDoneY, kDoneX, kDoneY, 1}, 100);
  bool back = false;
  for (int waited = 0; waited < 10000 && !back; waited += 250) {
    floor.Look(250, "after_the_game");
    back = floor.OnTheFloor();
  }
  ASSERT_TRUE(back) << floor.Where();
  // The perfect look's points rise over her at the station, not over the
  // stage in the middle.
  EXPECT_GT(PixelsOf(floor.Frame(), kScoreText, FloorSight::Around(station, 80), 6), 40) << floor.Where();
  EXPECT_LT(PixelsOf(floor.Frame(), kScoreText, {330, 180, 630, 420}, 6), 10) << floor.Where();
  // Next she is dressed, and a special look is offered at the wardrobe too:
  // its game offers her the set's women's clothes, the long gown among
  // them, stepping through all five.
  ASSERT_TRUE(floor.WaitForBubble(station, true, "hair_done")) << floor.Where();
  const FrameRegion wardrobe = floor.Whole(floor.Find(kSightWardrobeInside, kFloorArea, 400));
  ASSERT_TRUE(wardrobe.Found()) << floor.Where();
  floor.Drag(station, wardrobe);
  floor.LookAtFloor(900, "at_the_wardrobe");
  floor.Tap(wardrobe);
  ASSERT_TRUE(floor.OpenedALookGame("wardrobe_game")) << "no wardrobe game " << floor.Where();
  int gowns = 0;
  for (int press = 0; press < 5; ++press) {
    floor.Tap(FrameRegion{kNextClothX, kNextClothY, kNextClothX, kNextClothY, 1}, 300);
    floor.Look(500, "cloth_" + std::to_string(press));
    if (PixelsOf(floor.Frame(), kRed, kBelowAShortSkirt, 40) > 200) ++gowns;
  }
  EXPECT_EQ(gowns, 1) << "the long gown, once in five " << floor.Where();
  floor.Tap(FrameRegion{kDoneX, kDoneY, kDoneX, kDoneY, 1}, 100);
  for (int waited = 0; waited < 10000 && !floor.OnTheFloor(); waited += 250) floor.Look(250, "after_the_wardrobe");
  // The fan, once in, asks for one of them in his bubble, by the actor's
  // clothes as they are now: in the colour of the actor's part.
  FrameRegion bubble;
  for (int waited = 0; waited < 45000 && !bubble.Found(); waited += 1000) {
    floor.LookAtFloor(1000, "fan");
    for (const FrameRegion& b : ColourPieces(floor.Frame(), kSightBubble, kFloorArea, 800, 2)) {
      if (std::abs(b.MiddleX() - kFanBubbleX) < 70 && std::abs(b.MiddleY() - kFanBubbleY) < 70) bubble = b;
    }
  }
  ASSERT_TRUE(bubble.Found()) << "no fan " << floor.Where();
  floor.Look(800, "fan_bubble");
  *fanBubble = bubble;
}

TEST(FloorLooks, ASpecialLookTappedInTimeIsPlayedAMatchScoresOverTheActressAndAFanAsksForHowAnActorLooksNow) {
  LiveGame game;
  // Frames of 50 ms: every check goes by what a frame shows a while after a
  // move, none by a single frame's step, and a third of the frames drawn
  // keeps the run short.
  game.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  ChangeTheBundle(game);
  if (HasFatalFailure()) return;
  BeginOnTheFloor(game);
  Looks floor(game);
  FrameRegion fanBubble;
  try {
    PlayTheLooks(floor, &fanBubble);
    if (fanBubble.Found()) {
      const FrameBox inside = FloorSight::Around(fanBubble, 0);
      EXPECT_GT(PixelsOf(floor.Frame(), kRed, inside, 16) + PixelsOf(floor.Frame(), kBlue, inside, 16), 10)
          << floor.Where();
      for (unsigned picture : kCastPictureColours) {
        EXPECT_LT(floor.Find(picture, inside, 1, 4).count, 10) << std::hex << picture << " " << floor.Where();
      }
    }
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  const RunResult result = game.FinishKeepingFrames("floor_looks");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
}

// The star chair's gold, and the orange and light yellow a glow over the
// star's clothes would tint them.
constexpr unsigned kStarChairGold = 0xC89A20, kGlowOrange = 0xF7941D, kGlowYellow = 0xFFF568;

// How bright the star's gold sign shines in the box: its brightest
// yellowish pixel (red over green over blue, well apart), 0 for none.
int SignLight(const hostkit::Image& frame, const FrameBox& box) {
  int light = 0;
  for (int y = std::max(0, box.top); y < std::min(frame.Height(), box.bottom); ++y) {
    for (int x = std::max(0, box.left); x < std::min(frame.Width(), box.right); ++x) {
      const unsigned p = PixelOf(frame, x, y);
      const int r = int(p >> 16), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
      if (r >= g && g > b && r - b > 90 && g > 110) light = std::max(light, r + g + b);
    }
  }
  return light;
}

TEST(FloorLooks, TheStarWearsHerClothesInHerColourUnderHerGlowingSign) {
  LiveGame game;
  game.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
  game.ReplaceInAsset("locations/location1.xml", "<hungryman_sleep value=\"25000\"/>",
                      "<hungryman_sleep value=\"25000\"/><star_actor roleid=\"0\" sceneid=\"1\" outactornumber=\"0\"/>");
  BeginOnTheFloor(game);
  FloorSight floor(game);
  floor.LookAtFloor(kFloorRuns + 6000, "star_seated");
  const std::filesystem::path kept = std::filesystem::current_path() / "game_screen_shots" / "floor_star";
  std::filesystem::remove_all(kept);
  // A third of a beat of her glow apart, three times: her clothes in her
  // colour (the first studio's red), her sign over her head brighter or
  // dimmer each time.
  int dimmest = 1000, brightest = 0;
  for (int look = 0; look < 3; ++look) {
    const std::string name = "star_" + std::to_string(look);
    floor.Look(look == 0 ? 100 : 500, name);
    KeepFrame(game.FramePath(name), kept, name);
    const FrameRegion chair = floor.Find(kStarChairGold, {0, 560, 960, 720}, 60, 6);
    ASSERT_TRUE(chair.Found()) << floor.Where();
    const FrameBox body = {chair.MiddleX() - 30, chair.top - 20, chair.MiddleX() + 30, chair.top + 40};
    const FrameBox head = {chair.MiddleX() - 30, chair.top - 90, chair.MiddleX() + 30, chair.top - 40};
    EXPECT_GE(PixelsOf(floor.Frame(), kRed, body, 16), 300) << "her clothes in her colour " << floor.Where();
    EXPECT_LT(PixelsOf(floor.Frame(), kGlowOrange, body, 24) + PixelsOf(floor.Frame(), kGlowYellow, body, 24), 40)
        << "her clothes glow " << floor.Where();
    const int light = SignLight(floor.Frame(), head);
    EXPECT_GT(light, 0) << "no sign over her " << floor.Where();
    dimmest = std::min(dimmest, light);
    brightest = std::max(brightest, light);
  }
  EXPECT_GE(brightest - dimmest, 40) << "her sign does not glow";
  const RunResult result = game.Finish();
  EXPECT_EQ(result.status, 0) << result.output;
}

}  // namespace floor_looks
