// Texture storages that pictures let go of serve the next picture of their
// size: the GL texture is taken over rather than made anew, and the picture
// shows as it does in a new storage (what it leaves uncovered is cleared);
// a picture kept for reopening that nobody holds gives its storage up to a
// new picture of its size that would pass the kept pictures' budget; the
// storages kept stay within their own budget, and a memory warning, a
// picture given back for memory or a new GL context leaves none behind.
#include <GLES/gl.h>

#include "iphone/texture/gles_texture_data.h"
#include "iphone/texture/spare_storages.h"
#include "texture_fixture.h"
#include "zv/asset_manager.h"

using QL51::TSpareStorages;
using QL51::TSurfaceTexture;
using QL51::TTexture;

// The whole file in a namespace of its own: the test programs compile in
// unity batches, where a test class may not derive from a fixture with
// internal linkage.
namespace spare_storage_test {

class SpareStorageTest : public zvtest::TextureTest {
 protected:
  static QL51::TGLESTextureData* Storage(const boost::shared_ptr<TTexture>& texture) {
    return static_cast<QL51::TGLESTextureData*>(TSurfaceTexture::FromTexture(texture)->GetTextureData());
  }
  static unsigned GlName(const boost::shared_ptr<TTexture>& texture) { return Storage(texture)->GetGlName(); }

  // The picture's last holder lets it go, and nothing keeps it for
  // reopening.
  void LetGo(boost::shared_ptr<TTexture>& texture) {
    texture.reset();
    mAssets->ReleaseKept();
    mAssets->EndFrame();
  }

  // Every texel of the picture's storage, rows a storage width apart.
  static std::vector<uint32_t> Texels(TTexture& texture, unsigned* pitch) {
    QL51::TColor32* pixels = nullptr;
    std::vector<uint32_t> out;
    if (!texture.Lock(&pixels, pitch, TTexture::kLockReadOnly)) return out;
    const unsigned rows = unsigned(TSurfaceTexture::FromTexture(&texture)->GetInternalSize().y);
    for (size_t i = 0; i < size_t(*pitch) * rows; ++i) out.push_back(pixels[i].value);
    texture.Unlock();
    return out;
  }

  // The picture drawn at twice its size, so that its edge texels are
  // filtered with what lies beyond them in the storage.
  std::vector<uint32_t> DrawnLarge(const boost::shared_ptr<TTexture>& texture) {
    return DrawAndRead([&] { texture->DrawSprite(60, 60, 2, 2, 0, 0); });
  }
};

TEST_F(SpareStorageTest, APictureLetGoLendsItsStorageToTheNextPictureOfItsSize) {
  // Both in 128 x 64 storages; the first covers more of it.
  Save("first.png", 100, 60, zvtest::Pattern(100, 60, false));
  Save("second.png", 70, 40, zvtest::Pattern(70, 40));
  // What the second picture shows in a storage of its own (a copy of it,
  // which stays in the renderer's hands).
  Save("alone.png", 70, 40, zvtest::Pattern(70, 40));
  boost::shared_ptr<TTexture> alone = TTexture::Get("user:alone.png");
  ASSERT_TRUE(alone);
  const std::vector<uint32_t> fresh = DrawnLarge(alone);
  const int none = LiveGlTextures();

  boost::shared_ptr<TTexture> first = TTexture::Get("user:first.png");
  ASSERT_TRUE(first);
  const unsigned name = GlName(first);
  LetGo(first);
  EXPECT_EQ(TSpareStorages::KeptBytes(), size_t(128) * 64 * 4);
  EXPECT_TRUE(glIsTexture(name)) << "kept for the next picture of its size";

  boost::shared_ptr<TTexture> second = TTexture::Get("user:second.png");
  ASSERT_TRUE(second);
  EXPECT_EQ(GlName(second), name);
  EXPECT_EQ(TSpareStorages::KeptBytes(), 0u);
  EXPECT_EQ(LiveGlTextures(), none + 1);
  unsigned pitch = 0;
  const std::vector<uint32_t> texels = Texels(*second, &pitch);
  ASSERT_EQ(texels.size(), size_t(128) * 64);
  const std::vector<uint32_t> image = zvtest::Pattern(70, 40);
  int wrong = 0;
  for (unsigned y = 0; y < 64; ++y) {
    for (unsigned x = 0; x < 128; ++x) {
      const uint32_t expected = x < 70 && y < 40 ? image[y * 70 + x] : 0u;
      wrong += texels[size_t(y) * pitch + x] != expected;
    }
  }
  EXPECT_EQ(wrong, 0) << "the first picture's texels beyond the second's were left";
  EXPECT_EQ(DrawnLarge(second), fresh);
}

TEST_F(SpareStorageTest, AKeptPictureNobodyHoldsGivesItsStorageToANewPictureOfItsSizeThatPassesTheBudget) {
  // 64 x 64 storages of 16 KiB; room for four.
  const size_t kStorage = 64 * 64 * 4;
  mAssets->SetKeepBudget(4 * kStorage);
  for (const char* file : {"kept.png", "held.png", "within.png", "past.png"}) {
    Save(file, 60, 50, zvtest::Pattern(60, 50, std::string(file) != "held.png"));
  }
  boost::shared_ptr<TTexture> kept = TTexture::Get("user:kept.png");
  boost::shared_ptr<TTexture> held = TTexture::Get("user:held.png");
  ASSERT_TRUE(kept && held);
  const unsigned keptName = GlName(kept);
  const unsigned heldName = GlName(held);
  // Its holder lets it go; the asset manager keeps it for reopening.
  boost::weak_ptr<TTexture> seen = kept;
  kept.reset();
  mAssets->EndFrame();
  ASSERT_FALSE(seen.expired());

  // Kept, the new picture and it fit the budget: it stays.
  boost::shared_ptr<TTexture> within = TTexture::Get("user:within.png");
  ASSERT_TRUE(within);
  EXPECT_FALSE(seen.expired());
  EXPECT_NE(GlName(within), keptName);

  // With room for two and a half, the next would pass it (the newest asked
  // for counts as let go, as its user usually does soon): the kept picture
  // goes now and its storage is taken over.
  mAssets->SetKeepBudget(kStorage * 5 / 2);
  ASSERT_FALSE(seen.expired());
  boost::shared_ptr<TTexture> past = TTexture::Get("user:past.png");
  ASSERT_TRUE(past);
  EXPECT_EQ(GlName(past), keptName) << "the kept picture nobody holds gave up its storage";
  EXPECT_TRUE(seen.expired());
  EXPECT_EQ(GlName(held), heldName) << "a held picture keeps its own";
  EXPECT_EQ(Pixels(*past), zvtest::Pattern(60, 50));
  EXPECT_EQ(Pixels(*held), zvtest::Pattern(60, 50, false));
}

TEST_F(SpareStorageTest, TheStoragesKeptStayWithinTheirBudgetAndGoWhenMemoryIsAskedFor) {
  const int none = LiveGlTextures();
  // 1024 x 1024 storages of 4 MiB: two fit the budget.
  const size_t kStorage = size_t(1024) * 1024 * 4;
  std::vector<boost::shared_ptr<TTexture>> held;
  for (int i = 0; i < 3; ++i) {
    const std::string file = "big" + std::to_string(i) + ".png";
    Save(file, 600, 520, zvtest::Pattern(600, 520));
    held.push_back(TTexture::Get(("user:" + file).c_str()));
    ASSERT_TRUE(held.back());
  }
  for (boost::shared_ptr<TTexture>& big : held) LetGo(big);
  EXPECT_EQ(TSpareStorages::KeptBytes(), TSpareStorages::kBudgetBytes / kStorage * kStorage);
  EXPECT_EQ(LiveGlTextures(), none + int(TSpareStorages::kBudgetBytes / kStorage));
  TSpareStorages::DeleteAll();
  EXPECT_EQ(TSpareStorages::KeptBytes(), 0u);
  EXPECT_EQ(LiveGlTextures(), none);

  // A picture given back because memory is asked for leaves GL at once.
  boost::shared_ptr<TTexture> picture = TTexture::Get("user:big0.png");
  ASSERT_TRUE(picture);
  const unsigned name = GlName(picture);
  mAssets->ReleaseAssets();
  EXPECT_FALSE(glIsTexture(name));
  EXPECT_EQ(TSpareStorages::KeptBytes(), 0u);
}

TEST_F(SpareStorageTest, ANewContextStartsWithoutTheLastOnesStorages) {
  Save("p.png", 30, 30, zvtest::Pattern(30, 30));
  boost::shared_ptr<TTexture> picture = TTexture::Get("user:p.png");
  ASSERT_TRUE(picture);
  LetGo(picture);
  ASSERT_GT(TSpareStorages::KeptBytes(), 0u);
  QL51::TGlStateCache::ResetInstance();
  EXPECT_EQ(TSpareStorages::KeptBytes(), 0u);
  EXPECT_EQ(TSpareStorages::Take(32, 32), 0u);
}

}  // namespace spare_storage_test
