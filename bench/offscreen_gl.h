// What the benchmarks that draw share: a home directory of their own, an
// OpenGL ES 1.1 context with an offscreen drawable, the renderer sized to it
// and the platform object with its managers.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "hostkit/gl_context.h"
#include "hostkit/screen.h"
#include "hostkit/settings.h"
#include "hostkit/view.h"
#include "zv/asset_manager.h"
#include "zv/platform.h"
#include "zv/platform_data.h"
#include "zv/renderer.h"
#include "zv/string_table.h"
#include "zv/window_manager.h"

namespace zvbench {

// Makes a fresh directory from `pattern` (ending in "XXXXXX") and points the
// user's home and the bundle at it; /tmp when none can be made.
inline std::string UseTempHome(const char* pattern) {
  std::string dir(pattern);
  const std::string home = mkdtemp(&dir[0]) ? dir : "/tmp";
  hostkit::Settings::Current().home = home;
  hostkit::Settings::Current().bundlePath = home;
  return home;
}

// A current OpenGL ES 1.1 context drawing into a `width` x `height`
// offscreen drawable; exits when none can be made, as nothing could be
// measured without it.
inline std::unique_ptr<hostkit::GLContext> MakeOffscreenContext(int width, int height) {
  std::unique_ptr<hostkit::GLContext> context = hostkit::GLContext::Create(1);
  if (!context || !hostkit::GLContext::SetCurrent(context.get())) {
    std::fprintf(stderr, "no OpenGL ES 1.1 context\n");
    std::exit(1);
  }
  hostkit::View view(hostkit::MakeRect(0, 0, width, height));
  int w = 0, h = 0;
  context->RenderbufferStorageFromDrawable(view, &w, &h);
  return context;
}

// Releases a context from MakeOffscreenContext and closes the screen.
inline void CloseOffscreenContext(std::unique_ptr<hostkit::GLContext>& context) {
  hostkit::GLContext::SetCurrent(nullptr);
  context.reset();
  hostkit::Screen::Main().Close();
}

// Sizes the renderer to the drawable and clips to all of it, as the
// platform's display report does at start-up; `initCache` also turns the
// draw cache on.
inline void SetUpRenderer(int width, int height, bool initCache) {
  QL51::TRenderer* renderer = QL51::TRenderer::GetInstance();
  if (initCache) renderer->SetOption("initcache", "1");
  renderer->SetOption("width", std::to_string(width).c_str());
  renderer->SetOption("height", std::to_string(height).c_str());
  renderer->PushClippingRectangle(QL51::TURect(0, 0, width, height));
}

// The platform with a window manager, an asset manager and a string table.
inline QL51::TPlatform* MakePlatform() {
  return new QL51::TPlatform(
      new QL51::TPlatformData(new QL51::TWindowManager(), new QL51::TAssetManager(), new QL51::TStringTable()));
}

}  // namespace zvbench
