// The comic's page files: text boxes held to what the device can cache,
// positions held to what a window can take and the page's text storage held
// to what a page holds, each said once for the page; each text aligned
// across and down as its page says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_data_fixture.h"
#include "gui/comic_page.h"
#include "hostkit/settings.h"
#include "razu5/math/units.h"
#include "support/debug_capture.h"
#include "zv/texture.h"

namespace {

class ComicPageTest : public zvtest::GameDataFixture {
 protected:
  void SetUp() override {
    GameDataFixture::SetUp();
    // A device whose textures are at most 1024 pixels a side.
    hostkit::Settings::Current().maxTextureSize = 1024;
    QL51::TTexture::ForgetMaxTextureSize();
  }
  void TearDown() override {
    QL51::TTexture::ForgetMaxTextureSize();
    GameDataFixture::TearDown();
  }
  std::vector<ComicText> Read(const std::string& texts) {
    AddFile("comic/page.xml", "<comic><fonts><font id='f' size='20'/></fonts><texts>" + texts + "</texts></comic>");
    return ReadComicPage("page", &fonts);
  }
  static std::string Box(const std::string& x, const std::string& y, int w, int h) {
    return "<text font='f' x='" + x + "' y='" + y + "' w='" + std::to_string(w) + "' h='" + std::to_string(h) +
           "' text='Hi'/>";
  }
  std::vector<ComicFont> fonts;
};

TEST_F(ComicPageTest, BoxesLargerThanTheDeviceCanCacheAreHeldToItAndSaidOnceForThePage) {
  EXPECT_EQ(ComicBoxLargest(), 1024);
  // Sizes in the file's half units: far past the device, within the page's
  // own limit, and a box that fits.
  const int wide = 100000, tall = 8000, fits = 200;
  ASSERT_LT(int(TUnit(fits)), 1024);
  ASSERT_GT(int(TUnit(tall)), 1024);
  zvtest::DebugCapture capture;
  std::string boxes;
  for (int i = 0; i < 5; ++i) boxes += Box("0", "0", wide, tall);
  boxes += Box("10", "20", fits, fits);
  const std::vector<ComicText> texts = Read(boxes);
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(texts[0].w, 1024);
  EXPECT_EQ(texts[0].h, 1024);
  EXPECT_EQ(texts[5].w, int(TUnit(fits)));
  EXPECT_EQ(texts[5].x, int(TUnit(10)));
  EXPECT_EQ(capture.Count("comic/page.xml: 5 text boxes (the first "), 1u) << capture.Text();
  EXPECT_EQ(capture.Count("are larger than the device can cache; each is held to at most 1024 x 1024"), 1u);
  EXPECT_EQ(capture.Count("comic/page.xml"), 1u) << capture.Text();
}

// Every box within the device's cache, yet together far past what a page
// can keep: the page keeps its first texts up to its text storage, says so
// once, and is shown with them; the next page has its own.
TEST_F(ComicPageTest, APagesTextStorageIsHeldAndTheTextsPastItAreLeftOutWithOneLine) {
  zvtest::DebugCapture capture;
  std::string boxes;
  for (int i = 0; i < 100; ++i) boxes += Box("0", "0", 8000, 8000);
  boxes += Box("10", "20", 20, 20);
  const std::vector<ComicText> texts = Read(boxes);
  // Each box is held to 1024 x 1024 pixels: sixteen fill the storage.
  ASSERT_EQ(texts.size(), 16u);
  long long storage = 0;
  for (const ComicText& text : texts) storage += ComicTextStorage(text);
  EXPECT_EQ(storage, kComicPageTextPixels);
  // 100 boxes of 1024 x 1024 and one of 32 x 32 (20 half units).
  ASSERT_EQ(int(TUnit(20)), 20) << "the test's device scale";
  EXPECT_EQ(capture.Count("comic/page.xml: the text boxes ask for 104858624 pixels of text storage, more than a page "
                          "holds (16777216); the last 85 of 101 texts are left out, the page is shown with the rest"),
            1u)
      << capture.Text();
  EXPECT_EQ(Read(Box("0", "0", 8000, 8000) + Box("10", "20", 20, 20)).size(), 2u);
}

// A text left out for the storage leaves out every text after it, however
// small: the page never shows a later caption without an earlier one.
TEST_F(ComicPageTest, AfterATextLeftOutForTheStorageNoLaterSmallerTextIsShown) {
  ASSERT_EQ(int(TUnit(512)), 512) << "the test's device scale";
  std::string boxes;
  // Fifteen and a half of the storage's sixteen boxes of 1024 x 1024, then
  // a whole one that does not fit and a small one that would.
  for (int i = 0; i < 15; ++i) boxes += Box("0", "0", 8000, 8000);
  boxes += Box("0", "0", 8000, 512);
  boxes += Box("0", "0", 8000, 8000) + Box("10", "20", 20, 20);
  const std::vector<ComicText> texts = Read(boxes);
  ASSERT_EQ(texts.size(), 16u);
  EXPECT_EQ(texts.back().h, 512);
}

// A page of a hundred thousand boxes of one pixel is within the storage, but
// each is a window: the page holds its first kComicPageTextsMax texts and
// kComicPageFontsMax font entries, said once each.
TEST_F(ComicPageTest, APageHoldsAtMostItsCountOfTextsAndFontsWithOneLineEach) {
  zvtest::DebugCapture capture;
  std::string file = "<comic><fonts>";
  for (int i = 0; i < 100; ++i) file += "<font id='f" + std::to_string(i) + "' size='20'/>";
  file += "<font id='f' size='20'/></fonts><texts>";
  for (int i = 0; i < 100000; ++i) file += "<text font='f0' x='0' y='0' w='1' h='1' text='.'/>";
  AddFile("comic/page.xml", file + "</texts></comic>");
  const std::vector<ComicText> texts = ReadComicPage("page", &fonts);
  EXPECT_EQ(texts.size(), size_t(kComicPageTextsMax));
  EXPECT_EQ(fonts.size(), size_t(kComicPageFontsMax));
  EXPECT_EQ(capture.Count("comic/page.xml: the page gives 101 font entries, more than a page holds (64); the last 37 "
                          "are left out"),
            1u)
      << capture.Text();
  EXPECT_EQ(capture.Count("comic/page.xml: the page gives more texts than a page holds (256); the 99744 after them "
                          "are left out, the page is shown with the first"),
            1u)
      << capture.Text();
  EXPECT_EQ(capture.Count("comic/page.xml"), 2u) << capture.Text();
}

TEST_F(ComicPageTest, PositionsPastAnyScreenAreHeldWithALine) {
  zvtest::DebugCapture capture;
  const std::vector<ComicText> texts =
      Read(Box("2147483647", "-2147483648", 20, 20) + Box("-99999999999", "99999999999", 20, 20));
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].x, kComicPositionMax);
  EXPECT_EQ(texts[0].y, -kComicPositionMax);
  EXPECT_EQ(texts[1].x, -kComicPositionMax);
  EXPECT_EQ(texts[1].y, kComicPositionMax);
  EXPECT_EQ(capture.Count("comic/page.xml: a text box x of "), 2u) << capture.Text();
  EXPECT_EQ(capture.Count("comic/page.xml: a text box y of "), 2u) << capture.Text();
}

TEST_F(ComicPageTest, EachTextIsAlignedAsItsPageSaysAcrossAndDown) {
  struct Case {
    const char* across;  // halign, none when null
    const char* down;    // valign, none when null
    unsigned flags;
  } const cases[] = {
      {nullptr, nullptr, 0},   {"left", "top", 0},       {"center", "top", 1},     {"right", "top", 2},
      {"left", "center", 4},   {"center", "center", 5},  {"right", "center", 6},   {"left", "bottom", 8},
      {"center", "bottom", 9}, {"right", "bottom", 10},  {"middle", "centre", 0},  {"right", nullptr, 2},
      {nullptr, "bottom", 8},
  };
  std::string boxes;
  for (const Case& c : cases) {
    boxes += "<text font='f' x='40' y='40' w='400' h='80' text='Hi'";
    if (c.across) boxes += std::string(" halign='") + c.across + "'";
    if (c.down) boxes += std::string(" valign='") + c.down + "'";
    boxes += "/>";
  }
  const std::vector<ComicText> texts = Read(boxes);
  ASSERT_EQ(texts.size(), std::size(cases));
  for (size_t i = 0; i < texts.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(texts[i].flags, c.flags) << "halign " << (c.across ? c.across : "none") << ", valign "
                                       << (c.down ? c.down : "none");
  }
}

}  // namespace
