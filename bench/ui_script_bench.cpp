// A dialog of 30 windows (a panel, a title, 14 buttons each with its label)
// opened from Lua with DoModal on its screen file up to the first frame that
// shows it, and one frame of it, against the same 30 windows built and drawn
// from C++ without Lua; both show the same picture. Headless on an offscreen
// GL context; prints the ratios of the medians.
#include <benchmark/benchmark.h>
#include <GLES/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "hostkit/gl_context.h"
#include "zv/button.h"
#include "zv/file.h"
#include "zv/modal_window.h"
#include "zv/platform.h"
#include "zv/renderer.h"
#include "zv/screen.h"
#include "zv/text_window.h"
#include "zv/window_manager.h"
#include "zv/window_script.h"

namespace {

using QL51::TColor;
using QL51::TURect;

const int kWidth = 480;
const int kHeight = 320;
const int kButtons = 14;

// The dialog's screen file, as the game's screens are written; DoModal reads
// it from the scratch home.
const char* const kDialogFile = "user:bench_dialog.lua";
const char* const kDialog = R"(
local function floor(v) return v - v % 1 end
local font = { "__DEFAULT", 16, Color(0, 255, 0) }
local panel = { name = "panel", x = 40, y = 20, w = 400, h = 280,
                Text { name = "title", label = "Settings", x = 10, y = 10, w = 380, h = 30, font = font } }
for i = 1, 14 do
  local x = 10 + ((i - 1) % 7) * 55
  local y = 60 + floor((i - 1) / 7) * 60
  table.insert(panel, Button { name = "b" .. i, x = x, y = y, w = 50, h = 50,
                               Text { name = "label", label = "" .. i, x = 0, y = 0, w = 50, h = 50, font = font } })
end
MakeDialog { Window(panel) }
)";

class Scene : zvbench::OffscreenStage {
 public:
  Scene() : OffscreenStage(kWidth, kHeight) {
    manager = QL51::TWindowManager::GetInstance();
    manager->SetScreen(new QL51::TScreen());
    if (!manager->GetScript()) manager->AttachWindowScript(new QL51::TWindowScript(nullptr));
    script = manager->GetScript();
    QL51::TFile file;
    if (!file.Open(kDialogFile, QL51::eFileModeWrite)) {
      std::fprintf(stderr, "the dialog's screen file cannot be written\n");
      std::exit(1);
    }
    file.Write(kDialog, unsigned(std::strlen(kDialog)));
    file.Close();
  }
  ~Scene() {}

  // Opens the dialog from Lua; the coroutine then waits for its close.
  void OpenFromLua() {
    script->DoLuaString((std::string("return function() DoModal('") + kDialogFile + "') end").c_str());
    manager->DrawStack();
    glFinish();
  }

  void OpenFromCode() {
    QL51::TModalWindow* modal = new QL51::TModalWindow();
    modal->SetName("bench");
    manager->PushModal(modal);
    QL51::TWindow* panel = Add(modal, new QL51::TWindow(), "panel", 40, 20, 400, 280);
    Label(panel, "title", "Settings", 10, 10, 380, 30);
    for (int i = 1; i <= kButtons; ++i) {
      QL51::TButton* button = new QL51::TButton();
      Add(panel, button, ("b" + std::to_string(i)).c_str(), 10 + ((i - 1) % 7) * 55, 60 + ((i - 1) / 7) * 60, 50,
          50);
      Label(button, "label", std::to_string(i).c_str(), 0, 0, 50, 50);
    }
    modal->FitToChildren();
    manager->DrawStack();
    glFinish();
  }

  // The dialog on top holds the panel with its 14 buttons.
  bool Opened() const {
    QL51::TModalWindow* top = manager->GetTopModalWindow();
    QL51::TWindow* panel = top ? top->GetChildWindow("panel", -1) : nullptr;
    int windows = 0;
    if (panel) {
      for (QL51::TWindow* child : panel->GetChildren()) windows += child->GetCast<QL51::TButton>() != nullptr;
    }
    return windows == kButtons;
  }

  void Close() {
    manager->PopModal(manager->GetTopModalWindow()->GetName());
    for (int i = 0; i < 3; ++i) manager->Update();
  }

  void Frame() {
    manager->Update();
    manager->DrawStack();
    glFinish();
  }

  // Both ways show the same picture: the same windows, labels and fonts.
  bool SamePicture() {
    OpenFromLua();
    Frame();
    const std::vector<uint8_t> lua = zvbench::ReadFrame(kWidth, kHeight);
    Close();
    OpenFromCode();
    Frame();
    const std::vector<uint8_t> code = zvbench::ReadFrame(kWidth, kHeight);
    Close();
    return lua == code && zvbench::LitPixels(kWidth, kHeight) > 0;
  }

  QL51::TWindowManager* manager = nullptr;
  QL51::TWindowScript* script = nullptr;

 private:
  static QL51::TWindow* Add(QL51::TWindow* parent, QL51::TWindow* window, const char* name, int x, int y, int w,
                            int h) {
    window->SetName(name);
    window->SetWindowPos(x, y);
    window->SetWindowSize(unsigned(w), unsigned(h));
    parent->AdoptChild(window, true);
    return window;
  }
  static void Label(QL51::TWindow* parent, const char* name, const char* text, int x, int y, int w, int h) {
    QL51::TText* label = new QL51::TText(false);
    Add(parent, label, name, x, y, w, h);
    label->Create(text, unsigned(w), unsigned(h), 0, "__DEFAULT", 16, TColor(0, 1, 0, 1));
  }
};

Scene* gScene = nullptr;

// The dialog just opened is on top, whole, and drawn.
bool Shown() { return gScene->Opened() && zvbench::LitPixels(kWidth, kHeight) > 0; }

void Open(benchmark::State& state, void (Scene::*open)()) {
  for (auto _ : state) {
    (gScene->*open)();
    state.PauseTiming();
    const bool shown = Shown();
    gScene->Close();
    state.ResumeTiming();
    if (!shown) {
      state.SkipWithError("the dialog was not opened and drawn");
      break;
    }
  }
}
void Open_Lua(benchmark::State& state) { Open(state, &Scene::OpenFromLua); }
void Open_Code(benchmark::State& state) { Open(state, &Scene::OpenFromCode); }
BENCHMARK(Open_Lua)->Unit(benchmark::kMicrosecond)->Repetitions(9);
BENCHMARK(Open_Code)->Unit(benchmark::kMicrosecond)->Repetitions(9);

void Frame(benchmark::State& state, void (Scene::*open)()) {
  (gScene->*open)();
  for (auto _ : state) gScene->Frame();
  if (!Shown()) state.SkipWithError("the dialog was not opened and drawn");
  gScene->Close();
}
void Frame_Lua(benchmark::State& state) { Frame(state, &Scene::OpenFromLua); }
void Frame_Code(benchmark::State& state) { Frame(state, &Scene::OpenFromCode); }
BENCHMARK(Frame_Lua)->Unit(benchmark::kMicrosecond)->Repetitions(9);
BENCHMARK(Frame_Code)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(argc, argv, gScene, std::mem_fn(&Scene::SamePicture),
                       "the dialog from Lua and the one from C++ do not show the same picture",
                       {{"\nopening from Lua/opening from C++ (median) ratio", "Open_Lua", "Open_Code"},
                        {"frame of the Lua dialog/frame of the C++ dialog (median) ratio", "Frame_Lua", "Frame_Code"}});
}
