// Texture groups: the file of images (order, skipped elements, values that
// are missing or out of range), a sub-rectangle drawn where the record puts
// it, the texture let go after ten idle seconds on a fixed clock and fetched
// again on the next draw, a missing texture reported once per name, and an
// image replaced by a text.
#include <algorithm>
#include <string>
#include <vector>

#include "anim/texture_group_writer.h"
#include "argb_colours.h"
#include "engine/texture_fixture.h"
#include "razu5/application/swt_application.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/display/swt_texture_group.h"
#include "support/debug_capture.h"
#include "zv/clock.h"
#include "zv/font_data.h"
#include "zv/mini_vec_draw.h"

namespace {

// A 64 x 64 sheet of four 32 x 32 quadrants.
zvanim::TextureGroupModel Quadrants(const std::string& texture) {
  // Each image lists its name, x, y, width, height, centre x, centre y and the solid colour its
  // quadrant is filled with. The tests use the order as the index: 0 red, 1 green, 2 blue, 3
  // yellow, so the colour read back from the screen tells which image was drawn.
  zvanim::TextureGroupModel model;
  model.texture = texture;
  model.sheetWidth = model.sheetHeight = 64;
  model.images = {{"red", 0, 0, 32, 32, 16, 16, kRed},
                  {"green", 32, 0, 32, 32, 16, 16, kGreen},
                  {"blue", 0, 32, 32, 32, 16, 16, kBlue},
                  {"yellow", 32, 32, 32, 32, 16, 16, kYellow}};
  return model;
}

// Write saves a sheet, catalogues it and returns the path of the group file, which a test hands to
// swtTextureGroup; Draw then renders one image within DrawAndRead, and the pixels are checked.
// Tests that only read group files call Put directly and need no sheet or catalogue.
class TextureGroupTest : public zvtest::TextureTest {
 protected:
  // The application, and the catalogue reached through it, goes before the base fixture is torn
  // down; the text drawing and font singletons go last. Tests that never call Catalogue pass
  // through here too, so free() also runs when no application was made.
  void TearDown() override {
    swtApplication::free();
    TextureTest::TearDown();
    QL51::TZvMiniVecDraw::DestroyInstance();
    QL51::TFontData::DestroyInstance();
  }

  // The group file and its sheet in the user folder; the sheet catalogued
  // under the model's texture name.
  std::string Write(const std::string& file, const zvanim::TextureGroupModel& model) {
    // The model's texture name serves as both the file name and the catalogue key: "idle" is saved
    // as idle.png and catalogued as "user:idle.png". The group file holds just the name, so a draw
    // finds the sheet only through the catalogue.
    Save(model.texture + ".png", model.sheetWidth, model.sheetHeight, zvanim::TextureGroupSheet(model));
    Catalogue(model.texture, "user:" + model.texture + ".png");
    return Put(file, zvanim::WriteTextureGroupXml(model));
  }

  // Catalogues the file under the name, in a game section of its own.
  void Catalogue(const std::string& name, const std::string& path) {
    // Made on the first call and reused by later ones, so several sheets can be catalogued within
    // one test.
    if (!swtApplication::mInstance) {
      swtApplication::create(kScreen, kScreen);
      swtApplication::mInstance->init();
    }
    // The name and path go into the XML unescaped, so they must not contain quotes or markup
    // characters.
    const std::string file = Put("catalogue_" + name + ".xml", "<xmlData><assets><game name='Test'><image name='" +
                                                                   name + "' path='" + path +
                                                                   "'/></game></assets></xmlData>");
    swtAssetManager* catalogue = swtApplication::mInstance->getAssetManager();
    // A failed ASSERT returns from this helper only; the calling test goes on, with the name not
    // assigned. The game given to assignAssetForGame must match the section name written above.
    ASSERT_TRUE(catalogue->loadXml(file.c_str(), false));
    catalogue->assignAssetForGame("Test");
  }

  // One draw of image `index` with its centre at (x, y).
  static void Draw(swtTextureGroup& group, int index, float x, float y, int alpha = 255) {
    // A new record for each draw, because renderTexture writes the source rectangle, tint and
    // alpha into the one it is given.
    QL51::TDrawSpec record(QL51::TVec2(x, y), 1.0f, 1.0f, 0);
    group.renderTexture(index, record, alpha);
  }
};

TEST_F(TextureGroupTest, ReadsTheImagesInFileOrder) {
  zvanim::TextureGroupModel model = Quadrants("sheet");
  // Without yellow three images are left, so a count of 3 shows that the comment element inserted
  // below takes no index.
  model.images.pop_back();
  std::string xml = zvanim::WriteTextureGroupXml(model);
  // The search text must match the writer's indentation exactly. If it is not found, insert gets
  // npos and throws, so the test cannot pass without the extra element.
  xml.insert(xml.find("  <image name=\"green\""), "  <comment text=\"not an image\"/>\n");
  swtTextureGroup group(Put("order.xml", xml).c_str(), "look");
  EXPECT_EQ(group.getName(), swtString("look"));
  EXPECT_EQ(group.getTextureName(), swtString("sheet"));
  ASSERT_EQ(group.textureCount(), 3);
  const char* names[] = {"red", "green", "blue"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(group.textureName(i), swtString(names[i]));
    EXPECT_EQ(group.textureWidth(i), 32);
    EXPECT_EQ(group.textureCenterY(i), 16);
  }
  EXPECT_EQ(group.getColor(), QL51::TColor(1, 1, 1, 1));
}

TEST_F(TextureGroupTest, ImagesWithMissingOrOutOfRangeValuesAreReportedAndKeptEmpty) {
  // A missing centre reads as 0 and a negative one is kept, both without a report. A missing,
  // zero, negative, malformed or oversized position or size empties the whole record: width and
  // centre x read 0 although the file gives cx='1'. "12px" is refused rather than read as 12, and
  // 99999999999 does not fit a 32-bit int.
  struct Case {
    const char* what;
    const char* image;
    bool reported;
    int w, cx;
  } cases[] = {
      {"no centre x", "<image name='a' x='2' y='3' w='4' h='5' cy='6'/>", false, 4, 0},
      {"a centre left of the image", "<image name='a' x='2' y='3' w='4' h='5' cx='-20' cy='6'/>", false, 4, -20},
      {"no width", "<image name='a' x='2' y='3' h='5' cx='1' cy='6'/>", true, 0, 0},
      {"zero height", "<image name='a' x='2' y='3' w='4' h='0' cx='1' cy='6'/>", true, 0, 0},
      {"negative x", "<image name='a' x='-4' y='3' w='4' h='5' cx='1' cy='6'/>", true, 0, 0},
      {"not a number", "<image name='a' x='2' y='3' w='12px' h='5' cx='1' cy='6'/>", true, 0, 0},
      {"beyond any texture", "<image name='a' x='2' y='3' w='4' h='99999999999' cx='1' cy='6'/>", true, 0, 0},
  };
  for (const Case& c : cases) {
    const std::string xml = std::string("<images filename='sheet'>") + c.image +
                            "<image name='b' x='1' y='1' w='8' h='8' cx='4' cy='4'/></images>";
    zvtest::DebugCapture capture;
    swtTextureGroup group(Put("values.xml", xml).c_str(), "g");
    EXPECT_EQ(capture.Count("image 0 (\"a\")"), c.reported ? 1u : 0u) << c.what << "\n" << capture.Text();
    ASSERT_EQ(group.textureCount(), 2) << c.what;
    EXPECT_EQ(group.textureName(0), swtString("a")) << c.what;
    EXPECT_EQ(group.textureWidth(0), c.w) << c.what;
    EXPECT_EQ(group.textureCenterX(0), c.cx) << c.what;
    EXPECT_EQ(group.textureWidth(1), 8) << c.what << ": the next image keeps its index";
  }

  struct FileCase {
    const char* what;
    const char* text;  // null: no such file
    const char* line;
    int images;
  } files[] = {
      {"no file", nullptr, "not found", 0},
      {"another root", "<pictures filename='sheet'/>", "no \"images\" element", 0},
      {"no texture named", "<images><image name='a' w='1' h='1'/></images>", "names no texture", 1},
      {"cut short", "<images filename='sheet'><image name='a' w='1'", "is not valid XML", 0},
  };
  for (const FileCase& f : files) {
    const std::string name = f.text ? Put("groups.xml", f.text) : "user:missing_group.xml";
    zvtest::DebugCapture capture;
    swtTextureGroup group(name.c_str(), "g");
    EXPECT_EQ(capture.Count(f.line), 1u) << f.what << "\n" << capture.Text();
    EXPECT_EQ(group.textureCount(), f.images) << f.what;
    // Three of the four cases leave the group with no images, so index 0 is past the end there and
    // must draw nothing.
    const std::vector<uint32_t> screen = DrawAndRead([&] { Draw(group, 0, 64, 64); });
    EXPECT_TRUE(std::all_of(screen.begin(), screen.end(), [](uint32_t p) { return p == kBlack; })) << f.what;
  }
}

TEST_F(TextureGroupTest, DrawsOneSubRectangleCentredWhereTheRecordSays) {
  swtTextureGroup group(Write("quadrants.xml", Quadrants("quadrants")).c_str(), "q");
  // Image 1 is 32 x 32 with its centre at (16, 16), so drawn at (40, 50) it covers x 24 to 55 and
  // y 34 to 65. The probes lie just inside and just outside those edges.
  const std::vector<uint32_t> screen = DrawAndRead([&] { Draw(group, 1, 40, 50); });
  EXPECT_EQ(At(screen, 25, 35), kGreen);
  EXPECT_EQ(At(screen, 55, 65), kGreen);
  EXPECT_EQ(At(screen, 23, 50), kBlack);
  EXPECT_EQ(At(screen, 40, 67), kBlack);
  for (uint32_t other : {kRed, kBlue, kYellow}) {
    EXPECT_EQ(std::count(screen.begin(), screen.end(), other), 0) << std::hex << other;
  }
  // Exactly 1024 green pixels means the image was neither scaled nor blended at its edges.
  EXPECT_EQ(std::count(screen.begin(), screen.end(), kGreen), 32 * 32);

  // The record is given the rectangle, the group's colour and the alpha.
  group.setColor(QL51::TColor(1, 1, 1, 0.5f));
  QL51::TDrawSpec record;
  group.renderTexture(3, record, 128);
  // The group's alpha times the draw's: 0.5 * 128 / 255 is about 0.251, within the tolerance.
  EXPECT_NEAR(record.mAlpha, 0.25f, 0.002f);
  EXPECT_TRUE(record.mFlags & QL51::TDrawSpec::kUseSourceRect);
  // Yellow starts at (32, 32) and is 32 wide and high, so right and bottom are 64: one past the
  // last pixel, not the last pixel itself.
  EXPECT_EQ(record.mSrcLeft, 32);
  EXPECT_EQ(record.mSrcTop, 32);
  EXPECT_EQ(record.mSrcRight, 64);
  EXPECT_EQ(record.mSrcBottom, 64);
  EXPECT_EQ(record.mTint, QL51::TColor(1, 1, 1, 0.5f));
}

TEST_F(TextureGroupTest, TheTextureGoesAfterTenIdleSecondsAndComesBackOnTheNextDraw) {
  swtTextureGroup group(Write("idle.xml", Quadrants("idle")).c_str(), "q");
  boost::shared_ptr<QL51::TClock> clock = QL51::TClock::Create();
  unsigned last = clock->GetTime();
  // One frame of 100 ms on the clock, as an animation ages its groups.
  auto frame = [&] {
    // updateTexture is given the milliseconds since the last call, so idle time depends on this
    // clock and not on how long the test takes.
    clock->SetTime(clock->GetTime() + 100);
    group.updateTexture(int(clock->GetTime() - last));
    last = clock->GetTime();
  };

  DrawAndRead([&] { Draw(group, 0, 64, 64); });
  ASSERT_TRUE(group.holdsTexture());
  // A weak pointer, so that the test does not itself keep the texture alive. The lookup goes by
  // the catalogued path, not by the name in the group file.
  boost::weak_ptr<QL51::TTexture> held = QL51::TTexture::InternalGet("user:idle.png");
  for (int i = 0; i < 60; ++i) frame();
  // Drawn after 6 s idle, which must restart the count: without that, the 99 frames below would
  // reach 15.9 s and the texture would already be gone.
  DrawAndRead([&] { Draw(group, 0, 64, 64); });
  for (int i = 0; i < 99; ++i) frame();
  EXPECT_TRUE(group.holdsTexture()) << "9.9 s after a draw";
  // Others may own the texture too, so the count is compared before and after the release instead
  // of being expected to reach zero.
  const long owners = held.use_count();
  // The hundredth frame brings the idle time to exactly 10000 ms, so the limit itself releases the
  // texture.
  frame();
  EXPECT_FALSE(group.holdsTexture()) << "10 s after a draw";
  EXPECT_EQ(held.use_count(), owners - 1) << "the group's reference is gone";

  const std::vector<uint32_t> screen = DrawAndRead([&] { Draw(group, 2, 64, 64); });
  EXPECT_TRUE(group.holdsTexture());
  EXPECT_EQ(At(screen, 64, 64), kBlue);
  EXPECT_EQ(group.getIdleTime(), 0);

  group.cleanTexture();
  EXPECT_FALSE(group.holdsTexture());
}

TEST_F(TextureGroupTest, AMissingTextureDrawsNothingAndIsReportedOncePerName) {
  zvanim::TextureGroupModel model = Quadrants("never_catalogued");
  // Put rather than Write: the group file exists, but its texture name is never catalogued.
  const std::string file = Put("missing.xml", zvanim::WriteTextureGroupXml(model));
  zvtest::DebugCapture capture;
  swtTextureGroup a(file.c_str(), "a"), b(file.c_str(), "b");
  std::vector<uint32_t> screen = DrawAndRead([&] {
    for (int i = 0; i < 3; ++i) {
      Draw(a, i, 64, 64);
      Draw(b, i, 64, 64);
    }
  });
  EXPECT_TRUE(std::all_of(screen.begin(), screen.end(), [](uint32_t p) { return p == kBlack; }));
  // Six draws by two groups give one line, so the names already reported are remembered across
  // groups. A new name, as set below, is reported again.
  EXPECT_EQ(capture.Count("\"never_catalogued\" not found"), 1u) << capture.Text();

  b.setTexture("also_missing");
  DrawAndRead([&] { Draw(b, 0, 64, 64); });
  EXPECT_EQ(capture.Count("\"also_missing\" not found"), 1u) << capture.Text();
  EXPECT_FALSE(b.holdsTexture());
}

TEST_F(TextureGroupTest, AnImageReplacedByATextDrawsTheTextInItsBox) {
  zvanim::TextureGroupModel model = Quadrants("texted");
  // Only the size changes; the centre stays at (16, 16).
  model.images[2].w = 60;
  model.images[2].h = 30;
  swtTextureGroup group(Write("texted.xml", model).c_str(), "q");
  group.replaceTextureWithText(2, "12", "", 24, QL51::TColor(1, 1, 1, 1));
  // This replaces an image that already holds a text.
  group.replaceTextureWithText(2, "42", "", 24, QL51::TColor(1, 1, 1, 1));
  const std::vector<uint32_t> screen = DrawAndRead([&] { Draw(group, 2, 64, 64); });
  EXPECT_FALSE(group.holdsTexture()) << "a text needs no texture";
  int inside = 0, outside = 0;
  for (int y = 0; y < kScreen; ++y) {
    for (int x = 0; x < kScreen; ++x) {
      if (At(screen, x, y) == kBlack) continue;
      // The 60 x 30 box is centred on the draw position by its size: 64 - 30 = 34 and 64 - 15 =
      // 49. The image's own centre of (16, 16) would have put its left edge at 48.
      const bool inBox = x >= 34 && x < 94 && y >= 49 && y < 79;
      (inBox ? inside : outside) += 1;
    }
  }
  EXPECT_GT(inside, 20);
  EXPECT_EQ(outside, 0);
  // Centred: the ink's middle lies near the box's.
  int left = kScreen, right = -1;
  for (int y = 0; y < kScreen; ++y) {
    for (int x = 0; x < kScreen; ++x) {
      if (At(screen, x, y) != kBlack) left = std::min(left, x), right = std::max(right, x);
    }
  }
  EXPECT_NEAR((left + right) / 2.0, 64, 3);
}

// A word wider than its box is set smaller, on one line inside the box,
// rather than cut over several lines.
TEST_F(TextureGroupTest, AWordTooLongForItsBoxIsSetSmallerNotCut) {
  zvanim::TextureGroupModel model = Quadrants("long_word");
  model.images[2].w = 60;
  model.images[2].h = 60;
  swtTextureGroup group(Write("long_word.xml", model).c_str(), "q");
  group.replaceTextureWithText(2, "competitor", "", 24, QL51::TColor(1, 1, 1, 1));
  const std::vector<uint32_t> screen = DrawAndRead([&] { Draw(group, 2, 64, 64); });
  // A band is a run of consecutive rows with ink. A word broken over two lines leaves blank rows
  // between them and counts 2, and no ink at all counts 0, so 1 also shows that something was
  // drawn.
  int bands = 0, outside = 0;
  bool inkAbove = false;
  for (int y = 0; y < kScreen; ++y) {
    bool ink = false;
    for (int x = 0; x < kScreen; ++x) {
      if (At(screen, x, y) == kBlack) continue;
      ink = true;
      if (x < 34 || x >= 94) ++outside;
    }
    if (ink && !inkAbove) ++bands;
    inkAbove = ink;
  }
  EXPECT_EQ(bands, 1) << "one line";
  EXPECT_EQ(outside, 0);
}

}  // namespace
