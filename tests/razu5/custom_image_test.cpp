// The framework's image window built by window scripts ("swtCustomImage"):
// the texture options its name takes, the opaque flag with and without a
// mask, and the texture held only while it is shown (pixels read back), not
// even decoded by an image made hidden.
#include <gtest/gtest.h>

#include <string>

#include "framework_widget_fixture.h"
#include "razu5/gui/swt_custom_image.h"
#include "zv/asset_manager.h"
#include "zv/texture.h"

namespace {

using QL51::TColor32;

const TColor32 kPhoto(40, 200, 90, 255);

class CustomImageTest : public zvtest::FrameworkWidgetFixture {
 public:
  void SetUp() override {
    images = {Solid("photo", 32, 16, kPhoto), Solid("mask", 32, 16, TColor32(255, 255, 255, 255)),
              Solid("late", 24, 12, kPhoto)};
    FrameworkWidgetFixture::SetUp();
  }
  swtCustomImage* Image(const char* name) { return Find<swtCustomImage>(name); }
  bool Opaque(const char* name) { return (Image(name)->GetFlags() & QL51::TWindow::kOpaque) != 0; }
};

TEST_F(CustomImageTest, OptionsMaskAndVisibility) {
  // Every picture decoded while the dialog is made stays registered.
  QL51::TAssetManager::GetInstance()->SetHoldUntilFrameEnd(true);
  OpenDialog(
      "swtCustomImage { name = 'plain', x = 10, y = 10, image = 'user:photo.png' },"
      "swtCustomImage { name = 'both', x = 10, y = 40, image = 'user:photo.png', alpha = true, mipmap = true },"
      "swtCustomImage { name = 'mipmap', x = 10, y = 70, image = 'user:photo.png', mipmap = true },"
      "swtCustomImage { name = 'masked', x = 10, y = 100, image = 'user:photo.png', mask = 'user:mask.png' },"
      "swtCustomImage { name = 'hidden', x = 100, y = 10, image = 'user:late.png', visible = false }");
  const std::pair<const char*, const char*> names[] = {{"plain", "user:photo.png"},
                                                       {"both", "user:photo.png?alpha,mipmap,"},
                                                       {"mipmap", "user:photo.png?mipmap,"}};
  for (const auto& n : names) EXPECT_EQ(std::string(Image(n.first)->getImageName().get_utf8()), n.second);

  // The picture has an alpha channel: alone it lets what lies under it show;
  // merged with a mask it keeps the flag the window had.
  ASSERT_TRUE(Image("plain")->GetTexture() && Image("plain")->GetTexture()->HasAlpha());
  EXPECT_FALSE(Opaque("plain"));
  EXPECT_TRUE(Opaque("masked"));
  EXPECT_TRUE(Image("masked")->GetTexture());

  EXPECT_FALSE(Image("hidden")->GetTexture()) << "a hidden image holds no texture";
  EXPECT_FALSE(QL51::TAssetManager::GetInstance()->GetAsset("user:late.png"))
      << "an image made hidden does not decode its picture";
  manager->DrawStack();
  EXPECT_EQ(Pixel(20, 15).value, kPhoto.value);
  EXPECT_NE(Pixel(110, 15).value, kPhoto.value);

  Image("hidden")->SetFlag(QL51::TWindow::kVisible, true);
  EXPECT_TRUE(Image("hidden")->GetTexture());
  QL51::TRect shown;
  Image("hidden")->GetWindowRect(shown);
  EXPECT_EQ(shown.Width(), 24) << "shown, it is sized to its picture";
  EXPECT_EQ(shown.Height(), 12);
  manager->DrawStack();
  EXPECT_EQ(Pixel(110, 15).value, kPhoto.value);
  Image("plain")->SetFlag(QL51::TWindow::kVisible, false);
  EXPECT_FALSE(Image("plain")->GetTexture()) << "hiding lets the texture go";
}

}  // namespace
