// The comic's page files: text boxes held to what the device can cache and
// positions held to what a window can take, each said once for the page.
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
  for (int i = 0; i < 500; ++i) boxes += Box("0", "0", wide, tall);
  boxes += Box("10", "20", fits, fits);
  const std::vector<ComicText> texts = Read(boxes);
  ASSERT_EQ(texts.size(), 501u);
  EXPECT_EQ(texts[0].w, 1024);
  EXPECT_EQ(texts[0].h, 1024);
  EXPECT_EQ(texts[500].w, int(TUnit(fits)));
  EXPECT_EQ(texts[500].x, int(TUnit(10)));
  EXPECT_EQ(capture.Count("comic/page.xml: 500 text boxes (the first "), 1u) << capture.Text();
  EXPECT_EQ(capture.Count("are larger than the device can cache; each is held to at most 1024 x 1024"), 1u);
  EXPECT_EQ(capture.Count("comic/page.xml"), 1u) << capture.Text();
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

}  // namespace
