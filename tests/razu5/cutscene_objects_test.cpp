// The cutscene objects on a fixed clock, drawn offscreen and read back where
// the picture is the point: sprite actions at once and over time (whole
// pixels while moving, exact ends, tints, angles, scale then angle,
// visibility, textures chosen by the name's extension), typed text, and
// clouds scrolling and starting over.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "anim/anim_writers.h"
#include "cutscene_fixture.h"
#include "razu5/cutscene/swt_clouds.h"
#include "razu5/cutscene/swt_sprite_cs.h"
#include "razu5/cutscene/swt_text_cs.h"
#include "razu5/math/units.h"
#include "zv/animated_sprite.h"

namespace {

using QL51::TColor;
using QL51::TDrawSpec;
using QL51::TRect;
using QL51::TVec3;
// A list of pairs keeps the parameters in the order written and allows a name twice; the tint case
// with "a", "value" and "g" depends on that order, since later parameters win.
typedef std::vector<std::pair<std::string, std::string>> Params;

// Builds an action as the file reader would hand it over, copying the parameters in their order.
// The object's name stays unset, because the tests call setAction on the object itself instead of
// looking it up.
stAction Make(const char* property, const char* function, const Params& params = {}) {
  stAction action;
  action.property = property;
  action.function = function;
  for (const auto& p : params) {
    stParam param;
    param.name = p.first.c_str();
    param.value = p.second.c_str();
    action.params.push_back(param);
  }
  return action;
}

// Fills just the name, type and resource that setData is given here; the record's order is left as
// constructed.
stObject Record(const char* name, const char* type, const std::string& resource) {
  stObject record;
  record.name = name;
  record.type = type;
  record.resource = resource.c_str();
  return record;
}

// Expected places go through the same unit type as the parameters, so the exact comparisons below
// need no fixed pixel factor.
float Units(float gameUnits) { return float(TGameUnitf(gameUnits)); }

// Hears what the objects tell their listener.
struct Listener : swtISpriteCS, swtITextCS {
  // Counts the calls so that a test can tell one finish from none or from several. The sprite side
  // of the listener is inherited without overrides.
  void textFxFinishWrite(swtTextCS*) override { ++writes; }
  int writes = 0;
};

class CutsceneObjectsTest : public zvtest::CutsceneTest {
 protected:
  // The directory is made before the pictures are saved into it. The white square has 8 x 8 = 64
  // opaque pixels, the green band 40 x 8 = 320; the tests take their edges and scroll distances
  // from these sizes.
  void SetUp() override {
    CutsceneTest::SetUp();
    mkdir(UserPath("img").c_str(), 0755);
    Save("img/white.png", 8, 8, std::vector<uint32_t>(64, 0xFFFFFFFFu));
    Save("img/band.png", 40, 8, std::vector<uint32_t>(320, 0xFF00FF00u));
  }
  // The sprite keeps reporting to the fixture's listener, so it must not outlive the test. The
  // record is a local that is gone once the sprite is returned.
  std::unique_ptr<swtSpriteCS> Sprite(const std::string& resource = "user:img/white.png") {
    std::unique_ptr<swtSpriteCS> sprite(new swtSpriteCS(&listener));
    const stObject record = Record("s", "sprite", resource);
    // A fatal ASSERT would not compile here, since gtest allows it just in functions returning
    // void.
    EXPECT_TRUE(sprite->setData(&record));
    return sprite;
  }
  // The alpha byte is masked off because the empty screen reads 0xFF000000: opaque black has to
  // count as unlit.
  static int Lit(const std::vector<uint32_t>& screen) {
    int lit = 0;
    for (uint32_t pixel : screen) lit += (pixel & 0xFFFFFF) != 0 ? 1 : 0;
    return lit;
  }
  Listener listener;
};

TEST_F(CutsceneObjectsTest, SpriteActionsSetAtOnceOrOverTimeWithTheirDefaults) {
  // Degrees in the action become radians in the sprite: 90 times pi / 180 is about 1.5708.
  const float quarter = 90 * 0.0174532924f;
  struct Case {
    const char* what;
    stAction action;
    // Milliseconds to run after the action. With 0 there is no update, so the check sees what the
    // action did at once.
    unsigned after;
    std::function<void(swtSpriteCS&)> check;
  } cases[] = {
      {"position to with only a time goes to 0, 0, 0", Make("position", "to", {{"time", "1000"}}), 1000,
       [](swtSpriteCS& s) {
         // The sprite stood at 40 units when the action came, so reaching 0 shows that the missing
         // coordinates were read as 0 and not as "stay".
         EXPECT_EQ(s.getPosition().x, 0.0f);
         EXPECT_EQ(s.getPosition().y, 0.0f);
         EXPECT_FALSE(s.isMoving());
       }},
      {"position set in game units", Make("position", "set", {{"x", "10"}, {"y", "-5"}}), 0,
       [](swtSpriteCS& s) {
         EXPECT_EQ(s.getCenter().x, Units(10));
         EXPECT_EQ(s.getCenter().y, Units(-5));
       }},
      {"alpha set without a value is transparent", Make("alpha", "set"), 0,
       [](swtSpriteCS& s) {
         EXPECT_EQ(s.getAlpha(), 0.0f);
         // The value is checked in the draw record as well, since a setter that kept it in the
         // object alone would change nothing on screen.
         EXPECT_EQ(s.getSprite().GetDrawSpec().mAlpha, 0.0f);
       }},
      {"alpha to halfway", Make("alpha", "to", {{"value", "0"}, {"time", "200"}}), 100,
       [](swtSpriteCS& s) { EXPECT_FLOAT_EQ(s.getAlpha(), 0.5f); }},
      {"tint set with eight digits", Make("tint", "set", {{"value", "FF000080"}}), 0,
       [](swtSpriteCS& s) { EXPECT_EQ(s.getTint(), TColor(1, 0, 0, 128 / 255.0f)); }},
      {"tint set with six digits has alpha 0", Make("tint", "set", {{"value", "ff0000"}}), 0,
       [](swtSpriteCS& s) { EXPECT_EQ(s.getTint(), TColor(1, 0, 0, 0)); }},
      {"tint set alone is opaque black", Make("tint", "set"), 0,
       [](swtSpriteCS& s) { EXPECT_EQ(s.getSprite().GetDrawSpec().mTint, TColor(0, 0, 0, 1)); }},
      {"a pair that is no number reads 255; later parameters win",
       Make("tint", "set", {{"a", "0.25"}, {"value", "GG0000FF"}, {"g", "0.5"}}), 0,
       [](swtSpriteCS& s) { EXPECT_EQ(s.getTint(), TColor(1, 0.5f, 0, 1)); }},
      {"tint to without values ends transparent black", Make("tint", "to", {{"time", "10"}}), 10,
       [](swtSpriteCS& s) { EXPECT_EQ(s.getTint(), TColor(0, 0, 0, 0)); }},
      {"angle to z 90 is a quarter turn in 500 ms", Make("angle", "to", {{"z", "90"}, {"time", "500"}}), 500,
       [quarter](swtSpriteCS& s) {
         EXPECT_FLOAT_EQ(s.getAngle().z, quarter);
         // The cosine of a float quarter turn is not exactly 0, hence the tolerance; the angle
         // itself ends on its target.
         EXPECT_NEAR(s.getSprite().GetDrawSpec().mTransform(0, 0), 0.0f, 1e-6f);
         EXPECT_FALSE(s.isRotating());
       }},
      {"x and y angles are kept but never turn", Make("angle", "set", {{"x", "45"}, {"y", "30"}}), 0,
       [](swtSpriteCS& s) {
         // 45 degrees is about 0.785 radians, so above 0.7 shows that x was converted and stored,
         // while the untouched matrix below shows that it does not take part in drawing.
         EXPECT_GT(s.getAngle().x, 0.7f);
         EXPECT_EQ(s.getSprite().GetDrawSpec().mTransform(0, 0), 1.0f);
         EXPECT_EQ(s.getSprite().GetDrawSpec().mTransform(0, 1), 0.0f);
       }},
      {"scale set alone is 1", Make("scale", "set"), 0,
       [](swtSpriteCS& s) { EXPECT_EQ(s.getSprite().GetDrawSpec().mTransform(0, 0), 1.0f); }},
      {"a duration of 0 does nothing", Make("alpha", "to", {{"value", "0"}}), 10,
       [](swtSpriteCS& s) {
         // No time given means a duration of 0. The alpha neither jumps to its target of 0 nor
         // starts to fade.
         EXPECT_EQ(s.getAlpha(), 1.0f);
         EXPECT_FALSE(s.isFading());
       }},
      {"stop ends a move where it stands", Make("position", "stop"), 0,
       [](swtSpriteCS& s) { EXPECT_FALSE(s.isMoving()); }},
  };
  for (Case& c : cases) {
    std::unique_ptr<swtSpriteCS> sprite = Sprite();
    // Every case starts from a sprite moving along x from 40 units.
    sprite->translate(TVec3(Units(40), 0, 0));
    // 1000 pixels in 1000000 ms is a thousandth of a pixel per ms: the sprite counts as moving but
    // gets about one pixel far in the longest case. That gives "stop" something to stop and
    // "position to" a running move to replace.
    sprite->moveTo(TVec3(Units(40) + 1000, 0, 0), 1000000);
    EXPECT_TRUE(sprite->setAction(&c.action)) << c.what;
    // An update of 0 is left out on purpose, so that a "set" which needed an update to take effect
    // would fail.
    if (c.after) sprite->update(c.after);
    c.check(*sprite);
    // The checks do not know which case they belong to, so the first failure is given its name
    // here. The return also leaves out the remaining cases and the refusals below.
    if (testing::Test::HasFailure()) {
      ADD_FAILURE() << c.what;
      return;
    }
  }
  std::unique_ptr<swtSpriteCS> sprite = Sprite();
  // "visible" knows neither "to" nor "stop", "size" is no property, and function names are matched
  // with their case, so "Set" is not "set".
  for (stAction unknown : {Make("visible", "to"), Make("visible", "stop"), Make("size", "set"), Make("alpha", "Set")}) {
    EXPECT_FALSE(sprite->setAction(&unknown)) << unknown.property.get_utf8() << " " << unknown.function.get_utf8();
  }
  // A loaded sprite starts hidden, and the two refused "visible" actions have not changed that.
  EXPECT_FALSE(sprite->isVisible());
}

TEST_F(CutsceneObjectsTest, AMoveSitsOnWholePixelsAndEndsExactlyOnItsTarget) {
  std::unique_ptr<swtSpriteCS> sprite = Sprite();
  sprite->moveTo(TVec3(100, 0, 0), 1000);
  // 62 steps of 16 ms make 992 ms, still short of the 1000; the 63rd makes 1008. The move
  // therefore ends during that step, and the 8 ms too many must not carry it past 100.
  for (int step = 1; step <= 63; ++step) {
    sprite->update(16);
    // An even move would stand at 1.6 after the first step, so a whole number here is the result
    // of rounding and not of the chosen step.
    const float x = sprite->getCenter().x;
    EXPECT_EQ(x, std::floor(x)) << "step " << step;
    EXPECT_EQ(sprite->isMoving(), step < 63) << "step " << step;
  }
  EXPECT_EQ(sprite->getPosition().x, 100.0f);
  EXPECT_EQ(sprite->getCenter().x, 100.0f);
  // Drawn there: the 8-pixel square is centred on it, x 96 to 103.
  sprite->setVisible(true);
  // Keeps x at the move's target and brings y to 20, so that the square, 16 to 23 in height, lies
  // fully on the screen.
  sprite->translate(TVec3(100, 20, 0));
  const std::vector<uint32_t> screen = DrawAndRead([&] { sprite->draw(); });
  EXPECT_EQ(At(screen, 96, 20), 0xFFFFFFFFu);
  EXPECT_EQ(At(screen, 103, 20), 0xFFFFFFFFu);
  // The pixels just outside both edges must be background; together with the two above they fix
  // the place to the pixel.
  EXPECT_EQ(At(screen, 95, 20), 0xFF000000u);
  EXPECT_EQ(At(screen, 104, 20), 0xFF000000u);
}

TEST_F(CutsceneObjectsTest, AScaledSpriteTurnedAfterwardsKeepsItsSize) {
  std::unique_ptr<swtSpriteCS> sprite = Sprite();
  sprite->setVisible(true);
  sprite->translate(TVec3(60, 40, 0));
  // Twice as wide, then a quarter turn: the 16 x 8 band stands upright.
  sprite->setScale(TVec3(2, 1, 1));
  // The angle comes through an action after the scale was set directly, so the action has to build
  // its turn upon the stored scale. If it replaced the scale, 64 pixels would be lit instead of
  // 128.
  stAction turn = Make("angle", "set", {{"z", "90"}});
  ASSERT_TRUE(sprite->setAction(&turn));
  const std::vector<uint32_t> screen = DrawAndRead([&] { sprite->draw(); });
  // 16 x 8 and 8 x 16 both light 128 pixels, so the count proves the size but not the direction;
  // the four probes below do that.
  EXPECT_EQ(Lit(screen), 128);
  // The width is that of the picture, which neither scale nor angle changes.
  EXPECT_EQ(sprite->getWidth(), 8);
  // Upright, the band covers x 56 to 63 and y 32 to 47, so rows 33 and 46 are inside. Lying flat
  // it would cover x 52 to 67 and light the probes at 53 and 66.
  EXPECT_EQ(At(screen, 60, 33), 0xFFFFFFFFu);
  EXPECT_EQ(At(screen, 60, 46), 0xFFFFFFFFu);
  EXPECT_EQ(At(screen, 53, 40), 0xFF000000u);
  EXPECT_EQ(At(screen, 66, 40), 0xFF000000u);
}

// A cutscene window is opaque while one of its sprites hides all of it: only
// a shown, unturned sprite of a picture without alpha, at full alpha and
// tint alpha, over the whole area.
TEST_F(CutsceneObjectsTest, ASpriteHidesAnAreaOnlyWhenItsOpaquePictureCoversItWhole) {
  // The white picture read as one without alpha; a see-through one.
  Save("img/clear.png", 8, 8, std::vector<uint32_t>(64, 0x80FFFFFFu));
  // Each refused case departs from the first one in a single point, so a wrong answer names the
  // condition that is not being checked.
  struct Case {
    const char* what;
    const char* picture;
    std::function<void(swtSpriteCS&)> change;
    // Grown by this many pixels on every side, the area asked about.
    int grown;
    bool hides;
  } cases[] = {
      {"shown over its own rectangle", "white.png?noalpha", [](swtSpriteCS&) {}, 0, true},
      {"over more than its rectangle", "white.png?noalpha", [](swtSpriteCS&) {}, 1, false},
      {"hidden", "white.png?noalpha", [](swtSpriteCS& s) { s.setVisible(false); }, 0, false},
      {"fading", "white.png?noalpha", [](swtSpriteCS& s) { s.setAlpha(0.5f); }, 0, false},
      {"tinted see-through", "white.png?noalpha", [](swtSpriteCS& s) { s.setTint(TColor(1, 1, 1, 0.5f)); }, 0, false},
      {"turned", "white.png?noalpha", [](swtSpriteCS& s) { s.setAngle(TVec3(0, 0, 10)); }, 0, false},
      {"a picture with alpha", "clear.png", [](swtSpriteCS&) {}, 0, false},
  };
  for (const Case& c : cases) {
    std::unique_ptr<swtSpriteCS> sprite = Sprite(std::string("user:img/") + c.picture);
    sprite->setVisible(true);
    sprite->translate(TVec3(60, 40, 0));
    // Four times 8 is 32 pixels a side, centred on (60, 40).
    sprite->setScale(TVec3(4, 4, 1));
    // Taken before the change, so that the turned sprite too is asked about the rectangle it
    // filled while upright.
    const TRect drawn = sprite->getSprite().GetRect(TDrawSpec(), -1);
    c.change(*sprite);
    // With grown at 1 the area sticks out by one pixel on each side, the smallest amount that must
    // make the answer false.
    const TRect area(drawn.left - c.grown, drawn.top - c.grown, drawn.right + c.grown, drawn.bottom + c.grown);
    EXPECT_EQ(sprite->hides(area), c.hides) << c.what;
  }
}

TEST_F(CutsceneObjectsTest, VisibilityHidesAndAlwaysPlaysMain) {
  int w = 0, h = 0;
  const std::vector<uint32_t> sheet = zvanim::WalkSheet(&w, &h);
  mkdir(UserPath("anims").c_str(), 0755);
  Save("anims/walk.png", w, h, sheet);
  zvanim::AnimModel model = zvanim::WalkModel("walk.png");
  // The sprite plays a timeline of this name as soon as its texture is set, so the walk model has
  // to offer one.
  model.timelines[0].name = "main";
  // The file system looks names up in lower case.
  Put("anims/intro.xml", zvanim::WriteXml(model));
  Put("anims/clouds.day.xml", zvanim::WriteXml(model));

  // Only the four characters at the first dot decide the kind.
  std::unique_ptr<swtSpriteCS> intro = Sprite("user:anims/intro.XML");
  // The first dot of "intro.XML" is followed by "XML", which counts as xml in spite of its case.
  // In "clouds.day.xml" the four characters there are ".day", so the ending is not seen and the
  // name is taken for an image.
  EXPECT_TRUE(intro->getSprite().GetAnimatedTexture()) << "intro.XML is an animated texture";
  std::unique_ptr<swtSpriteCS> day = Sprite("user:anims/clouds.day.xml");
  EXPECT_FALSE(day->getSprite().GetAnimatedTexture());
  // Sprite() above already expected setData to return true for this same name: a record whose
  // picture fails to load is accepted, while setTexture reports the failure.
  EXPECT_FALSE(day->setTexture("user:anims/clouds.day.xml")) << "read as an image, which it is not";
  EXPECT_FALSE(day->setTexture(""));

  // No value means shown.
  stAction show = Make("visible", "set");
  ASSERT_TRUE(intro->setAction(&show));
  EXPECT_TRUE(intro->isVisible());
  stAction hide = Make("visible", "set", {{"value", "false"}});
  // A fresh sprite, so that the hiding action is the first one it gets and no earlier showing
  // could have started the timeline. It has no listener, which setData and the drawing must bear.
  intro.reset(new swtSpriteCS(nullptr));
  const stObject record = Record("s", "sprite", "user:anims/intro.XML");
  intro->setData(&record);
  ASSERT_TRUE(intro->setAction(&hide));
  EXPECT_FALSE(intro->isVisible());
  EXPECT_TRUE(intro->getSprite().GetInstance()) << "\"main\" plays even when hidden";
  EXPECT_EQ(Lit(DrawAndRead([&] { intro->draw(); })), 0);
  // The sprite was never moved from its starting place, so it is being hidden that makes the point
  // miss.
  EXPECT_FALSE(intro->hitTest(QL51::TPoint(0, 0)));
}

TEST_F(CutsceneObjectsTest, TextTypesOutAtItsSpeedAndRevealsLineBreaksWhole) {
  swtTextCS text(&listener);
  // The handler is a pointer to a member function, called on the listener given to the
  // constructor; without it nothing would count in listener.writes.
  text.setWriteHandler(&swtITextCS::textFxFinishWrite);
  // 1000 characters a second is one per millisecond, so the updates below can be read as character
  // counts.
  text.textTo("0123456789", 1000);
  EXPECT_TRUE(text.isTyping());
  EXPECT_EQ(std::string(text.getShownText().get_utf8()), "");
  text.update(4);
  EXPECT_EQ(std::string(text.getShownText().get_utf8()), "0123");
  text.update(3);
  text.update(3);
  EXPECT_EQ(std::string(text.getShownText().get_utf8()), "0123456789");
  EXPECT_TRUE(text.isTyping()) << "typing is on while the count equals the length";
  EXPECT_EQ(listener.writes, 0);
  // The 11th millisecond takes the count past the ten characters. That ends the typing and calls
  // the handler, exactly once.
  text.update(1);
  EXPECT_FALSE(text.isTyping());
  EXPECT_EQ(listener.writes, 1);

  text.textTo("ab<br>cd", 1000);
  std::vector<std::string> shown;
  // Four letters take four milliseconds. The tag costs no time of its own: it appears whole
  // together with the "b" before it, so no half-written tag is ever shown.
  for (int i = 0; i < 4; ++i) {
    text.update(1);
    shown.push_back(text.getShownText().get_utf8());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"a", "ab<br>", "ab<br>c", "ab<br>cd"}));

  // Through actions: no speed shows nothing for ever; "position" "to" is
  // accepted and leaves the text where it is.
  stAction type = Make("text", "to", {{"text", "hello"}});
  // Without a speed the count does not move, so even 1000 ms leave the text empty and the typing
  // on.
  ASSERT_TRUE(text.setAction(&type));
  text.update(1000);
  EXPECT_TRUE(text.isTyping());
  EXPECT_EQ(std::string(text.getShownText().get_utf8()), "");
  stAction place = Make("position", "set", {{"x", "20"}});
  ASSERT_TRUE(text.setAction(&place));
  stAction glide = Make("position", "to", {{"x", "200"}, {"time", "10"}});
  EXPECT_TRUE(text.setAction(&glide));
  // The full 10 ms of the asked-for move go by, so a text that did glide would stand at 200 units.
  text.update(10);
  EXPECT_EQ(text.getCenter().x, Units(20));
  stAction stop = Make("text", "stop");
  // Stopping ends the typing although not one character has been shown.
  ASSERT_TRUE(text.setAction(&stop));
  EXPECT_FALSE(text.isTyping());
  stAction unknown = Make("text", "Set");
  EXPECT_FALSE(text.setAction(&unknown));
}

TEST_F(CutsceneObjectsTest, CloudsScrollOneWidthPerPeriodAndStartOver) {
  struct Case {
    const char* direction;
    // The way the first copy goes: -1 towards smaller x, 1 towards larger. "up" scrolls sideways
    // just like "right".
    float sign;
  } cases[] = {{"LEFT", -1}, {"left", -1}, {"up", 1}, {"right", 1}};
  for (const Case& c : cases) {
    swtClouds clouds(&listener);
    const stObject record = Record("c", "clouds", "user:img/band.png");
    ASSERT_TRUE(clouds.setData(&record));
    // One width of 40 pixels in 400 ms is a tenth of a pixel per ms, so 200 ms give 20 pixels and
    // 100 ms give 10.
    stAction period = Make("time", "set", {{"value", "400"}});
    stAction towards = Make("direction", "set", {{"value", c.direction}});
    ASSERT_TRUE(clouds.setAction(&period));
    // Started once before the direction is known and again after it, so the second start has to
    // replace the first scroll instead of adding to it.
    clouds.start();
    ASSERT_TRUE(clouds.setAction(&towards));
    clouds.start();
    clouds.update(200);
    EXPECT_EQ(clouds.getFirst().getCenter().x, 20 * c.sign) << c.direction;
    EXPECT_EQ(clouds.getSecond().getCenter().x, 20 * c.sign - 40 * c.sign) << c.direction << ": one width behind";
    // This completes the 400 ms. The first copy jumps back by one width to 0, where the second
    // copy would have arrived, so the picture shows no break.
    clouds.update(200);
    EXPECT_EQ(clouds.getFirst().getCenter().x, 0.0f) << c.direction << ": back at the start";
    EXPECT_TRUE(clouds.getFirst().isMoving()) << c.direction << ": and on again";
    clouds.update(100);
    EXPECT_EQ(clouds.getFirst().getCenter().x, 10 * c.sign) << c.direction;
  }

  // Drawn, the two copies fill the band.
  swtClouds clouds(&listener);
  const stObject record = Record("c", "clouds", "user:img/band.png");
  clouds.setData(&record);
  // Turns the pixel place (40, 20) into game units by dividing by the pixels in one unit; the
  // action converts it back.
  stAction place = Make("position", "set", {{"x", std::to_string(40 / Units(1))}, {"y", std::to_string(20 / Units(1))}});
  ASSERT_TRUE(clouds.setAction(&place));
  clouds.start();
  // Neither time nor direction was set, so the defaults apply: the first copy ends 10 pixels left
  // of its start at 40.
  clouds.update(1500);
  const int centre = int(clouds.getFirst().getCenter().x);
  EXPECT_EQ(centre, 30);
  const std::vector<uint32_t> screen = DrawAndRead([&] { clouds.draw(); });
  // The first copy covers x 10 to 49 and the second 50 to 89. ASSERT stops at the first gap
  // instead of reporting up to 80 pixels.
  for (int x = centre - 20; x < centre + 60; ++x) ASSERT_EQ(At(screen, x, 20), 0xFF00FF00u) << x;
  EXPECT_EQ(At(screen, centre - 21, 20), 0xFF000000u);
  // Background on both sides shows that there are two copies and no third.
  EXPECT_EQ(At(screen, centre + 60, 20), 0xFF000000u);
}

TEST_F(CutsceneObjectsTest, CloudsWithoutAPeriodFinishTheirScrollAndRest) {
  swtClouds clouds(&listener);
  const stObject record = Record("c", "clouds", "user:img/band.png");
  clouds.setData(&record);
  stAction period = Make("time", "set", {{"value", "400"}});
  clouds.setAction(&period);
  clouds.start();
  clouds.update(100);
  // A quarter of the scroll is done, so this is not the starting place; the check below can tell
  // the two apart.
  const float there = clouds.getFirst().getCenter().x;
  // A period without a value becomes 0. The start that follows sets a new starting place but
  // begins no new scroll, so the earlier one runs on.
  stAction none = Make("time", "set");
  ASSERT_TRUE(clouds.setAction(&none));
  clouds.start();
  EXPECT_EQ(clouds.getPeriod(), 0u);
  // 300 ms are what was left of the first 400, so the old scroll ends in this update and the copy
  // goes to its latest starting place.
  clouds.update(300);
  EXPECT_EQ(clouds.getFirst().getCenter().x, there) << "back where the latest play started";
  EXPECT_FALSE(clouds.getFirst().isMoving());
  // With a period of 0 the scroll is not begun again, so more time changes nothing.
  clouds.update(300);
  EXPECT_EQ(clouds.getFirst().getCenter().x, there);
}

}  // namespace
