#pragma once
// The application on the built sample bundle, drawing offscreen: what the
// benchmarks of the game's floor and screens start from.

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "gui/game_windows.h"
#include "hostkit/settings.h"
#include "offscreen_gl.h"
#include "razu5/application/swt_application.h"
#include "razu5/data/swt_asset_manager.h"
#include "zv/window_manager.h"
#include "zv/window_script.h"

namespace zvbench {

// A scratch home, the platform, a `width` x `height` offscreen context and
// renderer, and the application with the bundle's "Spindrell" assets and the
// game's screens; exits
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
  // As the game's start-up: its names and the key of the settings' database.
  swtApplication::mInstance->preInit("spindrell", "zorvanite", "Qm7tVx2Lp9Rk", "spindrell");
  swtApplication::mInstance->init();
  swtAssetManager* catalogue = swtApplication::mInstance->getAssetManager();
  if (!catalogue->loadXml("assets.xml", false) || !catalogue->assignAssetForGame("Spindrell")) {
    std::fprintf(stderr, "the bundle's catalogue did not load\n");
    std::exit(1);
  }
  // The game's screens, and the trace its start-up publishes to their
  // scripts: without it a screen's script stops at its first line and
  // builds nothing. No UI coroutine runs here (the game's start-up script
  // starts it), so a screen a level opens is pushed without waiting for it
  // to close: a waiting DoModal outside the coroutine would never return.
  wndRegisterGameWindowClasses(*swtApplication::mInstance);
  if (QL51::TWindowScript* script = QL51::TWindowManager::GetInstance()->GetScript()) {
    script->DoLuaString(
        "function SWT_TRACE() end\n"
        "function DoModal(path) PushModal(path) ReadFile(path) DoFitToChildren() end\n");
  }
}

}  // namespace zvbench
