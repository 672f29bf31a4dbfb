// Pictures read ahead where the loader and the helper thread meet on one
// picture: a picture its screen lets go of is dropped whether the helper
// has decoded it, is on it or waits for room for it; a loader that finds
// the helper on its picture waits and takes it, or gives up when the
// program ends. The ThreadSanitizer run takes this file: its pictures are
// plain colours, which decode quickly, but where a decoding must last.
#include <atomic>
#include <thread>

#include "support/debug_capture.h"
#include "texture_fixture.h"
#include "zv/picture_read_ahead.h"

using QL51::TPictureReadAhead;
using QL51::TSurfaceTexture;
using QL51::TTexture;

namespace {

class PictureReadAheadThreadsTest : public zvtest::TextureTest {
 protected:
  // 20 MiB decoded: two do not fit the budget. Larger than the device's
  // largest texture, so loaded slow.
  static const int kWide = 2560, kHigh = 2048;
  static constexpr size_t kBytes = size_t(kWide) * kHigh * 4;
  static constexpr uint32_t kColour = 0xFF2080C0u;

  int MaxTextureSize() const override { return 2048; }
  void TearDown() override {
    TPictureReadAhead::SetWaitInterrupt(nullptr);
    TPictureReadAhead::WaitForHelper();
    TPictureReadAhead::DropAll();
    zvtest::TextureTest::TearDown();
  }
  void SaveLarge(const char* file) { Save(file, kWide, kHigh, std::vector<uint32_t>(size_t(kWide) * kHigh, kColour)); }
  // The texture of that name loads, from the pictures read ahead or from
  // its file, with the picture's size and colour; let go again.
  void ExpectLoads(const std::string& name) {
    boost::shared_ptr<TTexture> texture = TSurfaceTexture::Get(name.c_str(), true);
    ASSERT_TRUE(texture) << name;
    EXPECT_EQ(texture->GetWidth(), unsigned(kWide)) << name;
    QL51::TColor32* pixels = nullptr;
    unsigned pitch = 0;
    ASSERT_TRUE(texture->Lock(&pixels, &pitch, TTexture::kLockReadOnly));
    EXPECT_EQ(pixels[0].value, kColour) << name;
    EXPECT_EQ(pixels[size_t(kHigh - 1) * pitch + kWide - 1].value, kColour) << name;
    texture->Unlock();
    texture.reset();
    mAssets->ReleaseKept();
    mAssets->RemoveAsset(name.c_str());
  }
};

// Dropped, a picture leaves nothing held, its file still makes it, and the
// helper goes on with the next.
TEST_F(PictureReadAheadThreadsTest, APictureNobodyTakesIsDroppedAtEveryStageOfTheHelpersWork) {
  for (const char* file : {"a.png", "b.png", "c.png"}) SaveLarge(file);
  {
    // Decoded and waiting.
    ASSERT_TRUE(TPictureReadAhead::Start("user:a.png?slow"));
    TPictureReadAhead::WaitForHelper();
    EXPECT_EQ(TPictureReadAhead::HeldBytes(), kBytes);
    TPictureReadAhead::Drop("user:a.png?slow");
    EXPECT_EQ(TPictureReadAhead::HeldBytes(), 0u);
    // Being decoded, or not begun, as the helper goes.
    ASSERT_TRUE(TPictureReadAhead::Start("user:a.png?slow"));
    TPictureReadAhead::Drop("user:a.png?slow");
    TPictureReadAhead::WaitForHelper();
    EXPECT_EQ(TPictureReadAhead::HeldBytes(), 0u);
    // Waiting for room behind one decoded: dropped with it, the third is
    // decoded in their place.
    for (const char* name : {"user:a.png?slow", "user:b.png?slow", "user:c.png?slow"}) {
      ASSERT_TRUE(TPictureReadAhead::Start(name));
    }
    TPictureReadAhead::WaitForHelper();
    EXPECT_EQ(TPictureReadAhead::HeldBytes(), kBytes);
    TPictureReadAhead::Drop("user:b.png?slow");
    TPictureReadAhead::Drop("user:a.png?slow");
    TPictureReadAhead::WaitForHelper();
    EXPECT_EQ(TPictureReadAhead::HeldBytes(), kBytes) << "the third decoded in their place";
    for (const char* name : {"user:a.png?slow", "user:b.png?slow", "user:c.png?slow"}) ExpectLoads(name);
    EXPECT_EQ(TPictureReadAhead::HeldBytes(), 0u);
  }
}

// The loader that finds the helper on its picture waits for it and takes
// it; when the wait interrupt says the program is ending, it gives up: the
// picture is not loaded, with a line saying why, and what the helper then
// decodes is let go.
TEST_F(PictureReadAheadThreadsTest, ALoaderWaitingForTheHelperTakesItsPictureOrGivesUpWhenTheProgramEnds) {
  // Distinct colours: a picture that takes the helper a while.
  const int side = 2048;
  const std::vector<uint32_t> image = zvtest::Pattern(side, side);
  Save("page.png", side, side, image);
  static std::atomic<int> asked{0};
  for (const bool ending : {false, true, false}) {
    SCOPED_TRACE(ending ? "ending" : "not ending");
    asked = 0;
    TPictureReadAhead::SetWaitInterrupt(ending ? +[] { return ++asked > 0; } : +[] { return ++asked < 0; });
    zvtest::DebugCapture capture;
    ASSERT_TRUE(TPictureReadAhead::Start("user:page.png"));
    // The helper counts a picture's bytes as it begins decoding it, which
    // takes it far longer than the loader takes to ask.
    while (TPictureReadAhead::HeldBytes() == 0) std::this_thread::yield();
    boost::shared_ptr<TTexture> texture = TSurfaceTexture::Get("user:page.png", true);
    EXPECT_GT(asked.load(), 0) << "the loader waited";
    EXPECT_EQ(bool(texture), !ending);
    if (texture) {
      QL51::TColor32* pixels = nullptr;
      unsigned pitch = 0;
      ASSERT_TRUE(texture->Lock(&pixels, &pitch, TTexture::kLockReadOnly));
      for (const int at : {0, side / 2 * (side + 1), side * side - 1}) {
        EXPECT_EQ(pixels[size_t(at / side) * pitch + at % side].value, image[size_t(at)]) << at;
      }
      texture->Unlock();
    }
    EXPECT_EQ(capture.Count("page.png\" is not loaded: the program is ending"), ending ? 1u : 0u) << capture.Text();
    TPictureReadAhead::WaitForHelper();
    EXPECT_EQ(TPictureReadAhead::HeldBytes(), 0u);
    texture.reset();
    mAssets->ReleaseKept();
    mAssets->RemoveAsset("user:page.png");
  }
}

}  // namespace
