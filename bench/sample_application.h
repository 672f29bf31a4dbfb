#pragma once
// The application on the built sample bundle, drawing offscreen: what the
// benchmarks of the game's floor and screens start from.

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "hostkit/settings.h"
#include "offscreen_gl.h"
#include "razu5/application/swt_application.h"
#include "razu5/data/swt_asset_manager.h"

namespace zvbench {

// A scratch home, the platform, a `width` x `height` offscreen context and
// renderer, and the application with the bundle's "Spindrell" assets; exits
// when the catalogue does not load, as nothing could be measured without it.
inline void StartSampleApplication(int width, int height, const char* bundle,
                                   std::unique_ptr<QL51::TPlatform>* platform,
                                   std::unique_ptr<hostkit::GLContext>* context) {
  UseScratchHome();
  hostkit::Settings::Current().bundlePath = bundle;
  platform->reset(MakePlatform());
  *context = MakeOffscreenContext(width, height);
  SetUpRenderer(width, height);
  swtApplication::create(width, height);
  swtApplication::mInstance->init();
  swtAssetManager* catalogue = swtApplication::mInstance->getAssetManager();
  if (!catalogue->loadXml("assets.xml", false) || !catalogue->assignAssetForGame("Spindrell")) {
    std::fprintf(stderr, "the bundle's catalogue did not load\n");
    std::exit(1);
  }
}

}  // namespace zvbench
