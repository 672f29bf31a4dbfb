// What the texture tests share: the engine's services in a scratch user
// folder, a GL context, the renderer sized to a small screen, images saved
// into the user folder, and pixels read back from the screen or a texture.
#pragma once

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hostkit/gl_context.h"
#include "hostkit/screen.h"
#include "hostkit/settings.h"
#include "hostkit/view.h"
#include "iphone/gl_view.h"
#include "iphone/render/gl_state_cache.h"
#include "support/test_paths.h"
#include "zv/asset_manager.h"
#include "zv/file.h"
#include "support/file_bytes.h"
#include "zv/image_codecs.h"
#include "zv/renderer.h"
#include "zv/surface_texture.h"
#include "zv/texture.h"

namespace zvtest {

class TextureTest : public testing::Test {
 protected:
  static const int kScreen = 128;

  void SetUp() override {
    // No platform object: the renderer then sizes the screen from its own
    // options. Files are found under "user:", textures registered with an
    // asset manager of the test's own.
    hostkit::Settings::Current() = hostkit::Settings();
    hostkit::Settings::Current().home = mDir.path();
    hostkit::Settings::Current().bundlePath = mDir.path();
    hostkit::Settings::Current().maxTextureSize = MaxTextureSize();
    QL51::TFile::ShutDownFileSystem();
    QL51::TFile::SetUserDataDirs(mDir.path().c_str(), "", "");
    mAssets.reset(new QL51::TAssetManager());
    QL51::TTexture::ForgetMaxTextureSize();
    if (OnTheGameView()) {
      mView = TGLView::Create(hostkit::MakeRect(0, 0, kScreen, kScreen));
      ASSERT_TRUE(mView);
      mView->AwakeFromNib();
    } else {
      mContext = hostkit::GLContext::Create(1);
      ASSERT_TRUE(mContext);
      ASSERT_TRUE(hostkit::GLContext::SetCurrent(mContext.get()));
    }
    hostkit::View view(hostkit::MakeRect(0, 0, kScreen, kScreen));
    int w = 0, h = 0;
    ASSERT_TRUE(Context()->RenderbufferStorageFromDrawable(view, &w, &h));
    QL51::TGlStateCache::ResetInstance();
    QL51::TRenderer* renderer = QL51::TRenderer::GetInstance();
    renderer->SetOption("initcache", "1");
    renderer->SetOption("width", std::to_string(kScreen).c_str());
    renderer->SetOption("height", std::to_string(kScreen).c_str());
    renderer->PushClippingRectangle(QL51::TURect(0, 0, kScreen, kScreen));
  }

  void TearDown() override {
    mAssets.reset();
    QL51::TFile::ShutDownFileSystem();
    QL51::TRenderer::ShutDown();
    QL51::TGlStateCache::ResetInstance();
    hostkit::GLContext::SetCurrent(nullptr);
    mContext.reset();
    mView.reset();
    hostkit::Screen::Main().Close();
    hostkit::Settings::Current() = hostkit::Settings();
    QL51::TTexture::ForgetMaxTextureSize();
  }

  virtual int MaxTextureSize() const { return 1024; }
  // Whether the context is the game's GL view's, which the engine makes
  // current itself between frames, rather than one the test keeps current.
  virtual bool OnTheGameView() const { return false; }
  hostkit::GLContext* Context() const { return mView ? mView->GetContext() : mContext.get(); }

  // Saves BGRA words as "user:<name>" (PNG or JPEG by the extension).
  std::string Save(const std::string& name, int width, int height, const std::vector<uint32_t>& pixels) {
    const std::string virtualName = "user:" + name;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(pixels.data());
    const bool ok = name.find(".jpg") != std::string::npos
                        ? QL51::EzJpegSaveImage(virtualName.c_str(), 1.0f, width, height, width * 4, bytes)
                        : QL51::EzPngSaveImage(virtualName.c_str(), 1.0f, width, height, width * 4, bytes);
    EXPECT_TRUE(ok) << name;
    return virtualName;
  }
  std::string Put(const std::string& name, const std::string& bytes) {
    WriteFile(mDir.file(name), bytes);
    return "user:" + name;
  }
  std::string UserPath(const std::string& name) const { return mDir.file(name); }

  // The screen cleared to opaque black, then the draw inside a frame's 2D
  // block; the screen's pixels afterwards, rows from the top.
  template <class Draw>
  std::vector<uint32_t> DrawAndRead(Draw draw) {
    QL51::TRenderer* renderer = QL51::TRenderer::GetInstance();
    ClearScreen();
    EXPECT_TRUE(renderer->BeginDraw());
    EXPECT_TRUE(renderer->Begin2d());
    draw();
    renderer->End2d();
    renderer->EndDraw(false);
    return ReadScreen();
  }

  // The display in opaque black, outside any frame. GL's state is left as
  // the state cache knows it.
  static void ClearScreen() {
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (scissor) glEnable(GL_SCISSOR_TEST);
  }

  static std::vector<uint32_t> ReadScreen() {
    std::vector<uint8_t> rgba(size_t(kScreen) * kScreen * 4);
    glReadPixels(0, 0, kScreen, kScreen, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint32_t> out(size_t(kScreen) * kScreen);
    for (int y = 0; y < kScreen; ++y) {
      for (int x = 0; x < kScreen; ++x) {
        const uint8_t* p = &rgba[(size_t(kScreen - 1 - y) * kScreen + x) * 4];
        out[size_t(y) * kScreen + x] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
      }
    }
    return out;
  }
  static uint32_t At(const std::vector<uint32_t>& screen, int x, int y) { return screen[size_t(y) * kScreen + x]; }

  // The texture's pixels through a read-only lock (the image's part).
  static std::vector<uint32_t> Pixels(QL51::TTexture& texture) {
    QL51::TColor32* pixels = nullptr;
    unsigned pitch = 0;
    std::vector<uint32_t> out;
    if (!texture.Lock(&pixels, &pitch, QL51::TTexture::kLockReadOnly)) return out;
    for (unsigned y = 0; y < texture.GetHeight(); ++y) {
      for (unsigned x = 0; x < texture.GetWidth(); ++x) out.push_back(pixels[size_t(y) * pitch + x].value);
    }
    texture.Unlock();
    return out;
  }

  // Texture names GL knows, among the first few thousand.
  static int LiveGlTextures() {
    int live = 0;
    for (GLuint name = 1; name < 4096; ++name) live += glIsTexture(name) ? 1 : 0;
    return live;
  }

  TempDir mDir;
  std::unique_ptr<QL51::TAssetManager> mAssets;
  std::unique_ptr<hostkit::GLContext> mContext;
  std::unique_ptr<TGLView> mView;
};

// A width x height image of distinct opaque colours, with its top-left
// quarter transparent.
inline std::vector<uint32_t> Pattern(int width, int height, bool transparentCorner = true) {
  std::vector<uint32_t> out;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool clear = transparentCorner && x < width / 2 && y < height / 2;
      out.push_back(clear ? 0u : 0xFF000000u | uint32_t(x * 255 / width) << 16 | uint32_t(y * 255 / height) << 8 |
                                    uint32_t((x + y) & 1 ? 0xC0 : 0x40));
    }
  }
  return out;
}

}  // namespace zvtest
