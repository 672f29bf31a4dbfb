// Surface textures on the GL of the headless screen: names resolved to
// files, PNG and JPEG images with masks and options drawn and read back,
// storage larger than the image, locks, fills, slow textures and copies,
// saving, reloading after a memory warning, the device's size limit, and
// damaged files refused without a crash or a leaked GL name.
#include <png.h>

#include <algorithm>
#include <map>

#include "iphone/texture/gles_texture_data.h"
#include "support/debug_capture.h"
#include "texture/texture_writers.h"
#include "texture_fixture.h"
#include "zv/asset_manager.h"
#include "zv/handheld_platform.h"
#include "zv/platform.h"
#include "zv/screen.h"
#include "zv/window_manager.h"

using QL51::TColor32;
using QL51::TSurfaceTexture;
using QL51::TTexture;

namespace {

class SurfaceTextureTest : public zvtest::TextureTest {
 protected:
  // An RGB PNG: the file carries no alpha.
  std::string SaveOpaquePng(const std::string& name, int width, int height) {
    std::vector<uint8_t> rgb(size_t(width) * height * 3, 0x80);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(width);
    png.height = png_uint_32(height);
    png.format = PNG_FORMAT_RGB;
    EXPECT_TRUE(png_image_write_to_file(&png, UserPath(name).c_str(), 0, rgb.data(), 0, nullptr));
    return "user:" + name;
  }
  boost::shared_ptr<TTexture> Load(const std::string& name) {
    return TSurfaceTexture::Get(name.c_str(), true);
  }
};

TEST_F(SurfaceTextureTest, NamesResolveToTextureFilesInExtensionOrder) {
  for (const char* file : {"a.pvr", "a.png", "b.txt", "c.jp2"}) Put(file, "x");
  const struct {
    const char* name;
    const char* file;
  } cases[] = {
      {"user:a", "user:a.pvr"},        {"user:a?slow", "user:a.pvr?slow"}, {"user:a.png", "user:a.png"},
      {"user:a.png?noalpha", "user:a.png?noalpha"}, {"user:b.txt", ""}, {"user:b", ""},
      {"user:c", "user:c.jp2"},        {"user:missing", ""},
      // Names from data files stay inside the data and bundle folders.
      {"user:../outside", ""},         {"::/etc/passwd", ""},
  };
  for (const auto& c : cases) EXPECT_STREQ(TSurfaceTexture::Find(c.name).get_utf8(), c.file) << c.name;
  EXPECT_FALSE(TTexture::Get("::/etc/passwd"));
  // A missing file registers nothing; once it exists the look-up loads it.
  const size_t registered = mAssets->GetRegistrySize();
  EXPECT_FALSE(TTexture::Get("user:later"));
  EXPECT_EQ(mAssets->GetRegistrySize(), registered);
  Save("later.png", 4, 4, zvtest::Pattern(4, 4));
  EXPECT_TRUE(TTexture::Get("user:later"));
}

TEST_F(SurfaceTextureTest, PngWithAlphaDrawsAndLocksExactly) {
  const std::vector<uint32_t> image = zvtest::Pattern(8, 8);
  boost::shared_ptr<TTexture> texture = TTexture::Get(Save("p.png", 8, 8, image).c_str());
  ASSERT_TRUE(texture);
  EXPECT_TRUE(texture->HasAlpha());
  EXPECT_EQ(Pixels(*texture), image);
  const std::vector<uint32_t> screen = DrawAndRead([&] { texture->DrawSprite(20, 12, 1, 1, 0, 0); });
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const uint32_t expected = image[y * 8 + x] ? image[y * 8 + x] : 0xFF000000u;
      EXPECT_EQ(At(screen, 16 + x, 8 + y), expected) << x << "," << y;
    }
  }
  EXPECT_EQ(At(screen, 15, 8), 0xFF000000u);
  // Registered under its name: the same object comes back.
  EXPECT_EQ(TTexture::Get("user:p.png"), texture);
}

TEST_F(SurfaceTextureTest, NameOptions) {
  Save("p.png", 8, 8, zvtest::Pattern(8, 8));
  SaveOpaquePng("o.png", 8, 8);
  struct Case {
    const char* name;
    bool alpha;
    bool slow;
  } cases[] = {
      {"user:p.png", true, false},          {"user:p.png?noalpha", false, false}, {"user:o.png", false, false},
      {"user:o.png?alpha", true, false},    {"user:p.png?slow", true, true},      {"user:p.png?simple", true, true},
      {"user:o.png?alpha,noalpha", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boost::shared_ptr<TTexture> texture = Load(c.name);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->HasAlpha(), c.alpha);
    EXPECT_EQ(texture->IsSlow(), c.slow);
  }
  // Without alpha a write-back makes every pixel opaque.
  boost::shared_ptr<TTexture> opaque = Load("user:p.png?noalpha");
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  ASSERT_TRUE(opaque->Lock(&pixels, &pitch, TTexture::kLockReadWrite));
  opaque->Unlock();
  for (uint32_t p : Pixels(*opaque)) ASSERT_EQ(p >> 24, 0xFFu);
  // A slow texture is never drawn as a sprite.
  boost::shared_ptr<TTexture> slow = Load("user:p.png?slow");
  const std::vector<uint32_t> screen = DrawAndRead([&] { slow->DrawSprite(20, 12, 1, 1, 0, 0); });
  EXPECT_EQ(At(screen, 20, 12), 0xFF000000u);
}

TEST_F(SurfaceTextureTest, NoqueueTexturesAreUnregisteredAndLoadOnFirstUse) {
  Save("p.png", 8, 4, zvtest::Pattern(8, 4));
  boost::shared_ptr<TTexture> texture = TTexture::Get("user:p.png?noqueue");
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->GetLoadState(), QL51::TAsset::kNotLoaded);
  EXPECT_FALSE(TTexture::InternalGet("user:p.png?noqueue"));
  EXPECT_NE(TTexture::Get("user:p.png"), texture);
  EXPECT_EQ(texture->GetWidth(), 8u);
  EXPECT_EQ(texture->GetLoadState(), QL51::TAsset::kLoaded);
}

TEST_F(SurfaceTextureTest, JpegTakesItsAlphaFromAMask) {
  std::vector<uint32_t> mask(16 * 8);
  for (size_t i = 0; i < mask.size(); ++i) mask[i] = 0xFF000000u | uint32_t(i * 2) << 16;
  Save("photo.jpg", 16, 8, zvtest::Pattern(16, 8, false));
  Save("photo.mask.png", 16, 8, mask);
  Save("other.jpg", 16, 8, zvtest::Pattern(16, 8, false));
  Save("m.png", 16, 8, mask);
  for (const char* name : {"user:photo.jpg", "user:other.jpg?mask=user:m.png,slow", "user:photo.jpg?noalpha"}) {
    SCOPED_TRACE(name);
    boost::shared_ptr<TTexture> texture = Load(name);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->HasAlpha(), std::string(name).find("noalpha") == std::string::npos);
    const std::vector<uint32_t> pixels = Pixels(*texture);
    ASSERT_EQ(pixels.size(), mask.size());
    if (!texture->HasAlpha()) continue;
    for (size_t i = 0; i < pixels.size(); ++i) ASSERT_EQ(pixels[i] >> 24, (mask[i] >> 16) & 0xFF) << i;
  }
  EXPECT_TRUE(Load("user:other.jpg?mask=user:m.png,slow")->IsSlow());
  // GetMerged registers image?mask=mask.
  boost::shared_ptr<TTexture> merged = TTexture::GetMerged("user:other.jpg", "user:m.png");
  ASSERT_TRUE(merged);
  EXPECT_EQ(TTexture::InternalGet("user:other.jpg?mask=user:m.png"), merged);
  EXPECT_EQ(Pixels(*merged).at(5) >> 24, 10u);
}

TEST_F(SurfaceTextureTest, MaskOfAnotherSizeMergesTheOverlapWithAMessage) {
  Save("photo.jpg", 16, 8, zvtest::Pattern(16, 8, false));
  Save("small.png", 4, 4, std::vector<uint32_t>(16, 0xFF800000u));
  zvtest::DebugCapture capture;
  boost::shared_ptr<TTexture> texture = Load("user:photo.jpg?mask=user:small.png");
  ASSERT_TRUE(texture);
  EXPECT_TRUE(capture.Contains("Attempting to merge two textures that don't have identical dimensions!"));
  const std::vector<uint32_t> pixels = Pixels(*texture);
  EXPECT_EQ(pixels[0] >> 24, 0x80u);
  EXPECT_EQ(pixels[3 * 16 + 3] >> 24, 0x80u);
  EXPECT_EQ(pixels[5] >> 24, 0xFFu);  // JPEG alpha outside the mask
}

TEST_F(SurfaceTextureTest, ImageSmallerThanItsStorageDrawsThroughItsWindow) {
  const std::vector<uint32_t> image = zvtest::Pattern(100, 60, false);
  boost::shared_ptr<TTexture> texture = Load(Save("w.png", 100, 60, image));
  ASSERT_TRUE(texture);
  boost::shared_ptr<TSurfaceTexture> surface = TSurfaceTexture::FromTexture(texture);
  EXPECT_EQ(surface->GetInternalSize(), QL51::TPoint(128, 64));
  float uv[4];
  bool rotated = true;
  ASSERT_TRUE(texture->GetUV(uv, &rotated));
  EXPECT_FALSE(rotated);
  EXPECT_EQ(uv[2], 0.78125f);
  EXPECT_EQ(uv[3], 0.9375f);
  const std::vector<uint32_t> screen = DrawAndRead([&] { texture->DrawSprite(60, 40, 1, 1, 0, 0); });
  for (auto corner : {std::make_pair(0, 0), std::make_pair(99, 0), std::make_pair(0, 59), std::make_pair(99, 59),
                      std::make_pair(50, 30)}) {
    EXPECT_EQ(At(screen, 10 + corner.first, 10 + corner.second), image[corner.second * 100 + corner.first])
        << corner.first << "," << corner.second;
  }
  EXPECT_EQ(At(screen, 110, 10), 0xFF000000u);
}

TEST_F(SurfaceTextureTest, ListingOfTexturesInOrderOfUse) {
  Save("w.png", 100, 60, zvtest::Pattern(100, 60));
  Save("v.png", 8, 8, zvtest::Pattern(8, 8));
  boost::shared_ptr<TTexture> w = Load("user:w.png");
  boost::shared_ptr<TTexture> v = Load("user:v.png");
  const std::string wLine = "Texture user:w.png : Size(100x60) Surface(128x64) PixelFormat:8888 Mem:32kb";
  const std::string vLine = "Texture user:v.png : Size(8x8) Surface(8x8) PixelFormat:8888 Mem:0kb";
  // Listed from the least recently drawn, through the handheld platform.
  auto listing = [&](const std::vector<boost::shared_ptr<TTexture>>& drawn) {
    DrawAndRead([&] {
      for (const auto& t : drawn) t->DrawSprite(60, 40, 1, 1, 0, 0);
    });
    zvtest::DebugCapture capture;
    QL51::THandheldPlatform::GetInstance()->PrintLRUTextureCache();
    return capture.Lines();
  };
  std::vector<std::string> lines = listing({w, v});
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines.front(), "Texture Cache (least-recently-used first)");
  auto at = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) - lines.begin(); };
  EXPECT_LT(at(wLine), at(vLine)) << ::testing::PrintToString(lines);
  EXPECT_LT(at(vLine), long(lines.size()));
  EXPECT_EQ(lines[lines.size() - 2].rfind("Total texture memory: ", 0), 0u);
  EXPECT_EQ(lines.back(), std::string(45, '-'));
  lines = listing({w});
  EXPECT_LT(at(vLine), at(wLine)) << ::testing::PrintToString(lines);
  EXPECT_LT(at(wLine), long(lines.size()));
}

TEST_F(SurfaceTextureTest, LocksWriteBackAndRespectTheKind) {
  boost::shared_ptr<TTexture> texture = TTexture::Create(8, 8, false, TTexture::kNormal, "");
  ASSERT_TRUE(texture);
  EXPECT_EQ(Pixels(*texture), std::vector<uint32_t>(64, 0u));  // cleared to transparent black
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  ASSERT_TRUE(texture->Lock(&pixels, &pitch, TTexture::kLockWriteOnly));
  EXPECT_FALSE(texture->Lock(&pixels, &pitch, TTexture::kLockReadOnly));  // already locked
  for (unsigned i = 0; i < pitch * 8; ++i) pixels[i] = TColor32(0x00123456u + i);
  texture->Unlock();
  const std::vector<uint32_t> back = Pixels(*texture);
  for (unsigned y = 0; y < 8; ++y) {
    for (unsigned x = 0; x < 8; ++x) EXPECT_EQ(back[y * 8 + x], 0xFF123456u + y * pitch + x);  // opaque: alpha 255
  }
  // Render targets lock for reading only.
  boost::shared_ptr<TTexture> target = TTexture::Create(8, 8, true, TTexture::kRenderTarget, "");
  EXPECT_FALSE(target->Lock(&pixels, &pitch, TTexture::kLockReadWrite));
  EXPECT_TRUE(target->Lock(&pixels, &pitch, TTexture::kLockReadOnly));
  target->Unlock();
  EXPECT_FALSE(texture->Lock(nullptr, &pitch, TTexture::kLockReadWrite));
  // A translucent fill of an opaque texture is opaque.
  auto* storage = static_cast<QL51::TGLESTextureData*>(TSurfaceTexture::FromTexture(texture)->GetTextureData());
  storage->FillRect(0, 0, 4, 4, QL51::TColor(1, 0, 0, 0.5f));
  EXPECT_EQ(Pixels(*texture)[0], 0xFFFF0000u);
}

// A write-only lock hands over undefined texels where the picture lies (its
// writer clears what it draws on) but a clear margin beyond it, which
// filtering reads at the picture's edges: whatever the lock before left in
// its buffer.
TEST_F(SurfaceTextureTest, AWriteOnlyLockHandsOverAClearMarginBeyondThePicture) {
  boost::shared_ptr<TTexture> texture = TTexture::Create(5, 3, true, TTexture::kNormal, "");
  ASSERT_TRUE(texture);
  const QL51::TPoint storage = QL51::TSurfaceTexture::FromTexture(texture)->GetInternalSize();
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  for (const bool first : {true, false}) {
    ASSERT_TRUE(texture->Lock(&pixels, &pitch, TTexture::kLockWriteOnly));
    // The first time every texel of the storage is written, margin too.
    for (unsigned y = 0; y < unsigned(storage.y); ++y) {
      for (unsigned x = 0; x < (first ? pitch : 5u); ++x) {
        if (first || y < 3) pixels[size_t(y) * pitch + x] = TColor32(200, 10, 10, 255);
      }
    }
    texture->Unlock();
  }
  ASSERT_TRUE(texture->Lock(&pixels, &pitch, TTexture::kLockReadOnly));
  for (unsigned y = 0; y < unsigned(storage.y); ++y) {
    for (unsigned x = 0; x < pitch; ++x) {
      const uint32_t expected = x < 5 && y < 3 ? TColor32(200, 10, 10, 255).value : 0u;
      EXPECT_EQ(pixels[size_t(y) * pitch + x].value, expected) << x << "," << y;
    }
  }
  texture->Unlock();
}

TEST_F(SurfaceTextureTest, CopiesBetweenSlowAndGpuStorage) {
  const std::vector<uint32_t> image = zvtest::Pattern(32, 32, false);
  boost::shared_ptr<TTexture> slowSource = Load(Save("s.png", 32, 32, image) + "?slow");
  boost::shared_ptr<TTexture> gpuSource = Load("user:s.png");
  ASSERT_TRUE(slowSource && gpuSource);
  auto expectCopied = [&](TTexture& destination, int dx, int dy, int sx, int sy, int w, int h) {
    const std::vector<uint32_t> out = Pixels(destination);
    const int width = int(destination.GetWidth());
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        ASSERT_EQ(out[(dy + y) * width + dx + x], image[(sy + y) * 32 + sx + x]) << x << "," << y;
      }
    }
    EXPECT_EQ(out[(dy + h) * width + dx], 0u);  // below the copy: untouched
  };
  const QL51::TRect square(0, 0, 20, 20);
  for (bool slowDestination : {true, false}) {
    for (const boost::shared_ptr<TTexture>& source : {slowSource, gpuSource}) {
      SCOPED_TRACE(std::string(source->IsSlow() ? "slow" : "GPU") + " to " + (slowDestination ? "slow" : "GPU"));
      boost::shared_ptr<TTexture> destination =
          TTexture::Create(40, 40, true, slowDestination ? TTexture::kSlow : TTexture::kNormal, "");
      ASSERT_EQ(destination->IsSlow(), slowDestination);
      source->CopyPixels(10, 5, &square, destination);
      expectCopied(*destination, 10, 5, 0, 0, 20, 20);
      // A negative x moves the source's left edge instead.
      boost::shared_ptr<TTexture> second =
          TTexture::Create(40, 40, true, slowDestination ? TTexture::kSlow : TTexture::kNormal, "");
      const QL51::TRect wide(0, 0, 30, 10);
      source->CopyPixels(-10, 0, &wide, second);
      expectCopied(*second, 0, 0, 10, 0, 20, 10);
    }
  }
}

// A slow PVR texture whose picture (6 x 5) is smaller than its texture
// (8 x 8): copies into and out of it step from row to row by the texture's
// width, not the picture's.
TEST_F(SurfaceTextureTest, SlowCopiesStepRowsByTheStorageWidth) {
  zvtools::TImage image;
  image.width = image.height = 8;
  image.pixels = zvtest::Pattern(8, 8, false);
  zvtools::TPvrOptions options;
  options.imageWidth = 6;
  options.imageHeight = 5;
  boost::shared_ptr<TTexture> pvr = Load(Put("t.pvr", zvtools::WritePvr(image, options)) + "?slow");
  ASSERT_TRUE(pvr && pvr->IsSlow());
  ASSERT_EQ(pvr->GetWidth(), 6u);
  auto picture = [](const std::vector<uint32_t>& pixels, unsigned pitch) {
    std::vector<uint32_t> out;
    for (unsigned y = 0; y < 5; ++y)
      for (unsigned x = 0; x < 6; ++x) out.push_back(pixels[y * pitch + x]);
    return out;
  };

  boost::shared_ptr<TTexture> out = TTexture::Create(10, 10, true, TTexture::kSlow, "");
  pvr->CopyPixels(0, 0, nullptr, out);
  EXPECT_EQ(picture(Pixels(*out), 10), picture(image.pixels, 8));

  boost::shared_ptr<TTexture> in = TTexture::Create(6, 5, true, TTexture::kSlow, "");
  const std::vector<uint32_t> other = zvtest::Pattern(6, 5, false);
  std::vector<TColor32> words(other.begin(), other.end());
  TSurfaceTexture::FromTexture(in)->SetPixels(words.data());
  in->CopyPixels(0, 0, nullptr, pvr);
  EXPECT_EQ(Pixels(*pvr), other);
}

TEST(MemoryBlit, OutsideTheSourceWritesZeroAndTheMaskKeepsChannels) {
  std::vector<TColor32> source(32 * 8, TColor32(0x11223344u));
  std::vector<TColor32> destination(16 * 8, TColor32(0xAABBCCDDu));
  // Columns 32 to 39 of the rectangle lie outside the 32-wide source.
  const QL51::TPixelArray from{source.data(), 32, 8, 32}, into{destination.data(), 16, 8, 16};
  QL51::zvMemoryBlit(from, QL51::TRect(24, 0, 40, 8), into, QL51::TPoint(0, 0), false);
  EXPECT_EQ(destination[7].value, 0x11223344u);
  EXPECT_EQ(destination[8].value, 0u);
  EXPECT_EQ(destination[15].value, 0u);
  // With alpha writes off only the colour bytes change.
  std::fill(destination.begin(), destination.end(), TColor32(0xAABBCCDDu));
  QL51::zvMemoryBlit(from, QL51::TRect(0, 0, 4, 4), into, QL51::TPoint(2, 2), true, true, false);
  EXPECT_EQ(destination[2 * 16 + 2].value, 0xAA223344u);
  EXPECT_EQ(destination[0].value, 0xAABBCCDDu);
}

TEST_F(SurfaceTextureTest, CopyToTheDisplay) {
  const std::vector<uint32_t> image = zvtest::Pattern(16, 16, false);
  for (const char* name : {"user:d.png", "user:d.png?slow"}) {
    SCOPED_TRACE(name);
    Save("d.png", 16, 16, image);
    boost::shared_ptr<TTexture> texture = Load(name);
    ClearScreen();
    texture->CopyPixels(30, 20, nullptr, boost::shared_ptr<TTexture>());
    const std::vector<uint32_t> screen = ReadScreen();
    EXPECT_EQ(At(screen, 30, 20), image[0]);
    EXPECT_EQ(At(screen, 45, 35), image[255]);
    EXPECT_EQ(At(screen, 29, 20), 0xFF000000u);
    // The renderer's clipping rectangle holds for copies too.
    QL51::TRenderer::GetInstance()->PushClippingRectangle(QL51::TURect(35, 25, 128, 128));
    ClearScreen();
    texture->CopyPixels(30, 20, nullptr, boost::shared_ptr<TTexture>());
    QL51::TRenderer::GetInstance()->PopClippingRectangle();
    const std::vector<uint32_t> clipped = ReadScreen();
    EXPECT_EQ(At(clipped, 34, 30), 0xFF000000u);
    EXPECT_EQ(At(clipped, 40, 24), 0xFF000000u);
    EXPECT_EQ(At(clipped, 35, 25), image[5 * 16 + 5]);
    EXPECT_EQ(At(clipped, 45, 35), image[255]);
  }
}

TEST_F(SurfaceTextureTest, SavesPngAndJpeg) {
  const std::vector<uint32_t> image = zvtest::Pattern(20, 10);
  boost::shared_ptr<TTexture> texture = Load(Save("p.png", 20, 10, image));
  ASSERT_TRUE(texture->Save("user:copy.png", 1.0f));
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  ASSERT_TRUE(QL51::EzPngLoadImage("user:copy.png", &pixels, &width, &height, nullptr, nullptr));
  EXPECT_EQ(width, 20);
  EXPECT_EQ(height, 10);
  EXPECT_EQ(std::vector<uint32_t>(reinterpret_cast<uint32_t*>(pixels), reinterpret_cast<uint32_t*>(pixels) + 200),
            image);
  QL51::EzPngFreeImage(pixels);
  pixels = nullptr;
  ASSERT_TRUE(texture->Save("user:copy.jpg", 0.9f));
  ASSERT_TRUE(QL51::EzJpegLoadImage("user:copy.jpg", &pixels, &width, &height));
  EXPECT_EQ(width, 20);
  EXPECT_EQ(height, 10);
  QL51::EzJpegFreeImage(pixels);
  zvtest::DebugCapture capture;
  EXPECT_FALSE(texture->Save("user:copy.bmp", 1.0f));
  EXPECT_TRUE(capture.Contains("TSurfaceTexture::Save only supports .jpg and .png files"));
}

TEST_F(SurfaceTextureTest, MemoryWarningDropsGlMemoryAndTheNextUseReloads) {
  const std::vector<uint32_t> image = zvtest::Pattern(8, 8, false);
  boost::shared_ptr<TTexture> texture = Load(Save("r.png", 8, 8, image));
  boost::shared_ptr<TTexture> created = TTexture::Create(8, 8, true, TTexture::kNormal, "made");
  auto draw = [&] { texture->DrawSprite(20, 20, 1, 1, 0, 0); };
  const std::vector<uint32_t> before = DrawAndRead(draw);
  auto* storage = static_cast<QL51::TGLESTextureData*>(TSurfaceTexture::FromTexture(texture)->GetTextureData());
  QL51::TAssetManager::GetInstance()->ReleaseAssets();
  EXPECT_EQ(storage->GetGlName(), 0u);
  EXPECT_EQ(texture->GetLoadState(), QL51::TAsset::kNotLoaded);
  // Made by the program: nothing to reload from, so it keeps its pixels.
  EXPECT_NE(static_cast<QL51::TGLESTextureData*>(TSurfaceTexture::FromTexture(created)->GetTextureData())->GetGlName(),
            0u);
  EXPECT_EQ(DrawAndRead(draw), before);
  EXPECT_NE(storage->GetGlName(), 0u);
  // Restoring reloads the file into one GL texture, not a second one.
  const int live = LiveGlTextures();
  QL51::TAssetManager::GetInstance()->RestoreAssets();
  EXPECT_EQ(LiveGlTextures(), live);
  EXPECT_EQ(DrawAndRead(draw), before);
  EXPECT_EQ(At(before, 16, 16), image[0]);
}

// A picture one user lets go of and another takes up in the same frame is
// read once: the second user gets the first one's pixels although the file
// changed in between. Once the frame ends nobody holds it and the next use
// reads the file again; without holding (no frames run) it goes at once.
TEST_F(SurfaceTextureTest, APictureLetGoAndTakenUpWithinAFrameIsReadOnce) {
  const std::vector<uint32_t> first = zvtest::Pattern(8, 8, false);
  const std::vector<uint32_t> second(64, 0xFF102030u);
  for (const bool holding : {true, false}) {
    SCOPED_TRACE(holding ? "holding" : "not holding");
    const std::string name = Save("shared.png", 8, 8, first);
    mAssets->SetHoldUntilFrameEnd(holding);
    boost::weak_ptr<TTexture> seen;
    {
      boost::shared_ptr<TTexture> user = TTexture::Get(name.c_str());
      ASSERT_TRUE(user);
      seen = user;
    }
    Save("shared.png", 8, 8, second);
    boost::shared_ptr<TTexture> other = TTexture::Get(name.c_str());
    ASSERT_TRUE(other);
    EXPECT_EQ(other == seen.lock(), holding);
    EXPECT_EQ(Pixels(*other), holding ? first : second);
    other.reset();
    mAssets->EndFrame();
    EXPECT_TRUE(seen.expired()) << "held past the frame";
    EXPECT_EQ(mAssets->GetHeldCount(), 0u);
    EXPECT_EQ(Pixels(*TTexture::Get(name.c_str())), second);
    mAssets->SetHoldUntilFrameEnd(false);
  }
}

// Within the game's budget, pictures read from files outlive their users
// so that a screen opened again finds them; the least recently asked for
// goes first when a new one passes the budget, a picture the program made is
// never kept, and a memory warning lets every kept one go.
TEST_F(SurfaceTextureTest, PicturesKeptWithinTheBudgetUntilAMemoryWarning) {
  const std::vector<uint32_t> image = zvtest::Pattern(8, 8, false);
  std::map<std::string, boost::weak_ptr<TTexture>> seen;
  auto take = [&](const char* file) { seen[file] = TTexture::Get(Save(file, 8, 8, image).c_str()); };
  auto kept = [&](const char* file) { return !seen[file].expired(); };
  // Room for two 8 x 8 storages.
  mAssets->SetKeepBudget(2 * 8 * 8 * 4);
  take("a.png");
  take("b.png");
  take("a.png");  // a is now the more recent
  boost::weak_ptr<TTexture> made = TTexture::Create(8, 8, true, TTexture::kNormal, "made");
  mAssets->EndFrame();
  EXPECT_TRUE(kept("a.png"));
  EXPECT_TRUE(kept("b.png"));
  EXPECT_TRUE(made.expired()) << "a picture the program made is not kept";
  EXPECT_EQ(mAssets->GetKeptBytes(), 2u * 8 * 8 * 4);
  take("c.png");
  mAssets->EndFrame();
  EXPECT_TRUE(kept("a.png"));
  EXPECT_FALSE(kept("b.png")) << "the least recently asked for goes first";
  EXPECT_TRUE(kept("c.png"));
  mAssets->ReleaseKept();
  EXPECT_FALSE(kept("a.png"));
  EXPECT_FALSE(kept("c.png"));
  EXPECT_EQ(mAssets->GetKeptBytes(), 0u);
  mAssets->SetKeepBudget(0);
}

// A screen about to go pins the pictures its users hold: they stay kept
// after their users let go, outside the budget, while the screens between
// read theirs; what nobody held when pinning is kept as before. Unpinned,
// they count again and the least recently asked for go; a memory warning
// lets pinned ones go too.
TEST_F(SurfaceTextureTest, PinnedPicturesOutlastTheScreensBetweenUntilUnpinned) {
  const std::vector<uint32_t> image = zvtest::Pattern(8, 8, false);
  std::map<std::string, boost::weak_ptr<TTexture>> seen;
  auto take = [&](const char* file) {
    boost::shared_ptr<TTexture> texture = TTexture::Get(Save(file, 8, 8, image).c_str());
    seen[file] = texture;
    return texture;
  };
  auto kept = [&](const char* file) { return !seen[file].expired(); };
  // Room for two 8 x 8 storages.
  mAssets->SetKeepBudget(2 * 8 * 8 * 4);
  take("earlier.png");
  boost::shared_ptr<TTexture> floor = take("floor.png");
  boost::shared_ptr<TTexture> chair = take("chair.png");
  mAssets->EndFrame();
  mAssets->PinKeptInUse();
  EXPECT_EQ(mAssets->GetPinnedCount(), 2u);
  floor.reset();
  chair.reset();
  take("card.png");
  mAssets->EndFrame();
  take("map.png");
  mAssets->EndFrame();
  EXPECT_TRUE(kept("floor.png"));
  EXPECT_TRUE(kept("chair.png"));
  EXPECT_FALSE(kept("earlier.png")) << "a picture nobody held when pinning goes as before";
  EXPECT_TRUE(kept("card.png"));
  EXPECT_TRUE(kept("map.png"));
  // The next floor takes one of them up again before the pins go.
  floor = take("floor.png");
  mAssets->UnpinKept();
  EXPECT_EQ(mAssets->GetPinnedCount(), 0u);
  EXPECT_TRUE(kept("floor.png"));
  EXPECT_TRUE(kept("map.png"));
  EXPECT_FALSE(kept("chair.png")) << "unpinned, the least recently asked for go";
  EXPECT_FALSE(kept("card.png"));
  floor.reset();
  mAssets->EndFrame();
  chair = take("chair.png");
  mAssets->PinKeptInUse();
  chair.reset();
  mAssets->ReleaseKept();
  EXPECT_FALSE(kept("chair.png")) << "a memory warning lets a pinned picture go";
  EXPECT_EQ(mAssets->GetPinnedCount(), 0u);
  // Let go after the next whole frame: the frame under way and the next one
  // keep the pins, for a screen that takes its pictures up as it draws.
  chair = take("chair.png");
  mAssets->PinKeptInUse();
  chair.reset();
  mAssets->UnpinKeptAfterNextFrame();
  take("card.png");
  mAssets->EndFrame();
  take("map.png");
  EXPECT_EQ(mAssets->GetPinnedCount(), 1u);
  mAssets->EndFrame();
  EXPECT_EQ(mAssets->GetPinnedCount(), 0u);
  mAssets->SetKeepBudget(0);
}

// PVR files written by our own tool, looked up by name, drawn and read back.
TEST_F(SurfaceTextureTest, PvrTexturesDrawTheirTexels) {
  zvtools::TImage image;
  image.width = image.height = 16;
  // Every block holds both colours, so PVRTC gives them back exactly.
  for (unsigned i = 0; i < 256; ++i) image.pixels.push_back(((i + i / 16) % 2) ? 0xFFFF0000u : 0xFF0000FFu);
  zvtools::TPvrOptions options;
  const struct {
    const char* file;
    uint8_t format;
    bool zipped;
  } cases[] = {
      {"t8888.pvr", 0x12, false}, {"t4444.pvr", 0x10, false}, {"t5551.pvr", 0x11, false},
      {"t565.pvr", 0x13, false},  {"tc4.pvr", 0x19, false},   {"tc2.pvr", 0x18, false},
      {"zipped.pvz", 0x12, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    options.format = c.format;
    const std::string pvr = zvtools::WritePvr(image, options);
    Put(c.file, c.zipped ? zvtools::PackPvzZip(pvr, "zipped.pvr") : pvr);
    boost::shared_ptr<TTexture> texture = Load(std::string("user:") + c.file);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetWidth(), 16u);
    const std::vector<uint32_t> screen = DrawAndRead([&] { texture->DrawSprite(48, 48, 1, 1, 0, 0); });
    for (unsigned y = 0; y < 16; y += 5) {
      for (unsigned x = 0; x < 16; x += 3) {
        EXPECT_EQ(At(screen, 40 + int(x), 40 + int(y)), image.pixels[y * 16 + x]) << x << "," << y;
      }
    }
  }
  // The alpha file through the name's mask option.
  zvtools::TImage alpha = image;
  for (uint32_t& p : alpha.pixels) p = 0xFF000000u;
  options.format = 0x12;
  Put("colour.pvr", zvtools::WritePvr(image, options));
  Put("clear.pvr", zvtools::WritePvr(alpha, options));
  boost::shared_ptr<TTexture> masked = Load("user:colour.pvr?mask=user:clear.pvr");
  ASSERT_TRUE(masked);
  const std::vector<uint32_t> screen = DrawAndRead([&] { masked->DrawSprite(48, 48, 1, 1, 0, 0); });
  EXPECT_EQ(At(screen, 45, 45), 0xFF000000u);  // alpha 0 from the alpha file's red
}

// The screen window draws the window manager's cached screen image, a
// texture like any other, at the top-left.
TEST_F(SurfaceTextureTest, ScreenDrawsTheCachedScreenImage) {
  const std::vector<uint32_t> image = zvtest::Pattern(32, 16, false);
  QL51::TWindowManager windows;
  windows.SetCache(Load(Save("cache.png", 32, 16, image)));
  QL51::TScreen screen;
  screen.SetNoFill(true);
  QL51::TRenderer* renderer = QL51::TRenderer::GetInstance();
  ClearScreen();
  ASSERT_TRUE(renderer->BeginDraw());
  screen.Draw();
  renderer->EndDraw(false);
  const std::vector<uint32_t> pixels = ReadScreen();
  EXPECT_EQ(At(pixels, 0, 0), image[0]);
  EXPECT_EQ(At(pixels, 31, 15), image[32 * 16 - 1]);
  EXPECT_EQ(At(pixels, 32, 0), 0xFF000000u);
}

class SmallDeviceTest : public SurfaceTextureTest {
 protected:
  int MaxTextureSize() const override { return 64; }
};

TEST_F(SmallDeviceTest, ImagesOverTheMaximumNeedSlowOrAutoslow) {
  const std::string name = Save("wide.png", 128, 8, zvtest::Pattern(128, 8));
  {
    zvtest::DebugCapture capture;
    EXPECT_FALSE(Load(name));
    EXPECT_TRUE(capture.Contains("larger than the device")) << capture.Text();
  }
  boost::shared_ptr<TTexture> slow = Load(name + "?slow");
  ASSERT_TRUE(slow);
  EXPECT_TRUE(slow->IsSlow());
  EXPECT_EQ(TSurfaceTexture::FromTexture(slow)->GetInternalSize(), QL51::TPoint(128, 8));
  QL51::TPlatform::SetConfig("autoslow", "1");
  boost::shared_ptr<TTexture> automatic = Load(name + "?alpha");
  QL51::TPlatform::SetConfig("autoslow", "0");
  ASSERT_TRUE(automatic);
  EXPECT_TRUE(automatic->IsSlow());
  // Created textures over the maximum become slow.
  EXPECT_TRUE(TTexture::Create(100, 8, true, TTexture::kNormal, "")->IsSlow());
}

TEST_F(SurfaceTextureTest, DamagedFilesGiveNoTextureAndLeakNoGlName) {
  Save("good.png", 16, 16, zvtest::Pattern(16, 16));
  Save("good.jpg", 16, 16, zvtest::Pattern(16, 16));
  // Large enough to be filled in several bands, so that it fails after
  // some of its rows are in the storage.
  Save("tall.png", 300, 900, zvtest::Pattern(300, 900));
  const std::string goodPng = zvtest::ReadFile(UserPath("good.png"));
  const std::string tallPng = zvtest::ReadFile(UserPath("tall.png"));
  const std::string goodJpg = zvtest::ReadFile(UserPath("good.jpg"));
  zvtools::TImage tiny;
  tiny.width = tiny.height = 4;
  tiny.pixels.assign(16, 0xFF00FF00u);
  const std::string pvr = zvtools::WritePvr(tiny, zvtools::TPvrOptions());
  std::string lyingPvr = pvr;
  lyingPvr[20] = char(0x7F);
  const struct {
    const char* file;
    std::string bytes;
    const char* name;
  } cases[] = {
      {"cut.png", goodPng.substr(0, goodPng.size() / 2), "user:cut.png"},
      {"cutlate.png", tallPng.substr(0, tallPng.size() * 9 / 10), "user:cutlate.png"},
      {"cut.jpg", goodJpg.substr(0, goodJpg.size() / 2), "user:cut.jpg"},
      {"short.pvr", pvr.substr(0, 40), "user:short.pvr"},
      {"lying.pvr", lyingPvr, "user:lying.pvr"},
      {"cut.pvr", pvr.substr(0, pvr.size() - 8), "user:cut.pvr"},
      {"junk.pvz", "not a zip archive", "user:junk.pvz"},
      {"masked.jpg", goodJpg, "user:masked.jpg?mask=user:cut.png"},
  };
  const int liveBefore = LiveGlTextures();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Put(c.file, c.bytes);
    zvtest::DebugCapture capture;
    EXPECT_FALSE(Load(c.name));
    EXPECT_FALSE(capture.Lines().empty());
    boost::shared_ptr<TTexture> failed = TTexture::Get(c.name);
    ASSERT_TRUE(failed);  // registered, failed, answering with its empty storage
    EXPECT_EQ(failed->GetLoadState(), QL51::TAsset::kFailed);
    EXPECT_EQ(failed->GetWidth(), 0u);
    TColor32* pixels = nullptr;
    unsigned pitch = 0;
    EXPECT_FALSE(failed->Lock(&pixels, &pitch, TTexture::kLockReadOnly));
    DrawAndRead([&] { failed->DrawSprite(10, 10, 1, 1, 0, 0); });
  }
  EXPECT_EQ(LiveGlTextures(), liveBefore);
}

}  // namespace
