// One frame of the level map on the built sample bundle, every level button
// open and the balloon with its judges on screen: the window manager's
// update (the map's frame task, its star animation) and the drawing of the
// stack with the map's stars over it; against the same windows from the same
// script with a plain window in the map's place, each window put in the
// state the map left it in (shown or hidden, where, enabled, its text, a
// picture's alpha, a button on or off), so that both draw the same windows
// and only the map's own work differs (the map's look of a won level's
// button is another picture of the same size). A player who has reached the last level of the first location; a
// fixed platform clock that moves 16 ms a frame; both wait for GL to finish
// the frame. LP_NUM_THREADS=0 keeps Mesa's rasteriser on the calling thread.
#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apple/platform_time.h"
#include "bench_support.h"
#include "game/gm_spindrell.h"
#include "gui/wnd_meta_map.h"
#include "hostkit/settings.h"
#include "razu5/gui/swt_custom_button.h"
#include "razu5/gui/swt_custom_text.h"
#include "triangle_count.h"
#include "razu5/application/swt_application.h"
#include "razu5/application/swt_settings.h"
#include "razu5/data/swt_asset_manager.h"
#include "zv/image_window.h"
#include "zv/modal_window.h"
#include "zv/renderer.h"
#include "zv/screen.h"
#include "zv/text_window.h"
#include "zv/window_manager.h"

namespace {

const int kWidth = 960;
const int kHeight = 640;
const unsigned kFrameMs = 16;

class Scene : zvbench::SampleStage {
 public:
  Scene() : SampleStage(kWidth, kHeight, ZV_BUNDLE_DIR, true) {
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

  ~Scene() { Close(); }

  // Opens the map screen, with the map itself or a plain window in its
  // place, and lets it settle. The map's windows' states are kept for the
  // plain windows, which take them once made: the map must be opened first.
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
    if (withMap) {
      mStates.clear();
      Keep(modal);
      return true;
    }
    size_t next = 0;
    if (!Take(modal, &next) || next != mStates.size()) return false;
    for (int i = 0; i < 10; ++i) Frame();
    return true;
  }

  // The triangles one frame draws.
  int Triangles() {
    zvbench::TriangleCount count;
    Frame();
    return count.Get();
  }

  void Frame() {
    zvbench::AdvanceClock(kFrameMs);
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

  // What the map decides of a window's look.
  struct State {
    std::string name;
    bool visible, enabled, on;
    int x, y;
    float alpha;
    std::string text;
  };

  // The states of the windows below `window`, in the order of the tree.
  void Keep(QL51::TWindow* window) {
    for (QL51::TWindow* child : window->GetChildren()) {
      State state{child->GetName().get_utf8(),
                  (child->GetFlags() & QL51::TWindow::kVisible) != 0,
                  (child->GetFlags() & QL51::TWindow::kEnabled) != 0,
                  false,
                  child->GetRect().left,
                  child->GetRect().top,
                  1.0f,
                  std::string()};
      if (swtCustomButton* button = child->GetCast<swtCustomButton>()) state.on = button->getOn();
      if (QL51::TImage* image = child->GetCast<QL51::TImage>()) state.alpha = image->GetAlpha();
      if (swtCustomText* text = child->GetCast<swtCustomText>()) {
        state.text = text->getText().get_utf8();
      } else if (QL51::TText* text = child->GetCast<QL51::TText>()) {
        state.text = text->GetText().get_utf8();
      }
      mStates.push_back(state);
      Keep(child);
    }
  }

  // Gives the windows below `window` the kept states from `*next` on; false
  // when the two trees differ.
  bool Take(QL51::TWindow* window, size_t* next) {
    for (QL51::TWindow* child : window->GetChildren()) {
      if (*next >= mStates.size() || mStates[*next].name != child->GetName().get_utf8()) return false;
      const State& state = mStates[(*next)++];
      child->SetFlag(QL51::TWindow::kVisible, state.visible);
      if (child->GetRect().left != state.x || child->GetRect().top != state.y) child->SetWindowPos(state.x, state.y);
      if (QL51::TImage* image = child->GetCast<QL51::TImage>()) image->SetAlpha(state.alpha);
      if (swtCustomButton* button = child->GetCast<swtCustomButton>()) {
        button->setEnabled(state.enabled);
        button->setOn(state.on);
      } else {
        child->SetFlag(QL51::TWindow::kEnabled, state.enabled);
      }
      if (swtCustomText* text = child->GetCast<swtCustomText>()) {
        if (text->getText().get_utf8() != state.text) text->setText(state.text.c_str());
      } else if (QL51::TText* text = child->GetCast<QL51::TText>()) {
        if (text->GetText().get_utf8() != state.text) text->SetText(state.text.c_str());
      }
      if (!Take(child, next)) return false;
    }
    return true;
  }

  std::string mMapScript;
  std::vector<State> mStates;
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
  zvbench::ExpectLitFrame(state, kWidth, kHeight);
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
  // The plain windows draw what the map's windows draw; the map draws its
  // stars besides.
  auto comparable = [](Scene& scene) {
    const int map = scene.Open(true) ? scene.Triangles() : -1;
    const int plain = scene.Open(false) ? scene.Triangles() : -1;
    std::printf("triangles a frame: the map %d, the plain windows %d\n", map, plain);
    return map > 0 && plain > 0 && plain <= map;
  };
  return zvbench::Main(argc, argv, gScene, comparable,
                       "the map screen was not made, or its plain windows draw more than it",
                       {{"level map / the same windows in the same states without the map, 100 frames", "BM_MapFrames",
                         "BM_PlainWindowsFrames"}});
}
