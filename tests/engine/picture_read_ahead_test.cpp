// Pictures decoded ahead on the helper thread: the texture that takes them is
// the texture its file makes, its failures are the file's own, what the
// loader refuses from its header is never decoded, and what waits to be
// taken stays within its budget and goes at a memory warning. (What the
// loader and the helper do to one picture at once:
// picture_read_ahead_threads_test.cpp.)
#include "support/debug_capture.h"
#include "texture_fixture.h"
#include "zv/picture_read_ahead.h"

using QL51::TPictureReadAhead;
using QL51::TSurfaceTexture;
using QL51::TTexture;

namespace {

class PictureReadAheadTest : public zvtest::TextureTest {
 protected:
  int MaxTextureSize() const override { return 2048; }
  void TearDown() override {
    TPictureReadAhead::WaitForHelper();
    TPictureReadAhead::DropAll();
    zvtest::TextureTest::TearDown();
  }
  // The texture's pixels and alpha, as the file makes it without reading
  // ahead; the registered texture is let go again.
  std::pair<std::vector<uint32_t>, bool> MadeFromTheFile(const std::string& name) {
    boost::shared_ptr<TTexture> texture = TSurfaceTexture::Get(name.c_str(), true);
    EXPECT_TRUE(texture) << name;
    if (!texture) return {};
    auto made = std::make_pair(Pixels(*texture), texture->HasAlpha());
    texture.reset();
    mAssets->ReleaseKept();
    mAssets->RemoveAsset(name.c_str());
    return made;
  }
};

TEST_F(PictureReadAheadTest, ATextureTakenFromThePicturesReadAheadIsTheOneItsFileMakes) {
  // A picture with alpha, an opaque one, and one wider than a band of rows.
  Save("alpha.png", 16, 8, zvtest::Pattern(16, 8));
  Save("opaque.png", 9, 5, zvtest::Pattern(9, 5, false));
  Save("wide.png", 400, 300, zvtest::Pattern(400, 300));
  for (const char* name : {"user:alpha.png", "user:opaque.png", "user:wide.png"}) {
    const auto expected = MadeFromTheFile(name);
    for (int time = 0; time < 2; ++time) {
      ASSERT_TRUE(TPictureReadAhead::Start(name)) << name;
      // Asked for twice, read once.
      EXPECT_TRUE(TPictureReadAhead::Start(name)) << name;
      TPictureReadAhead::WaitForHelper();
      ASSERT_GT(TPictureReadAhead::HeldBytes(), 0u) << name;
      boost::shared_ptr<TTexture> texture = TTexture::Get(name);
      ASSERT_TRUE(texture) << name;
      EXPECT_EQ(TPictureReadAhead::HeldBytes(), 0u) << name << ": taken";
      EXPECT_EQ(Pixels(*texture), expected.first) << name << ", time " << time;
      EXPECT_EQ(texture->HasAlpha(), expected.second) << name;
      // Made already: not read again while it is.
      EXPECT_FALSE(TPictureReadAhead::Start(name)) << name;
      EXPECT_EQ(TPictureReadAhead::HeldBytes(), 0u) << name;
      texture.reset();
      mAssets->ReleaseKept();
      mAssets->RemoveAsset(name);
    }
  }
}

TEST_F(PictureReadAheadTest, OnlyPlainPngFilesAreReadAhead) {
  Save("p.png", 4, 4, zvtest::Pattern(4, 4));
  Save("m.png", 4, 4, zvtest::Pattern(4, 4));
  Save("j.jpg", 4, 4, zvtest::Pattern(4, 4, false));
  for (const char* name : {"user:p.png?mask=user:m.png", "user:j.jpg", "user:j", "user:missing.png", "", "::/etc/passwd"}) {
    EXPECT_FALSE(TPictureReadAhead::Start(name)) << name;
  }
  TPictureReadAhead::WaitForHelper();
  EXPECT_EQ(TPictureReadAhead::HeldBytes(), 0u);
  // A name without its extension is read ahead as the file it resolves to.
  EXPECT_TRUE(TPictureReadAhead::Start("user:p"));
  TPictureReadAhead::WaitForHelper();
  EXPECT_EQ(TPictureReadAhead::HeldBytes(), 4u * 4 * 4);
  EXPECT_TRUE(TTexture::Get("user:p"));
  EXPECT_EQ(TPictureReadAhead::HeldBytes(), 0u);
}

TEST_F(PictureReadAheadTest, ADamagedFileFailsWithItsOneLineAsWithoutReadingAhead) {
  Save("whole.png", 64, 64, zvtest::Pattern(64, 64));
  const std::string png = zvtest::ReadFile(UserPath("whole.png"));
  Put("cut.png", png.substr(0, png.size() / 2));
  Put("notpng.png", "not a picture at all");
  for (const char* name : {"user:cut.png", "user:notpng.png"}) {
    for (const bool ahead : {false, true}) {
      zvtest::DebugCapture capture;
      if (ahead) {
        EXPECT_TRUE(TPictureReadAhead::Start(name)) << name;
        TPictureReadAhead::WaitForHelper();
      }
      EXPECT_FALSE(TSurfaceTexture::Get(name, true)) << name << (ahead ? ", read ahead" : "");
      EXPECT_EQ(capture.Count("cannot load PNG image"), 1u) << name << (ahead ? ", read ahead\n" : "\n")
                                                             << capture.Text();
      EXPECT_EQ(TPictureReadAhead::HeldBytes(), 0u);
      mAssets->RemoveAsset(name);
    }
  }
}

TEST_F(PictureReadAheadTest, WhatWaitsStaysWithinItsBudgetAndGoesAtAMemoryWarning) {
  // Three pictures of 16 MiB: the helper decodes two, its budget, and the
  // third once one of them is taken.
  const int side = 2048;
  const size_t picture = size_t(side) * side * 4;
  const std::vector<uint32_t> image = zvtest::Pattern(side, side, false);
  for (const char* file : {"a.png", "b.png", "c.png", "d.png"}) Save(file, side, side, image);
  for (const char* name : {"user:a.png", "user:b.png", "user:c.png"}) ASSERT_TRUE(TPictureReadAhead::Start(name));
  TPictureReadAhead::WaitForHelper();
  EXPECT_EQ(TPictureReadAhead::HeldBytes(), 2 * picture);
  boost::shared_ptr<TTexture> a = TTexture::Get("user:a.png");
  ASSERT_TRUE(a);
  EXPECT_EQ(Pixels(*a), image);
  TPictureReadAhead::WaitForHelper();
  EXPECT_EQ(TPictureReadAhead::HeldBytes(), 2 * picture) << "the third decoded once the first was taken";
  // A picture asked for while the budget is full drops the oldest nobody
  // took (the second), which its file still makes.
  ASSERT_TRUE(TPictureReadAhead::Start("user:d.png"));
  TPictureReadAhead::WaitForHelper();
  EXPECT_EQ(TPictureReadAhead::HeldBytes(), 2 * picture);
  boost::shared_ptr<TTexture> b = TTexture::Get("user:b.png");
  ASSERT_TRUE(b);
  EXPECT_EQ(Pixels(*b), image);
  EXPECT_EQ(TPictureReadAhead::HeldBytes(), 2 * picture) << "the second was read ahead still";
  // A memory warning's drop leaves the rest to their files.
  TPictureReadAhead::DropAll();
  EXPECT_EQ(TPictureReadAhead::HeldBytes(), 0u);
  boost::shared_ptr<TTexture> c = TTexture::Get("user:c.png");
  ASSERT_TRUE(c);
  EXPECT_EQ(Pixels(*c), image);
}

// What the loader refuses from a picture's header is left to it undecoded:
// the loader refuses it with its one line, as without reading ahead. A
// picture whose decoded pixels alone pass the budget is left to the loader
// too, which reads it a band at a time; a slow texture takes a picture
// larger than the device's.
TEST_F(PictureReadAheadTest, WhatTheLoaderRefusesOrTheBudgetCannotHoldIsNeverDecodedAhead) {
  // Wider than the device's 2048, and just over 32 MiB decoded.
  Save("wide.png", 2050, 4, zvtest::Pattern(2050, 4));
  Save("huge.png", 2897, 2897, std::vector<uint32_t>(size_t(2897) * 2897, 0xFF336699u));
  struct Case {
    const char* name;
    bool loads;
    const char* line;
  };
  const Case cases[] = {
      {"user:wide.png", false, "larger than the device's 2048"},
      {"user:huge.png", false, "larger than the device's 2048"},
      {"user:huge.png?slow", true, nullptr},
  };
  for (const Case& c : cases) {
    for (int time = 0; time < 2; ++time) {
      SCOPED_TRACE(std::string(c.name) + ", time " + std::to_string(time));
      zvtest::DebugCapture capture;
      EXPECT_TRUE(TPictureReadAhead::Start(c.name));
      TPictureReadAhead::WaitForHelper();
      EXPECT_EQ(TPictureReadAhead::HeldBytes(), 0u) << "not decoded";
      boost::shared_ptr<TTexture> texture = TSurfaceTexture::Get(c.name, true);
      EXPECT_EQ(bool(texture), c.loads);
      if (c.line) {
        EXPECT_EQ(capture.Count(c.line), 1u) << capture.Text();
      }
      if (texture) {
        EXPECT_EQ(texture->GetWidth(), 2897u);
        EXPECT_EQ(Pixels(*texture)[size_t(2897) * 2897 - 1], 0xFF336699u);
      }
      texture.reset();
      mAssets->ReleaseKept();
      mAssets->RemoveAsset(c.name);
    }
  }
}

// The budget holds with the picture being decoded: a picture that does not
// fit beside one waiting is decoded once that one is taken.
TEST_F(PictureReadAheadTest, ThePictureBeingDecodedCountsInTheBudget) {
  // 20 MiB each: two do not fit.
  const int width = 2560, height = 2048;
  const size_t picture = size_t(width) * height * 4;
  const std::vector<uint32_t> image(size_t(width) * height, 0xFF2080C0u);
  Save("first.png", width, height, image);
  Save("second.png", width, height, image);
  for (const char* name : {"user:first.png?slow", "user:second.png?slow"}) ASSERT_TRUE(TPictureReadAhead::Start(name));
  TPictureReadAhead::WaitForHelper();
  EXPECT_EQ(TPictureReadAhead::HeldBytes(), picture) << "the second waits for room";
  boost::shared_ptr<TTexture> first = TTexture::Get("user:first.png?slow");
  ASSERT_TRUE(first);
  TPictureReadAhead::WaitForHelper();
  EXPECT_EQ(TPictureReadAhead::HeldBytes(), picture) << "the second decoded once the first was taken";
  boost::shared_ptr<TTexture> second = TTexture::Get("user:second.png?slow");
  ASSERT_TRUE(second);
  EXPECT_EQ(Pixels(*second), image);
  EXPECT_EQ(TPictureReadAhead::HeldBytes(), 0u);
}

}  // namespace
