// The display list over the engine's sprite tree: placements (position,
// centre, pivot and angle, scale, mirroring, alpha, tint, visibility) read
// back as pixels, depth order among children, clips showing the frame they
// are set to, which setters refresh the draw record, named and handle
// textures across hiding, managed children, and the matrix of the
// column-vector convention.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "anim/anim_writers.h"
#include "argb_colours.h"
#include "engine/texture_fixture.h"
#include "razu5/display/swt_clip.h"
#include "razu5/display/swt_matrix.h"
#include "razu5/display/swt_sprite.h"
#include "zv/draw_spec.h"

namespace {

// Red, green and blue within 3 of each other; the screen's alpha is not
// compared.
bool NearRgb(uint32_t a, uint32_t b) {
  // The shifts 0, 8 and 16 pick blue, green and red, and stopping before 24 leaves alpha out. The
  // bytes become signed numbers first, since an unsigned difference would wrap instead of going
  // below zero.
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
    if (d < -3 || d > 3) return false;
  }
  return true;
}

// Eight digits with leading zeros, so that colours in failure messages line up; they and the
// ending zero fit the 16 bytes.
std::string Hex(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", v);
  return text;
}

class DisplayListTest : public zvtest::TextureTest {
 protected:
  // A w x h image, left half `left`, right half `right`, by engine name.
  std::string TwoTone(const std::string& file, int w, int h, uint32_t left, uint32_t right) {
    // Filled row by row. Columns below w / 2 take the left colour; giving the same colour twice
    // makes a plain picture.
    std::vector<uint32_t> pixels;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) pixels.push_back(x < w / 2 ? left : right);
    }
    return Save(file, w, h, pixels);
  }
  // Draws this one object with its children onto a fresh screen, so nothing remains from an
  // earlier call.
  std::vector<uint32_t> Render(swtDisplayObject& object) {
    return DrawAndRead([&] { object.render(); });
  }
};

// A screen pixel and the colour expected there; kBlack stands for background.
struct Probe {
  int x, y;
  uint32_t colour;
};

TEST_F(DisplayListTest, PlacementsLandWhereThePivotCentreAndAngleSay) {
  // A 20 x 10 picture, red on its left half and green on its right, drawn
  // centred on where its record puts its origin.
  const std::string name = TwoTone("two_tone.png", 20, 10, kRed, kGreen);
  struct Case {
    const char* what;
    std::function<void(swtSprite&)> place;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      {"position", [](swtSprite& s) { s.setPosition(40, 30); },
       {{32, 30, kRed}, {47, 30, kGreen}, {52, 30, kBlack}, {40, 36, kBlack}}},
      {"centre x is subtracted, centre y added",
       [](swtSprite& s) {
         // The centre moves the origin to (40 - (-10), 30 + 5) = (50, 35), so the picture covers x
         // 40 to 59 and y 30 to 39.
         s.setPosition(40, 30);
         s.setCenter(-10, 5);
       },
       {{42, 35, kRed}, {57, 35, kGreen}, {38, 35, kBlack}, {50, 28, kBlack}}},
      {"a quarter turn keeps the pivot (10, 0) at (x + 10, y)",
       [](swtSprite& s) {
         // The pivot lies at the picture's right edge and stays at (50, 60). The turn takes right
         // to down, so the picture hangs above that point, over y 40 to 59 and x 45 to 54, with
         // red at the top.
         s.setPosition(40, 60);
         s.setPivot(10, 0);
         s.setAngle(90);
       },
       {{50, 42, kRed}, {50, 58, kGreen}, {50, 62, kBlack}, {43, 50, kBlack}, {57, 50, kBlack}}},
      {"scale 2 keeps the top-left pivot in place",
       [](swtSprite& s) {
         // The pivot is the picture's top-left corner, which stays at (10, 15). Doubled, the
         // picture covers x 10 to 49 and y 15 to 34.
         s.setPosition(20, 20);
         s.setPivot(-10, -5);
         s.setScale(2);
       },
       {{11, 16, kRed}, {48, 33, kGreen}, {8, 20, kBlack}, {25, 36, kBlack}}},
      {"mirrored left to right",
       [](swtSprite& s) {
         s.setPosition(40, 30);
         s.setFlipX(true);
       },
       {{32, 30, kGreen}, {47, 30, kRed}}},
      {"half transparent",
       [](swtSprite& s) {
         // Half of 255 over black gives about 0x80 per channel; NearRgb lets the blending round
         // either way.
         s.setPosition(40, 30);
         s.setAlpha(0.5f);
       },
       {{32, 30, 0xFF800000u}, {47, 30, 0xFF008000u}}},
      {"tinted cyan", [](swtSprite& s) {
         s.setPosition(40, 30);
         // The tint multiplies the picture channel by channel: red loses its one channel and turns
         // black, green stays as it was.
         s.setColor(0, 1, 1, 1);
       },
       {{32, 30, kBlack}, {47, 30, kGreen}}},
      {"hidden", [](swtSprite& s) {
         s.setPosition(40, 30);
         s.setVisible(false);
       },
       {{32, 30, kBlack}, {47, 30, kBlack}}},
  };
  for (const Case& c : cases) {
    // A new sprite for each case, since the setters leave their values behind.
    swtSprite sprite(name.c_str());
    c.place(sprite);
    const std::vector<uint32_t> screen = Render(sprite);
    for (const Probe& p : c.probes) {
      EXPECT_TRUE(NearRgb(At(screen, p.x, p.y), p.colour))
          << c.what << ": (" << p.x << ", " << p.y << ") is " << Hex(At(screen, p.x, p.y)) << ", not "
          << Hex(p.colour);
    }
  }
}

TEST_F(DisplayListTest, ChildrenDrawByDepthAndHitTestsFollowThePlacement) {
  swtSprite parent(TwoTone("red.png", 20, 10, kRed, kRed).c_str());
  // Made with new because addManagedChild hands them to the parent, which deletes them; the parent
  // itself lives on the stack.
  swtSprite* over = new swtSprite(TwoTone("blue.png", 10, 30, kBlue, kBlue).c_str());
  swtSprite* under = new swtSprite(TwoTone("yellow.png", 30, 6, kYellow, kYellow).c_str());
  // The parent now covers x 30 to 49 and y 25 to 34, blue x 35 to 44 and y 15 to 44, yellow x 25
  // to 54 and y 27 to 32. The three overlap at (40, 30), where the depth decides.
  parent.setPosition(40, 30);
  over->setDepth(1);
  under->setDepth(-1);
  parent.addManagedChild(over);
  parent.addManagedChild(under);

  // Children are placed relative to the parent: both centred on (40, 30).
  std::vector<uint32_t> screen = Render(parent);
  EXPECT_EQ(At(screen, 40, 30), kBlue) << "a positive depth draws over the parent";
  EXPECT_EQ(At(screen, 40, 40), kBlue);
  EXPECT_EQ(At(screen, 33, 30), kRed) << "a negative depth draws under the parent";
  EXPECT_EQ(At(screen, 53, 30), kYellow);

  // Changing the depth of children already added has to reorder them too, not just the depth they
  // were added with.
  over->setDepth(-2);
  under->setDepth(2);
  screen = Render(parent);
  EXPECT_EQ(At(screen, 40, 40), kBlue);
  // Row 26 is above the yellow strip, so parent and blue alone compete here, and blue is now
  // below.
  EXPECT_EQ(At(screen, 40, 26), kRed);
  EXPECT_EQ(At(screen, 40, 30), kYellow);
  EXPECT_EQ(At(screen, 33, 30), kYellow);

  EXPECT_TRUE(parent.hitTest(QL51::TPoint(33, 30), 1, 0));
  // Yellow covers this point and red does not: a parent's hit test does not count its children.
  EXPECT_FALSE(parent.hitTest(QL51::TPoint(53, 30), 1, 0));
  EXPECT_TRUE(under->hitTest(QL51::TPoint(53, 30), 1, 0)) << "a child is tested under its parent's record";
}

TEST_F(DisplayListTest, AClipShowsTheFrameItIsSetTo) {
  int w = 0, h = 0;
  const std::vector<uint32_t> sheet = zvanim::WalkSheet(&w, &h);
  Save("anims/walk.png", w, h, sheet);
  Put("anims/walk.xml", zvanim::WriteXml(zvanim::WalkModel("walk.png")));
  boost::shared_ptr<QL51::TAnimatedTexture> texture = QL51::TAnimatedTexture::Get("user:anims/walk.xml", true);
  ASSERT_TRUE(texture);

  // Built from a shared texture and not a name, which is also what makes the engine's sprite
  // behind it an animated one.
  swtClip clip(texture);
  // A clip carries the sprite bit as well as its own, so code asking for sprites finds clips too.
  EXPECT_EQ(clip.getKind(), uint32_t(swtDisplayObject::KIND_SPRITE | swtDisplayObject::KIND_CLIP));
  EXPECT_EQ(clip.getReference()->GetTypeName(), QL51::str("TAnimatedSprite"));
  EXPECT_GT(clip.getWidth(), 0);
  clip.setPosition(64, 100);
  // Going to 2 first and then back to 0 shows that the setter works in both directions, and that
  // the frame a clip starts on cannot pass for the one asked for.
  for (int frame : {2, 0}) {
    clip.setCurrentFrame(frame);
    const std::vector<uint32_t> screen = Render(clip);
    // Each frame paints its head in its own colour, so counting that colour tells which frame is
    // on the screen.
    const auto shown = [&](int f) {
      return std::count(screen.begin(), screen.end(), zvanim::WalkHeadColour(f));
    };
    EXPECT_GT(shown(frame), 0) << "frame " << frame;
    EXPECT_EQ(shown(frame == 2 ? 0 : 2), 0) << "frame " << frame;
  }
  clip.play("walk");
  EXPECT_EQ(clip.getAnimationName(), swtString("walk"));
}

TEST_F(DisplayListTest, PositionScaleAndAlphaSkipTheRecordWhenUnchanged) {
  swtSprite sprite(TwoTone("plain.png", 8, 8, kRed, kRed).c_str());
  sprite.setPosition(5, 6);
  sprite.setScale(2);
  sprite.setAlpha(0.5f);
  // A reference into the live record, not a copy: the test can write marks into it and see whether
  // a setter writes over them.
  QL51::TDrawSpec& record = sprite.getReference()->GetDrawSpec();
  struct Case {
    const char* what;
    std::function<void()> same, changed;
  };
  // The cases share one sprite and run in order, so each starts from what the one before left:
  // setPosition ends with y at 7, which is why 7 is the unchanged value for setY.
  const Case cases[] = {
      {"setPosition", [&] { sprite.setPosition(5, 6); }, [&] { sprite.setPosition(5, 7); }},
      {"setX", [&] { sprite.setX(5); }, [&] { sprite.setX(4); }},
      {"setY", [&] { sprite.setY(7); }, [&] { sprite.setY(6); }},
      {"setScale", [&] { sprite.setScale(2); },
       [&] {
         // The scale is already 2, so the y scale is changed first to make the next call a real
         // change. That call refreshes the record itself, so the mark is set again; otherwise the
         // check would pass without setScale doing anything.
         sprite.setScaleY(1);
         record.mTransform(2, 2) = 7;
         sprite.setScale(2);
       }},
      {"setScaleX", [&] { sprite.setScaleX(2); }, [&] { sprite.setScaleX(3); }},
      {"setScaleY", [&] { sprite.setScaleY(2); }, [&] { sprite.setScaleY(3); }},
      {"setAlpha", [&] { sprite.setAlpha(0.5f); }, [&] { sprite.setAlpha(0.25f); }},
  };
  for (const Case& c : cases) {
    // In a refreshed record this corner of the matrix is 1, so a 7 that is still there means that
    // the setter left the record alone.
    record.mTransform(2, 2) = 7;
    record.mAlpha = 7;
    c.same();
    EXPECT_EQ(record.mTransform(2, 2), 7) << c.what << " with the stored value";
    c.changed();
    EXPECT_EQ(record.mTransform(2, 2), 1) << c.what << " with a new value";
    // Each refresh writes the whole record: even a new position brings the alpha back from 7 to
    // the sprite's own.
    EXPECT_EQ(record.mAlpha, sprite.getAlpha()) << c.what;
  }

  // The mirror bits follow the flips; the other flag bits stay.
  record.mFlags = QL51::TDrawSpec::kUseSourceRect;
  // The source rectangle bit was put in by hand, and must outlast the mirror bits being set and
  // cleared around it.
  sprite.setFlipY(true);
  EXPECT_EQ(record.mFlags, uint32_t(QL51::TDrawSpec::kUseSourceRect | QL51::TDrawSpec::kFlipV));
  sprite.setFlipX(true);
  sprite.setFlipY(false);
  EXPECT_EQ(record.mFlags, uint32_t(QL51::TDrawSpec::kUseSourceRect | QL51::TDrawSpec::kFlipH));
}

TEST_F(DisplayListTest, NamedSpritesLetGoOfTheirTextureWhileHidden) {
  const std::string name = TwoTone("named.png", 16, 8, kGreen, kGreen);
  swtSprite named(name.c_str());
  EXPECT_EQ(named.getKind(), uint32_t(swtDisplayObject::KIND_SPRITE));
  EXPECT_EQ(named.getWidth(), 16);
  EXPECT_EQ(named.getHeight(), 8);
  named.setPosition(20, 20);
  // A weak pointer, because a shared one would itself keep the texture alive and hide whether the
  // sprite let go.
  boost::weak_ptr<QL51::TTexture> held = named.getReference()->GetTexture();
  named.setVisible(false);
  EXPECT_TRUE(held.expired()) << "a hidden named sprite holds no texture";
  // The sprite has to fetch the texture again by its name, and it keeps its position meanwhile.
  named.setVisible(true);
  EXPECT_EQ(At(Render(named), 20, 20), kGreen);

  boost::shared_ptr<QL51::TTexture> texture = QL51::TTexture::Get(TwoTone("handle.png", 16, 8, kBlue, kBlue).c_str());
  swtSprite handle(texture);
  handle.setPosition(20, 20);
  handle.setVisible(false);
  // Given a texture instead of a name, the sprite holds on to it while hidden.
  EXPECT_EQ(handle.getReference()->GetTexture(), texture);
  handle.setVisible(true);
  EXPECT_EQ(At(Render(handle), 20, 20), kBlue);

  // A name nobody knows keeps the picture there was; as the first texture
  // it leaves an empty sprite.
  named.setTexture(QL51::str("user:nothing_here.png"));
  // Width and picture are still those of the 16-pixel green one: the failed load replaced nothing.
  EXPECT_EQ(named.getWidth(), 16);
  EXPECT_EQ(At(Render(named), 20, 20), kGreen);
  swtSprite unknown("user:nothing_here.png");
  unknown.setPosition(20, 20);
  EXPECT_EQ(unknown.getWidth(), 0);
  EXPECT_EQ(unknown.getHeight(), 0);
  // Drawing a sprite that never had a texture must work and leave the background as it is.
  EXPECT_EQ(At(Render(unknown), 20, 20), kBlack);
}

// Logs its deletion.
class Logged : public swtSprite {
 public:
  Logged(std::vector<std::string>* log, const char* name)
      : swtSprite(boost::shared_ptr<QL51::TTexture>()), mLog(log), mName(name) {}
  // Writes into a list it does not own, so the list has to outlive the object.
  ~Logged() override { mLog->push_back(mName); }

 private:
  std::vector<std::string>* mLog;
  std::string mName;
};

TEST_F(DisplayListTest, AContainerDeletesItsManagedChildrenInOrder) {
  std::vector<std::string> log;
  // Declared after the log and so destroyed before it. Its own entry comes at the end of the test,
  // after the comparison below.
  Logged loose(&log, "loose");
  {
    // Braces, because with round brackets this line would declare a function instead of a sprite.
    swtSprite container{boost::shared_ptr<QL51::TTexture>()};
    container.addManagedChild(new Logged(&log, "first"));
    Logged* second = new Logged(&log, "second");
    container.addManagedChild(second);
    // Added a second time on purpose: a child deleted once per adding would be freed twice and
    // logged twice.
    container.addManagedChild(second);
    // A plain child is drawn but not owned. This one lives on the stack, so the container deleting
    // it would be an error in itself.
    container.addChild(&loose);
  }
  // Compared after the container's scope has closed, as its destructor is what deletes the managed
  // children.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST(SwtMatrix, MultipliesColumnVectors) {
  // A matrix starts with nine zeros and not as the identity, so multiplying by a fresh one wipes
  // out the other factor.
  swtMatrix zero, any, translation, product;
  any.setRotation(30);
  product = zero * any;
  for (int i = 0; i < 9; ++i) EXPECT_EQ(product[i], 0) << "element " << i;

  translation.setTranslation(3, 4);
  const float v[3] = {1, 1, 1};
  float moved[3];
  for (int row = 0; row < 3; ++row) {
    // Multiplied by hand, row by row, to fix the layout: three elements to a row, with the offset
    // in the third column, at indices 2 and 5.
    moved[row] = translation[row * 3] * v[0] + translation[row * 3 + 1] * v[1] + translation[row * 3 + 2] * v[2];
  }
  EXPECT_EQ(moved[0], 4);
  EXPECT_EQ(moved[1], 5);
  EXPECT_EQ(moved[2], 1);

  // Scale after a quarter turn: the product applies the right factor first.
  swtMatrix turn, scale;
  // A column vector meets the right factor first: (1, 0) is scaled to (2, 0), then turned to (0,
  // 2), which is the first column. The other order would put -2 and 3 where -3 and 2 are expected.
  turn.setRotation(90);
  scale.setScale(2, 3);
  product = turn * scale;
  // The cosine of 90 degrees does not come out as exactly 0 in floating point, so the turned
  // elements are compared with a tolerance.
  EXPECT_NEAR(product[0], 0, 1e-6);
  EXPECT_NEAR(product[1], -3, 1e-6);
  EXPECT_NEAR(product[3], 2, 1e-6);
  EXPECT_NEAR(product[4], 0, 1e-6);
  EXPECT_EQ(product[8], 1);
}

}  // namespace
