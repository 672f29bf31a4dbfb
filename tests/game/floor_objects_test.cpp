// Game objects of the studio floor: which display object an asset name
// gives (missing art reported once and drawing nothing), the glow and store
// variants, the remembered start, the drag glide with its snap, the hit
// ellipse, fitting into a box, the upgrade stars, the colour layer, and the
// owning list drawn by foot line, read back as pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "floor_fixture.h"
#include "game/base/cls_object.h"
#include "game/base/cls_object_color.h"
#include "game/base/cls_object_list.h"
#include "game/data/dt_game_records.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/display/swt_sprite.h"
#include "support/debug_capture.h"

namespace {

using zvtest::DebugCapture;

// Each test registers its pictures or figure first and only then constructs objects, because an
// asset name is resolved while the object is constructed. Results are read either through getters
// or as pixels of a rendered screen. Time passes only through update(), so the milliseconds a test
// hands over are the whole clock.
class FloorObjectTest : public zvtest::FloorTest {
 protected:
  // An animated object not in the catalogue: "idle", its glow and store
  // looks, and "walk".
  std::string Lamp() {
    // "idle" heads the list, and it is the animation shown when an asset name carries no
    // ";animation" part. There is a glow and a store look for "idle" alone, so a suffix added
    // twice names nothing.
    return Figure("gpx/props/rure_lamp.anibin", "lamp_sheet", 20, 20,
                  {{"idle", 2}, {"idle_glow", 2}, {"idle_store", 2}, {"walk", 4}});
  }
};

// The part after ";" picks the animation and is cut off the stored asset name, even when no art is
// found. Objects without a display report an empty animation name.
TEST_F(FloorObjectTest, TheAssetNameChoosesTheDisplayObject) {
  Image("crate", 20, 10, kRed);
  Lamp();
  struct Case {
    const char* name;
    bool hasDisplay;
    // Kinds are tested as bits with a mask, so a display may carry further bits beyond the
    // expected one. The 0 in the last two rows is not looked at, since those objects have no
    // display.
    uint32_t kind;
    const char* assetName;
    const char* animation;
  };
  const Case cases[] = {
      {"crate", true, swtDisplayObject::KIND_SPRITE, "crate", ""},
      {"", true, swtDisplayObject::KIND_SPRITE, "", ""},
      {"gpx/props/rure_lamp.anibin;walk", true, swtDisplayObject::KIND_ANIMATION, "gpx/props/rure_lamp.anibin",
       "walk"},
      {"gpx/props/rure_lamp.anibin", true, swtDisplayObject::KIND_ANIMATION, "gpx/props/rure_lamp.anibin", "idle"},
      {"unknown_prop;walk", false, 0, "unknown_prop", ""},
      {"unknown_prop", false, 0, "unknown_prop", ""},
  };
  for (const Case& c : cases) {
    clsObject object{swtString(c.name)};
    EXPECT_EQ(object.getReference() != nullptr, c.hasDisplay) << c.name;
    EXPECT_EQ(std::string(object.getAssetName().get_utf8()), c.assetName) << c.name;
    EXPECT_EQ(std::string(object.getCurrentAnimation().get_utf8()), c.animation) << c.name;
    // Naming an animation selects it but does not start it; that holds for the "walk" row too.
    EXPECT_FALSE(object.isAnimationPlaying()) << c.name;
    if (c.hasDisplay) {
      EXPECT_EQ(object.getReference()->getKind() & c.kind, c.kind) << c.name;
    }
  }
  clsObject crate{swtString("crate")};
  // Half extents are those of the picture at scale 1: 20 / 2 = 10 and 10 / 2 = 5.
  EXPECT_FLOAT_EQ(crate.getHalfWidth(), 10);
  EXPECT_FLOAT_EQ(crate.getHalfHeight(), 5);
}

TEST_F(FloorObjectTest, MissingArtIsReportedOnceAndTheObjectIgnoresEverything) {
  // The capture has to exist before the objects, since the report is made while they are
  // constructed.
  DebugCapture log;
  clsObject a{swtString("no_such_art")};
  clsObject b{swtString("no_such_art")};
  clsObject c{swtString("no_such_art_either")};
  // The closing quote is part of the searched text. Without it the report for "no_such_art_either"
  // would match as well and the count would be 2. Objects a and b are separate, so what has been
  // reported is remembered outside the single object.
  EXPECT_EQ(log.Count("no art named \"no_such_art\""), 1u) << log.Text();
  EXPECT_EQ(log.Count("no art named \"no_such_art_either\""), 1u) << log.Text();
  // Every call here has to cope with a null display. Several would show a result on a real object,
  // yet the position still reads 0 at the end.
  for (clsObject* o : {&a, &b}) {
    o->setPosition(40, 40);
    o->setFlipX(true);
    o->setCenterX(1);
    o->setPivotY(2);
    o->setScale(2);
    o->setDepth(7);
    o->setAngle(30);
    o->setColor(1, 0, 0);
    o->setAlpha(0.5f);
    o->setVisible(true);
    o->setGlow(true);
    o->setStoreEffect(true);
    o->setBlink(true);
    o->setEnableDragDrop(true);
    o->moveLastPosition(10, 10);
    o->setInitPosition();
    o->scaleToSize(45, 45);
    o->playAnimation(swtString("walk"), true);
    o->playEffectUpgrade();
    o->playGroupEffectsUpgrade();
    o->update(16);
    // The point and the box lie at the position asked for above, so an object that had kept its
    // position and a size would be hit.
    EXPECT_FALSE(o->isInsideOval(40, 40));
    EXPECT_FALSE(o->isRectCollision(40, 40, 100, 100));
    EXPECT_FALSE(o->isObjectCollision(&c));
    EXPECT_EQ(o->getX(), 0);
  }
  const std::vector<uint32_t> screen = DrawAndRead([&] { a.render(); });
  EXPECT_EQ(Drawn(screen), 0);
}

TEST_F(FloorObjectTest, GlowAndStoreVariantsOfImagesAndAnimations) {
  // The three sizes differ so that one row of pixels tells the looks apart. The variants are found
  // by adding "_glow" and "_store" to the asset name.
  Image("crate", 20, 20, kRed);
  Image("crate_glow", 30, 30, kGreen);
  Image("crate_store", 40, 40, kBlue);
  clsObject crate{swtString("crate")};
  ASSERT_TRUE(crate.getGlowSprite());
  ASSERT_TRUE(crate.getStoreSprite());
  crate.setPosition(64, 64);
  // At half scale the crate covers x 59 to 69. The unscaled glow covers 49 to 79 and the store
  // look 44 to 84. So 64 lies in all three, 77 only in the variants and 82 only in the store look.
  // Variants that shrank with the crate would leave 77 and 82 black.
  crate.setScale(0.5f);
  struct Look {
    const char* what;
    bool glow, store;
    uint32_t at64, at77, at82;
  };
  // The variants are drawn over the object at its position, unscaled.
  const Look looks[] = {{"plain", false, false, kRed, kBlack, kBlack},
                        {"glow", true, false, kGreen, kGreen, kBlack},
                        {"store", false, true, kBlue, kBlue, kBlue},
                        {"both", true, true, kBlue, kBlue, kBlue}};
  // One crate goes through all rows, so each row sets both flags and does not rely on what the row
  // before left behind.
  for (const Look& l : looks) {
    crate.setGlow(l.glow);
    crate.setStoreEffect(l.store);
    const std::vector<uint32_t> screen = DrawAndRead([&] { crate.render(); });
    EXPECT_TRUE(Near(At(screen, 64, 64), l.at64)) << l.what;
    EXPECT_TRUE(Near(At(screen, 77, 64), l.at77)) << l.what;
    EXPECT_TRUE(Near(At(screen, 82, 64), l.at82)) << l.what;
  }

  Lamp();
  // An animated object has no extra sprite laid over it for these looks: it switches to the
  // animation with the suffix and back to the one remembered.
  clsObject lamp{swtString("gpx/props/rure_lamp.anibin;idle")};
  auto showing = [&] { return std::string(lamp.getCurrentAnimation().get_utf8()); };
  lamp.setGlow(true);
  EXPECT_EQ(showing(), "idle_glow");
  // The repeated call must not remember "idle_glow" as the look to go back to, or switching off
  // would stay on it.
  lamp.setGlow(true);
  lamp.setGlow(false);
  EXPECT_EQ(showing(), "idle") << "twice on is once on";
  lamp.setStoreEffect(true);
  EXPECT_EQ(showing(), "idle_store");
  lamp.setStoreEffect(true);
  EXPECT_EQ(showing(), "idle_store") << "\"idle_store_store\" does not exist";
  lamp.setStoreEffect(false);
  EXPECT_EQ(showing(), "idle_store") << "the second call remembered the store look";
}

TEST_F(FloorObjectTest, InitPositionIsTheFirstOneEverSetWithItsFootLine) {
  Image("crate", 20, 10, kRed);
  clsObject crate{swtString("crate")};
  // The scale is set before the position because it enters the foot line checked below.
  crate.setScaleY(2);
  // Each coordinate is remembered on its own: x from the first setX and y from the first setY. The
  // later 50 and 70 move the crate but leave the start at (10, 30).
  crate.setX(10);
  crate.setY(30);
  crate.setX(50);
  crate.setY(70);
  // This both moves the crate back to the start and sets its depth from there.
  crate.setInitPosition();
  EXPECT_EQ(crate.getX(), 10);
  EXPECT_EQ(crate.getY(), 30);
  EXPECT_EQ(crate.getDepth(), 40) << "30 + 10 x 2 / 2";
  EXPECT_FLOAT_EQ(crate.distanceInit(), 0);
  // An offset of 3 and 4 from (10, 30) gives the square root of 9 + 16, which is 5. The move does
  // not touch the remembered start.
  crate.setPosition(13, 34);
  EXPECT_FLOAT_EQ(crate.distanceInit(), 5);
}

TEST_F(FloorObjectTest, DraggedObjectsGlideBackAtReturnSpeedAndSnapWithinFivePixels) {
  Image("crate", 20, 10, kRed);
  struct Case {
    const char* what;
    float fromX;
    float speed;
    bool grabbed;
    std::vector<int> frames;
    std::vector<float> xs;
  };
  // Speed is in pixels per millisecond. At 0.5 a frame of 16 ms moves 8 pixels and one of 10 ms
  // moves 5 more, giving 13. From 90 a step of 16 would reach 106, so it ends at 100. From 96 the
  // step is a mere 0.01, so only the snap explains 100. From 95 the distance is exactly 5, which
  // does not snap; the step of 1 leads to 96, and the new distance of 4 is not looked at until the
  // next frame.
  const Case cases[] = {
      {"16 pixels a 16 ms frame", 0, 1.0f, false, {16, 16}, {16, 32}},
      {"half speed", 0, 0.5f, false, {16, 10}, {8, 13}},
      {"a step that would pass lands on the rest", 90, 1.0f, false, {16}, {100}},
      {"within 5 pixels it snaps", 96, 0.01f, false, {1}, {100}},
      {"5 pixels away it steps", 95, 0.01f, false, {100}, {96}},
      {"a grabbed object stays", 0, 1.0f, true, {16}, {0}},
      {"negative time stands still", 0, 1.0f, false, {-16}, {0}},
  };
  for (const Case& c : cases) {
    clsObject crate{swtString("crate")};
    crate.setEnableDragDrop(true);
    crate.setReturnSpeed(c.speed);
    // This puts the object at its starting place. The following call only changes where it has to
    // return to; the object itself moves during update().
    crate.setLastPosition(int(c.fromX), 20);
    crate.moveLastPosition(100, 20);
    // A held object belongs to the pointer, so update() must not pull it away.
    if (c.grabbed) crate.grab();
    for (size_t i = 0; i < c.frames.size(); ++i) {
      crate.update(c.frames[i]);
      EXPECT_FLOAT_EQ(crate.getX(), c.xs[i]) << c.what << ", frame " << i;
      EXPECT_FLOAT_EQ(crate.getY(), 20) << c.what;
      // 20 + 10 / 2 = 25. The rows that stand still check that update() sets the depth without a
      // move as well.
      EXPECT_EQ(crate.getDepth(), 25) << c.what << ": the foot line, moved or not";
    }
  }
}

TEST_F(FloorObjectTest, TheHitEllipseIsShrunkByTheRoundingOfItsTest) {
  Image("plate", 40, 20, kRed);
  clsObject plate{swtString("plate")};
  // The half axes are 20 and 10. Probes exactly on the edge, such as (70, 50) and (50, 60), count
  // as outside. Off the axes, (64, 57) gives 0.49 + 0.49 = 0.98 and is inside, while (65, 58)
  // gives 0.5625 + 0.64 and is outside.
  plate.setPosition(50, 50);
  const struct {
    int x, y;
    bool inside;
  } probes[] = {{50, 50, true}, {69, 50, true}, {70, 50, false}, {31, 50, true}, {30, 50, false},
                {50, 59, true}, {50, 60, false}, {64, 57, true}, {65, 58, false}};
  for (const auto& p : probes) EXPECT_EQ(plate.isInsideOval(p.x, p.y), p.inside) << p.x << ", " << p.y;
  plate.setVisible(false);
  EXPECT_FALSE(plate.isInsideOval(50, 50)) << "hidden";
  // With half axes of 0 not even the object's own centre may count as a hit.
  clsObject none{swtString("")};
  EXPECT_FALSE(none.isInsideOval(0, 0)) << "no width";

  clsObject other{swtString("plate")};
  // Two objects are compared by their boxes, not by the ellipses. The centres are 39 and 19 apart,
  // just under the sums of the half sizes, 40 and 20, so the corners overlap although the ellipses
  // do not meet.
  other.setPosition(89, 69);
  EXPECT_TRUE(plate.isObjectCollision(&other));
  // 41 across is more than 40, so equal heights no longer help.
  other.setPosition(91, 50);
  EXPECT_FALSE(plate.isObjectCollision(&other));
  // The rectangle is given by its centre and full size. At 75 it covers 70 to 80 and touches the
  // plate's right edge at 70, which counts; at 76 it begins at 71.
  EXPECT_TRUE(plate.isRectCollision(75, 50, 10, 10));
  EXPECT_FALSE(plate.isRectCollision(76, 50, 10, 10));
}

TEST_F(FloorObjectTest, ScaleToSizeOnlyShrinks) {
  Image("wide", 90, 60, kRed);
  Image("small", 30, 30, kRed);
  // The smaller of the two ratios wins and never exceeds 1. For 90 x 60 into 45 x 45 they are 0.5
  // and 0.75, so 0.5. For 30 x 30 the ratio is 1.5 and the scale stays 1. At a start of 0.5 the
  // picture is 45 x 30, and 40 / 45 = 0.8889 replaces the 0.5 instead of being multiplied with it.
  const struct {
    const char* name;
    float startScale;
    int w, h;
    float scale;
  } cases[] = {{"wide", 1, 45, 45, 0.5f},
               {"wide", 1, 45, 100, 0.5f},
               {"small", 1, 45, 45, 1.0f},
               {"wide", 0.5f, 40, 40, 0.888888f},  // against the scaled size, set absolutely
               {"wide", 1, 0, 0, 0.0f},
               {"", 1, 45, 45, 1.0f}};  // a picture of no size keeps its own
  for (const auto& c : cases) {
    clsObject object{swtString(c.name)};
    object.setScale(c.startScale);
    object.scaleToSize(c.w, c.h);
    // Both axes get the same factor, so the proportions survive even where only one side was too
    // long.
    EXPECT_NEAR(object.getReference()->getScaleX(), c.scale, 1e-5) << c.name << " into " << c.w << " x " << c.h;
    EXPECT_NEAR(object.getReference()->getScaleY(), c.scale, 1e-5) << c.name << " into " << c.w << " x " << c.h;
  }
}

TEST_F(FloorObjectTest, UpgradeStarsFillRowsFromTheEdgesAndStartAfter400Ms) {
  // The 100 x 50 object with 40 x 40 stars, measured in stars (the star
  // file's lengths are game units).
  StarFigure(40);
  // The width is read from a temporary animation, so the board and the expected places follow the
  // real size on screen.
  const float star = swtAnimation(swtString(clsObject::FILE_ANIM_UPGRADE)).getWidth();
  ASSERT_GT(star, 0);
  Image("board", int(2.5f * star), int(1.25f * star), kRed);
  clsObject board{swtString("board")};
  board.setPosition(64, 64);
  board.playGroupEffectsUpgrade();
  // This refers to the board's own list, which shrinks as stars finish. front() and the indices
  // hold only while the stars are still there.
  const std::vector<clsObject::clsAnimTime>& stars = board.getUpgradeStars();
  // 2.5 stars across need 3 columns and 1.25 stars down need 2 rows, so 6 stars.
  ASSERT_EQ(stars.size(), 6u);
  // A multiset compares the places without fixing their order, and two stars on one spot would
  // still show up.
  std::multiset<std::pair<float, float>> places;
  for (const clsObject::clsAnimTime& star : stars) {
    places.insert({star.animation->getX(), star.animation->getY()});
    EXPECT_FALSE(star.animation->isVisible());
  }
  // The outer stars touch the board's edges from inside: half the board less half a star is 1.25 -
  // 0.5 = 0.75 across and 0.625 - 0.5 = 0.125 down. For a star of 40 that is 30 and 5.
  const float dx = 0.75f * star, dy = 0.125f * star;
  EXPECT_EQ(places, (std::multiset<std::pair<float, float>>{{64 - dx, 64 - dy},
                                                            {64 + dx, 64 - dy},
                                                            {64, 64 - dy},
                                                            {64 - dx, 64 + dy},
                                                            {64 + dx, 64 + dy},
                                                            {64, 64 + dy}}));
  EXPECT_EQ(stars.front().delay, 400);
  // Later delays are checked as a range only, because they are not fixed values. Each is counted
  // from the start of the star before it.
  for (size_t i = 1; i < stars.size(); ++i) {
    EXPECT_GE(stars[i].delay, 0);
    EXPECT_LE(stars[i].delay, 200);
  }
  EXPECT_TRUE(board.isFadingIn());
  EXPECT_EQ(board.getReference()->getAlpha(), 0);

  // 19 frames of 21 ms make exactly 399, so the single millisecond that follows is the one that
  // completes the delay.
  for (int ms = 0; ms < 399; ms += 21) board.update(std::min(21, 399 - ms));
  EXPECT_FALSE(stars.front().animation->isVisible()) << "399 ms";
  board.update(1);
  EXPECT_TRUE(stars.front().animation->isVisible()) << "400 ms";
  EXPECT_TRUE(stars.front().animation->isPlaying());
  EXPECT_FALSE(stars[1].animation->isVisible()) << "the next counts from the next frame";
  // 0.2 after 400 ms fits a steady fade from 0 to 1 over 2000 ms.
  EXPECT_NEAR(board.getReference()->getAlpha(), 0.2f, 1e-5);
  // Each star plays twice (300 ms each), then goes.
  for (int i = 0; i < 200 && !board.getUpgradeStars().empty(); ++i) board.update(50);
  EXPECT_TRUE(board.getUpgradeStars().empty());
  board.update(2000);
  EXPECT_FALSE(board.isFadingIn());
  EXPECT_EQ(board.getReference()->getAlpha(), 1.0f);
}

TEST_F(FloorObjectTest, TheEffectPlaysOnceAtTheObjectAndHides) {
  // The figure must be registered before the effect is first played, because it is loaded at that
  // moment.
  Figure("animfx/climaxobject/rure_climaxobject.anibin", "effect_sheet", 40, 40, {{"burst", 3}});
  Image("board", 60, 30, kRed);
  clsObject board{swtString("board")};
  board.setPosition(50, 40);
  board.playEffectUpgrade();
  swtAnimation* effect = board.getEffectAnimation();
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->getX(), 50);
  EXPECT_TRUE(effect->isPlaying());
  // The animation is still running at 200 ms and over by 400 ms; finishing hides it without
  // deleting it.
  board.update(200);
  EXPECT_TRUE(effect->isVisible());
  board.update(200);
  EXPECT_FALSE(effect->isVisible());
  // Replaying reuses the same animation object, so the pointer taken above stays valid and becomes
  // visible again.
  board.playEffectUpgrade();
  EXPECT_EQ(board.getEffectAnimation(), effect) << "made once";
  EXPECT_TRUE(effect->isVisible());
}

TEST_F(FloorObjectTest, BlinkingPulsesTheAlphaAndStoppingRestoresIt) {
  Image("crate", 20, 10, kRed);
  clsObject crate{swtString("crate")};
  crate.setBlink(true);
  crate.update(50);
  // The phase grows by 0.018 per millisecond: 0.9 after 50 ms and 1.8 after 100 ms. The alpha
  // therefore swings between 0.6 and 1.
  EXPECT_NEAR(crate.getReference()->getAlpha(), 0.8f + 0.2f * std::sin(0.9f), 1e-5);
  crate.update(50);
  EXPECT_NEAR(crate.getReference()->getAlpha(), 0.8f + 0.2f * std::sin(1.8f), 1e-5);
  crate.setBlink(false);
  EXPECT_EQ(crate.getReference()->getAlpha(), 1.0f);
}

TEST_F(FloorObjectTest, TheColourLayerIsTintedWithTheGameColour) {
  // The body is black and the mask white, so a green centre pixel can only come from the tinted
  // mask drawn above the body.
  Image("script", 20, 20, kBlack);
  Image("script_mask", 10, 10, kWhite);
  dtColors green;
  green.r = 0;
  green.g = 255;
  green.b = 0;
  clsObjectColor script(swtString("script"), swtString("script_mask"), &green);
  ASSERT_TRUE(script.getColorLayer());
  script.setPosition(64, 64);
  std::vector<uint32_t> screen = DrawAndRead([&] { script.render(); });
  EXPECT_TRUE(Near(At(screen, 64, 64), kGreen)) << std::hex << At(screen, 64, 64);
  // The getter then reports no colour, but the layer keeps the tint it was given last.
  script.setColor(nullptr);
  EXPECT_EQ(script.getColor(), nullptr);
  screen = DrawAndRead([&] { script.render(); });
  EXPECT_TRUE(Near(At(screen, 64, 64), kGreen)) << "a null colour leaves the tint";

  // A layer needs both pictures: it is left out when the mask is missing, and also when the body
  // is missing although the mask exists.
  clsObjectColor plain(swtString("script"), swtString("no_mask_here"), &green);
  EXPECT_EQ(plain.getColorLayer(), nullptr);
  clsObjectColor noArt(swtString("no_script_art"), swtString("script_mask"), &green);
  EXPECT_EQ(noArt.getColorLayer(), nullptr);

  Lamp();
  clsObjectColor lamp(swtString("gpx/props/rure_lamp.anibin;idle"), swtString(), &green);
  lamp.setPosition(64, 64);
  screen = DrawAndRead([&] { lamp.render(); });
  EXPECT_TRUE(Near(At(screen, 64, 64), kGreen)) << "the mask layers of an animation";
}

TEST_F(FloorObjectTest, TheListDrawsByFootLineKeepingInsertionOrderOnTies) {
  Image("red_box", 30, 30, kRed);
  Image("green_box", 30, 30, kGreen);
  Image("blue_box", 30, 30, kBlue);
  clsObjectList list;
  // The objects are created with new and handed over; the list owns them, so the test deletes
  // none.
  clsObject* red = new clsObject(swtString("red_box"));
  clsObject* green = new clsObject(swtString("green_box"));
  clsObject* blue = new clsObject(swtString("blue_box"));
  red->setPosition(60, 60);
  green->setPosition(64, 64);
  blue->setPosition(68, 68);
  // Red and blue tie at 5 while green, added between them, has 2. The expected order is green,
  // red, blue.
  red->setDepth(5);
  green->setDepth(2);
  blue->setDepth(5);
  list.addObject(red);
  list.addObject(green);
  list.addObject(blue);
  // Adding an object a second time changes nothing, which also keeps the owning list from holding
  // one pointer twice.
  list.addObject(red);
  EXPECT_EQ(list.getObjectCount(), 3);
  EXPECT_EQ(list.getObject(-1), nullptr);
  EXPECT_EQ(list.getObject(3), nullptr);

  // Rendering sorts the list itself, so the indices read afterwards follow the drawing order and
  // no longer the order of adding.
  std::vector<uint32_t> screen = DrawAndRead([&] { list.render(); });
  EXPECT_EQ(list.getObject(0), green);
  EXPECT_EQ(list.getObject(1), red);
  EXPECT_EQ(list.getObject(2), blue);
  EXPECT_TRUE(Near(At(screen, 64, 64), kBlue)) << "equal depths in the order added";
  // Red and green overlap here and blue begins only at 53. Green was added after red, so red on
  // top shows that the depth decided.
  EXPECT_TRUE(Near(At(screen, 50, 50), kRed));

  blue->setVisible(false);
  screen = DrawAndRead([&] { list.render(); });
  EXPECT_TRUE(Near(At(screen, 64, 64), kRed)) << "hidden objects are not drawn";
  EXPECT_EQ(list.getObject(2), blue) << "but keep their place";

  // The mark alone removes nothing; the next update() takes the object out and frees it. From then
  // on the pointer red must not be used.
  red->setRemove(true);
  list.update(16);
  EXPECT_EQ(list.getObjectCount(), 2);
  EXPECT_EQ(list.getObject(0), green);
  EXPECT_EQ(list.getObject(1), blue);
}

TEST_F(FloorObjectTest, ASmallFloorDrawsAtPivotsAnglesAndFootLines) {
  Image("plank", 40, 10, kRed);
  Image("post", 10, 30, kGreen);
  Image("crate", 20, 20, kBlue);
  Image("crate_glow", 24, 24, kYellow);
  clsObjectList floor;
  clsObject* plank = new clsObject(swtString("plank"));
  clsObject* post = new clsObject(swtString("post"));
  clsObject* crate = new clsObject(swtString("crate"));
  // A quarter turn about the plank's left end stands it up from (20, 60).
  plank->setPosition(40, 60);
  // The pivot is an offset from the centre: half of the width 40 to the left, so the plank turns
  // about (20, 60). After the turn it covers x 15 to 25 and y 60 to 100.
  plank->setPivotX(-20);
  plank->setAngle(90);
  // The depth is worked out by hand as 60 + 10 / 2 = 65, from the height before the turn.
  plank->setDepth(int(plank->getY()) + 5);
  // The post stands in front of the crate and its glow: its foot line is
  // lower.
  post->setPosition(90, 70);
  // The post's foot line becomes 70 + 15 = 85 and the crate's 64 + 10 = 74.
  post->setInitPosition();
  crate->setPosition(95, 64);
  crate->setInitPosition();
  crate->setGlow(true);
  // The order of adding is the reverse of the expected drawing order, so the picture is right only
  // if the list sorts by depth: 65, 74, 85.
  floor.addObject(post);
  floor.addObject(crate);
  floor.addObject(plank);
  const std::vector<uint32_t> screen = DrawAndRead([&] { floor.render(); });
  EXPECT_TRUE(Near(At(screen, 20, 75), kRed)) << "the plank hangs down from its pivot";
  EXPECT_TRUE(Near(At(screen, 35, 60), kBlack)) << "nothing where it lay";
  EXPECT_TRUE(Near(At(screen, 90, 64), kGreen)) << "the post over the crate and its glow";
  EXPECT_TRUE(Near(At(screen, 90, 80), kGreen));
  EXPECT_TRUE(Near(At(screen, 100, 64), kYellow)) << "the glow over the crate";
  // The crate covers x 85 to 105 and y 54 to 74, its glow 83 to 107 and 52 to 76. This probe and
  // the one at (106, 75) lie in the glow's rim beyond the crate; 108 is past both.
  EXPECT_TRUE(Near(At(screen, 84, 64), kYellow));
  EXPECT_TRUE(Near(At(screen, 106, 75), kYellow));
  EXPECT_TRUE(Near(At(screen, 108, 64), kBlack));
}

}  // namespace
