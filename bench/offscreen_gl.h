// What the benchmarks that draw share: a home directory of their own, an
// OpenGL ES 1.1 context with an offscreen drawable, the renderer sized to it
// and the platform object with its managers.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench_support.h"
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

// Makes a fresh scratch folder (RequireScratchDir) and points the user's
// home and the bundle at it.
inline std::string UseScratchHome() {
  const std::string home = RequireScratchDir();
  hostkit::Settings::Current().home = home;
  hostkit::Settings::Current().bundlePath = home;
  return home;
}

// hostkit's settings from the environment, as a program's start-up reads
// them (HOSTKIT_KEEP_FREED_MEMORY among them, which the video's start
// applies), with the folders the benchmark chose kept.
inline void LoadHostSettings() {
  const hostkit::Settings chosen = hostkit::Settings::Current();
  hostkit::Settings::Load();
  hostkit::Settings::Current().home = chosen.home;
  hostkit::Settings::Current().bundlePath = chosen.bundlePath;
}

// A current OpenGL ES 1.1 context drawing into a `width` x `height`
// offscreen drawable; exits when none can be made, as nothing could be
// measured without it.
inline std::unique_ptr<hostkit::GLContext> MakeOffscreenContext(int width, int height) {
  LoadHostSettings();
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

// Sets the renderer up as the platform's display report does at the game's
// start-up: the draw cache on (without it textured draws are not drawn), the
// size of the drawable and a clip to all of it.
inline void SetUpRenderer(int width, int height) {
  QL51::TRenderer* renderer = QL51::TRenderer::GetInstance();
  renderer->SetOption("initcache", "1");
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
