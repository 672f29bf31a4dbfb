// Textures given back between frames, on the game view's context: the
// engine makes no context current outside a frame, so a texture released
// by a memory warning, or let go by its last holder then, must make one
// current to give its GL texture back. Otherwise GL keeps the texture's
// memory while the storage forgets its name, and each reload adds another.
#include <GLES/gl.h>

#include "iphone/texture/gles_texture_data.h"
#include "iphone/texture/spare_storages.h"
#include "texture/texture_writers.h"
#include "texture_fixture.h"
#include "zv/asset_manager.h"
#include "zv/iphone_display.h"

using QL51::TSurfaceTexture;
using QL51::TTexture;

// The whole file in a namespace of its own: the test programs compile in
// unity batches, where a test class may not derive from a fixture with
// internal linkage.
namespace texture_between_frames_test {

class TextureBetweenFramesTest : public zvtest::TextureTest {
 protected:
  bool OnTheGameView() const override { return true; }

  void SetUp() override {
    TextureTest::SetUp();
    // Frames make the context current themselves, as the game's do.
    hostkit::GLContext::SetCurrent(nullptr);
  }
  void TearDown() override {
    hostkit::GLContext::SetCurrent(Context());
    TextureTest::TearDown();
  }

  // The work of a frame or an event, with the context current for it as
  // the game has it then.
  template <class Work>
  static auto InFrame(Work work) {
    TIPhoneDisplay::MakeGLContextCurrent();
    auto result = work();
    TIPhoneDisplay::ReleaseCurrentGLContext();
    return result;
  }
  static int LiveTextures() {
    return InFrame([] { return LiveGlTextures(); });
  }
  static bool IsGlTexture(unsigned name) {
    return InFrame([&] { return glIsTexture(name) == GL_TRUE; });
  }
  static QL51::TGLESTextureData* Storage(const boost::shared_ptr<TTexture>& texture) {
    return static_cast<QL51::TGLESTextureData*>(TSurfaceTexture::FromTexture(texture)->GetTextureData());
  }
};

TEST_F(TextureBetweenFramesTest, ReleasedAndReloadedTexturesLeaveNoSecondGlTextureBehind) {
  zvtools::TImage image;
  image.width = image.height = 8;
  image.pixels.assign(64, 0xFF2060A0u);
  const std::string png = Save("picture.png", 8, 8, image.pixels);
  const std::string pvr = Put("picture.pvr", zvtools::WritePvr(image, zvtools::TPvrOptions()));
  for (const std::string& name : {png, pvr}) {
    SCOPED_TRACE(name);
    const int none = LiveTextures();
    boost::shared_ptr<TTexture> texture = InFrame([&] { return TTexture::Get(name.c_str()); });
    ASSERT_TRUE(texture);
    auto pixels = [&] { return Pixels(*texture); };
    EXPECT_EQ(InFrame(pixels), image.pixels);
    EXPECT_EQ(LiveTextures(), none + 1);

    // A memory warning between frames: the GL texture leaves GL.
    const unsigned released = Storage(texture)->GetGlName();
    QL51::TAssetManager::GetInstance()->ReleaseAssets();
    EXPECT_EQ(hostkit::GLContext::Current(), nullptr) << "the context is left as it was";
    EXPECT_EQ(Storage(texture)->GetGlName(), 0u);
    EXPECT_FALSE(IsGlTexture(released));
    EXPECT_EQ(LiveTextures(), none);

    // The next use reloads it into one GL texture, and restoring reloads
    // it in place.
    EXPECT_EQ(InFrame(pixels), image.pixels);
    EXPECT_EQ(LiveTextures(), none + 1);
    InFrame([] {
      QL51::TAssetManager::GetInstance()->RestoreAssets();
      return true;
    });
    EXPECT_EQ(LiveTextures(), none + 1);
    EXPECT_EQ(InFrame(pixels), image.pixels);

    // Its last holder lets it go between frames: a PNG's storage is kept
    // for the next picture of its size until a memory warning gives the
    // kept storages back, between frames too.
    boost::weak_ptr<TTexture> seen = texture;
    texture.reset();
    mAssets->ReleaseKept();
    mAssets->EndFrame();
    ASSERT_TRUE(seen.expired());
    EXPECT_EQ(LiveTextures(), name == png ? none + 1 : none);
    QL51::TSpareStorages::DeleteAll();
    EXPECT_EQ(hostkit::GLContext::Current(), nullptr) << "the context is left as it was";
    EXPECT_EQ(LiveTextures(), none);
  }
}

}  // namespace texture_between_frames_test
