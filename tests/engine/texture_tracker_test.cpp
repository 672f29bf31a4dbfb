// The texture tracker's model of a small texture memory: what a frame would
// have to upload, with least-recently-used eviction; proxies count as the
// texture behind them. The tracker in use measures nothing.
#include "core/texture/texture_tracker.h"
#include "texture_fixture.h"
#include "zv/platform.h"
#include "zv/proxy_texture.h"

using QL51::TTexture;

namespace {

class TextureTrackerTest : public zvtest::TextureTest {
 protected:
  void TearDown() override {
    QL51::TPlatform::SetConfig("virtualvram", "");
    zvtest::TextureTest::TearDown();
  }
  static boost::shared_ptr<TTexture> Make(unsigned width, unsigned height) {
    return TTexture::Create(width, height, true, TTexture::kNormal, "");
  }
  void Frame(int capacity) {
    QL51::TPlatform::SetConfig("virtualvram", std::to_string(capacity).c_str());
    tracker.StartFrame();
  }
  TTextureTracker tracker;
};

TEST_F(TextureTrackerTest, CountsWhatAFrameBringsIn) {
  boost::shared_ptr<TTexture> a = Make(100, 60);  // 128 x 64 storage: 32768 bytes
  boost::shared_ptr<TTexture> b = Make(8, 8);     // 256 bytes
  EXPECT_EQ(TTextureTracker::GetTextureSize(a), 32768);
  Frame(1 << 20);
  tracker.StartDrawing(a);
  tracker.StartDrawing(b);
  tracker.StartDrawing(a);
  EXPECT_EQ(tracker.GetFrameThrash(), 32768 + 256);
  Frame(1 << 20);
  tracker.StartDrawing(a);
  tracker.StartDrawing(b);
  EXPECT_EQ(tracker.GetFrameThrash(), 0);
  // A new capacity empties the model: everything counts again.
  Frame(1 << 21);
  tracker.StartDrawing(b);
  EXPECT_EQ(tracker.GetFrameThrash(), 256);
  // Proxies count as their backing texture.
  boost::shared_ptr<TTexture> part = QL51::TProxyTexture::Create("part", QL51::TRect(0, 0, 4, 4), a, false);
  tracker.StartDrawing(part);
  tracker.StartDrawing(a);
  EXPECT_EQ(tracker.GetFrameThrash(), 256 + 32768);
  tracker.StartDrawing(boost::shared_ptr<TTexture>());
  EXPECT_EQ(tracker.GetFrameThrash(), 256 + 32768);
}

TEST_F(TextureTrackerTest, EvictsTheLeastRecentlyUsed) {
  boost::shared_ptr<TTexture> a = Make(8, 8), b = Make(8, 8), c = Make(8, 8);
  Frame(512);  // room for two
  tracker.StartDrawing(a);
  tracker.StartDrawing(b);
  tracker.StartDrawing(a);  // b is now the least recent
  tracker.StartDrawing(c);  // evicts b
  EXPECT_EQ(tracker.GetUsedBytes(), 512);
  Frame(512);
  tracker.StartDrawing(a);
  tracker.StartDrawing(c);
  EXPECT_EQ(tracker.GetFrameThrash(), 0);
  tracker.StartDrawing(b);
  EXPECT_EQ(tracker.GetFrameThrash(), 256);
  // Larger than the whole capacity, and a capacity of 0: counted, evicted at once.
  boost::shared_ptr<TTexture> big = Make(32, 32);
  tracker.StartDrawing(big);
  EXPECT_EQ(tracker.GetFrameThrash(), 256 + 4096);
  EXPECT_LE(tracker.GetUsedBytes(), 512);
  Frame(0);
  tracker.StartDrawing(a);
  tracker.StartDrawing(a);
  EXPECT_EQ(tracker.GetFrameThrash(), 512);
  EXPECT_EQ(tracker.GetUsedBytes(), 0);
}

TEST_F(TextureTrackerTest, TheTrackerInUseMeasuresNothing) {
  TTextureTracker* inUse = TTextureTracker::GetInstance();
  Frame(0);
  inUse->StartFrame();
  inUse->StartDrawing(Make(8, 8));
  EXPECT_EQ(inUse->GetFrameThrash(), 0);
}

}  // namespace
