// The framework's widgets on the real window manager (see
// engine/widget_fixture.h) with the application object initialised as the
// game's start-up does, the engine's sound system on the null device, and a
// catalogue of images and sounds the test writes into the per-user folder.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/widget_fixture.h"
#include "razu5/application/swt_application.h"
#include "razu5/data/swt_asset_manager.h"
#include "support/debug_capture.h"
#include "support/file_bytes.h"
#include "support/sound_samples.h"
#include "zv/file.h"
#include "zv/image_codecs.h"
#include "zv/ogg_data_source.h"
#include "zv/platform.h"
#include "zv/sound_manager.h"

namespace zvtest {

class FrameworkWidgetFixture : public WidgetFixture {
 public:
  // An image of the catalogue: its pixels by position.
  struct Image {
    const char* name;
    int width;
    int height;
    std::function<QL51::TColor32(int x, int y)> pixel;
  };
  static Image Solid(const char* name, int width, int height, QL51::TColor32 color) {
    return Image{name, width, height, [color](int, int) { return color; }};
  }

  void SetUp() override {
    QL51::TPlatform::SetConfig(QL51::TPlatform::kEncryptionKey, "Qm7tVx2Lp9Rk");
    WidgetFixture::SetUp();
    QL51::TOggDataSource::Register();
    engineSounds.reset(new QL51::TSoundManager());
    std::filesystem::create_directories(services->UserDir());
    std::string catalogue = "<xmlData><assets><game name='Test'>";
    for (const Image& image : images) {
      std::vector<uint32_t> pixels(size_t(image.width) * image.height);
      for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) pixels[size_t(y) * image.width + x] = image.pixel(x, y).value;
      }
      const std::string path = std::string("user:") + image.name + ".png";
      ASSERT_TRUE(QL51::EzPngSaveImage(path.c_str(), 1.0f, image.width, image.height, image.width * 4,
                                       reinterpret_cast<const unsigned char*>(pixels.data())));
      catalogue += std::string("<image name='") + image.name + "' path='" + path + "'/>";
    }
    for (const char* sound : sounds) {
      WriteFile(services->UserDir() + "/" + sound + ".ogg", ReadFile(SoundSample("tone1500_1s.ogg")));
      catalogue += std::string("<sound name='") + sound + "' path='user:" + sound + ".ogg'/>";
    }
    WriteFile(services->UserDir() + "/assets.xml", catalogue + "</game></assets></xmlData>");
    swtApplication::create(kWidth, kHeight);
    app = swtApplication::mInstance;
    app->init();
    ASSERT_TRUE(app->getAssetManager()->loadXml("user:assets.xml", false));
    app->getAssetManager()->assignAssetForGame("Test");
  }
  void TearDown() override {
    swtApplication::free();
    engineSounds.reset();
    WidgetFixture::TearDown();
  }

  // The windows a Lua dialog table builds, in a new modal over the whole
  // screen; the first dialog opened keeps the UI coroutine waiting in it,
  // and one opened while it waits is built by a command run inside it.
  QL51::TModalWindow* OpenDialog(const std::string& children) {
    const std::string build = "MakeDialog { " + children + " } DoFitToChildren()";
    if (manager->GetScript()->CoroutineWaiting()) {
      EXPECT_TRUE(Lua("PushModal('dialog') " + build));
    } else {
      EXPECT_TRUE(Lua("return function() local id = PushModal('dialog') " + build +
                      " WaitForCloseMessage(id) result = gReturnValue end"));
    }
    return manager->GetTopModalWindow();
  }
  template <class T>
  T* Find(const char* name) {
    QL51::TWindow* window = manager->GetTopModalWindow()->GetChildWindow(name, -1);
    return window ? window->GetCast<T>() : nullptr;
  }
  // Frames `step` ms apart: the window manager's update, then drawing.
  void Frames(int count, unsigned step) {
    for (int i = 0; i < count; ++i) {
      sNow += step;
      manager->Update();
      manager->DrawStack();
    }
  }

  std::vector<Image> images;
  std::vector<const char*> sounds;
  std::unique_ptr<QL51::TSoundManager> engineSounds;
  swtApplication* app = nullptr;
};

}  // namespace zvtest
