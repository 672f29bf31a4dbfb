// The sample bundle's transition cutscenes, read from the built bundle and
// played on a fixed clock of 33 ms frames, every frame drawn and read back:
// the curtains of "cutscene/csopen.xml" part and are gone when it ends, and
// those of "cutscene/csclose.xml" meet and cover the screen.
#include <gtest/gtest.h>

#include <memory>

#include "../engine/render_fixture.h"
#include "razu5/cutscene/swt_cutscene.h"
#include "razu5/cutscene/swt_sprite_cs.h"
#include "razu5/math/units.h"
#include "support/debug_capture.h"
#include "support/engine_services.h"

namespace {

using QL51::TColor32;

const TColor32 kClearColour(0, 0, 0, 255);

class BundleCutsceneTest : public zvtest::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    services.reset(new zvtest::EngineServices(zvtest::EngineServices::kPlatformOnly,
                                              zvtest::EngineServices::TPrepare(), ZV_BUNDLE_DIR));
  }
  void TearDown() override {
    services.reset();
    RenderFixture::TearDown();
  }
  // Clears the screen to black and draws the cutscene as a frame.
  void Draw(swtCutscene& cutscene) {
    Clear(kClearColour);
    ASSERT_TRUE(renderer->BeginDraw());
    ASSERT_TRUE(renderer->Begin2d());
    cutscene.draw();
    renderer->End2d();
    renderer->EndDraw(false);
  }
  // Frames of 33 ms, each drawn, until the cutscene ends; their number.
  int PlayToTheEnd(swtCutscene& cutscene, int limit) {
    int frames = 0;
    while (cutscene.isPlaying() && frames < limit) {
      cutscene.update(33);
      Draw(cutscene);
      ++frames;
    }
    return frames;
  }
  static bool Covered(int x, int y) { return Pixel(x, y) != kClearColour; }

  std::unique_ptr<zvtest::EngineServices> services;
};

TEST_F(BundleCutsceneTest, TheOpeningCurtainsPartAndAreGoneAtTheEnd) {
  zvtest::DebugCapture capture;
  swtCutscene open;
  ASSERT_TRUE(open.loadFromFile("cutscene/csopen.xml"));
  open.reset();
  open.start();
  open.update(0);
  Draw(open);
  for (int x : {0, 100, 200, 319}) EXPECT_TRUE(Covered(x, 240)) << x << ": the curtains start shut";

  for (int frame = 0; frame < 10; ++frame) {
    open.update(33);
    Draw(open);
  }
  // 230 ms into the half-second glide the left curtain's inner edge has
  // passed the middle of this screen.
  swtSpriteCS* left = static_cast<swtSpriteCS*>(open.getObjectFromName("left"));
  const float edge = left->getCenter().x + float(TGameUnitf(200));
  EXPECT_TRUE(Covered(int(edge) - 10, 240));
  EXPECT_FALSE(Covered(int(edge) + 10, 240));

  EXPECT_EQ(PlayToTheEnd(open, 100), 10) << "650 ms at 33 ms a frame";
  EXPECT_FALSE(open.isPlaying());
  // The last frame shows the screen underneath.
  for (int y = 0; y < kHeight; y += 40) {
    for (int x = 0; x < kWidth; x += 40) ASSERT_EQ(Pixel(x, y), kClearColour) << x << "," << y;
  }
  EXPECT_EQ(left->getPosition().x, float(TGameUnitf(-200)));
  EXPECT_TRUE(capture.Lines().empty()) << capture.Text();
}

TEST_F(BundleCutsceneTest, TheClosingCurtainsMeetAndCoverTheScreen) {
  zvtest::DebugCapture capture;
  swtCutscene close;
  ASSERT_TRUE(close.loadFromFile("cutscene/csclose.xml"));
  close.reset();
  close.start();
  close.update(0);
  Draw(close);
  EXPECT_FALSE(Covered(160, 240)) << "the curtains start outside";
  EXPECT_EQ(PlayToTheEnd(close, 100), 19);
  for (int y = 0; y < kHeight; y += 40) {
    for (int x = 0; x < kWidth; x += 40) ASSERT_TRUE(Covered(x, y)) << x << "," << y;
  }
  EXPECT_TRUE(capture.Lines().empty()) << capture.Text();
}

}  // namespace
