// One frame of the level map on the built sample bundle, every level button
// open and the balloon with its judges on screen: the window manager's
// update (the map's frame task, its star animation) and the drawing of the
// stack with the map's stars over it; against the same windows from the same
// script with a plain window in the map's place, so that only the map's own
// work differs. A player who has reached the last level of the first
// location; a fixed platform clock that moves 16 ms a frame; both wait for
// GL to finish the frame. LP_NUM_THREADS=0 keeps Mesa's rasteriser on the
// calling thread.
#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "apple/platform_time.h"
#include "bench_support.h"
#include "game/gm_spindrell.h"
#include "gui/game_windows.h"
#include "gui/wnd_meta_map.h"
#include "hostkit/settings.h"
#include "offscreen_gl.h"
#include "sample_application.h"
#include "razu5/application/swt_application.h"
#include "razu5/application/swt_settings.h"
#include "razu5/data/swt_asset_manager.h"
#include "zv/modal_window.h"
#include "zv/renderer.h"
#include "zv/screen.h"
#include "zv/window_manager.h"

namespace {

const int kWidth = 960;
const int kHeight = 640;
const unsigned kFrameMs = 16;

unsigned gNowMs = 0;
unsigned FixedNow() { return gNowMs; }

class Scene {
 public:
  Scene() {
    QL51::zvSetMsSinceStartSource(&FixedNow);
    zvbench::StartSampleApplication(kWidth, kHeight, ZV_BUNDLE_DIR, &mPlatform, &mContext);
    wndRegisterGameWindowClasses(*swtApplication::mInstance);
    swtSettings* settings = swtApplication::mInstance->getSettings();
    settings->createNewUser("Ann");
    settings->setCurrentUserInt("SETTING_MAX_LEVEL", 9);
    for (int level = 0; level < 9; ++level) {
      settings->setCurrentUserInt(swtString::getFormatted("SETTING_HIGHSCORE_LEVEL_0_%i", level), 600 + level);
      settings->setCurrentUserInt(swtString::getFormatted("SETTING_JUGDEVOTE_0_%i_1", level), 1);
    }
    settings->setCurrentUserInt("SETTING_HIGHSCORE_LEVEL_0_9", 900);
    game = new gmSpindrell();
    swtApplication::mInstance->setGame(game);
    game->loadGameSettings("config.xml");
    manager = QL51::TWindowManager::GetInstance();
    screen = new QL51::TScreen();
    manager->SetScreen(screen);
    std::ifstream file(std::string(ZV_BUNDLE_DIR) + "/assets/scripts/metamap.lua");
    std::stringstream text;
    text << file.rdbuf();
    mMapScript = text.str();
  }

  ~Scene() {
    Close();
    swtApplication::free();
    zvbench::CloseOffscreenContext(mContext);
    QL51::zvSetMsSinceStartSource(nullptr);
  }

  // Opens the map screen, with the map itself or a plain window in its
  // place, and lets it settle.
  bool Open(bool withMap) {
    Close();
    std::string script = mMapScript;
    if (!withMap) {
      const std::string map = "wndMetaMap(map)";
      const size_t at = script.find(map);
      if (at == std::string::npos) return false;
      script.replace(at, map.size(), "Window(map)");
    }
    modal = new QL51::TModalWindow();
    manager->PushModal(modal);
    manager->DoLuaString(modal, script.c_str());
    QL51::TWindow* window = modal->GetChildWindow("wndMetaMap", -1);
    const bool isMap = window && window->GetCast<wndMetaMap>();
    if (!window || isMap != withMap) return false;
    for (int i = 0; i < 30; ++i) Frame();
    return true;
  }

  void Frame() {
    gNowMs += kFrameMs;
    manager->Update();
    manager->DrawStack();
    glFinish();
  }

  gmSpindrell* game = nullptr;
  QL51::TWindowManager* manager = nullptr;
  QL51::TScreen* screen = nullptr;
  QL51::TModalWindow* modal = nullptr;

 private:
  void Close() {
    if (!modal) return;
    manager->_PopModal();
    manager->ClearDestroyedWindows();
    modal = nullptr;
  }

  std::unique_ptr<QL51::TPlatform> mPlatform;
  std::unique_ptr<hostkit::GLContext> mContext;
  std::string mMapScript;
};

Scene* gScene = nullptr;

void Frames(benchmark::State& state, bool withMap) {
  if (!gScene->Open(withMap)) {
    state.SkipWithError("the map screen was not made");
    return;
  }
  for (auto _ : state) {
    for (int f = 0; f < 100; ++f) gScene->Frame();
  }
}

// One iteration is a hundred frames.
void BM_MapFrames(benchmark::State& state) { Frames(state, true); }
void BM_PlainWindowsFrames(benchmark::State& state) { Frames(state, false); }
BENCHMARK(BM_MapFrames)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainWindowsFrames)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  zvbench::RatioReporter reporter;
  if (!zvbench::RunBenchmarksWith(argc, argv, reporter, gScene)) return 1;
  zvbench::PrintRatio(reporter, "level map / the same windows without the map, 100 frames", "BM_MapFrames",
                           "BM_PlainWindowsFrames");
  return 0;
}
