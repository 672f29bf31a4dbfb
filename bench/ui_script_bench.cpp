// A dialog of 30 windows (a panel, a title, 14 buttons each with its label)
// opened from Lua with DoModal up to the first frame that shows it, and one
// frame of it, against the same 30 windows built and drawn from C++ without
// Lua. Headless on an offscreen GL context; prints the ratios of the
// medians.
#include <benchmark/benchmark.h>
#include <GLES/gl.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench_support.h"
#include "hostkit/gl_context.h"
#include "offscreen_gl.h"
#include "zv/button.h"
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

// The dialog as a screen file would describe it; ReadFile is pointed at it
// so that neither side reads a file.
const char* const kDialog = R"(
function BenchDialog()
  local panel = { name = "panel", x = 40, y = 20, w = 400, h = 280,
                  Text { name = "title", label = "#Settings", x = 10, y = 10, w = 380, h = 30 } }
  for i = 1, 14 do
    local x = 10 + ((i - 1) % 7) * 55
    local y = 60 + math_floor((i - 1) / 7) * 60
    table.insert(panel, Button { name = "b" .. i, x = x, y = y, w = 50, h = 50,
                                 Text { name = "label", label = "#" .. i, x = 0, y = 0, w = 50, h = 50 } })
  end
  MakeDialog { Window(panel) }
end
function math_floor(v) return v - v % 1 end
ReadFile = function(file) BenchDialog() end
)";

class Scene {
 public:
  Scene() {
    mHome = zvbench::UseScratchHome();
    mContext = zvbench::MakeOffscreenContext(kWidth, kHeight);
    zvbench::SetUpRenderer(kWidth, kHeight);
    mPlatform = zvbench::MakePlatform();
    manager = QL51::TWindowManager::GetInstance();
    manager->SetScreen(new QL51::TScreen());
    if (!manager->GetScript()) manager->AttachWindowScript(new QL51::TWindowScript(nullptr));
    script = manager->GetScript();
    script->DoLuaString(kDialog);
  }
  ~Scene() {
    delete mPlatform;
    zvbench::CloseOffscreenContext(mContext);
  }

  // Opens the dialog from Lua; the coroutine then waits for its close.
  void OpenFromLua() {
    script->DoLuaString("return function() DoModal('bench') end");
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

  void Close() {
    manager->PopModal("bench");
    for (int i = 0; i < 3; ++i) manager->Update();
  }

  void Frame() {
    manager->Update();
    manager->DrawStack();
    glFinish();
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

  std::string mHome;
  std::unique_ptr<hostkit::GLContext> mContext;
  QL51::TPlatform* mPlatform = nullptr;
};

Scene* gScene = nullptr;

void Open_Lua(benchmark::State& state) {
  for (auto _ : state) {
    gScene->OpenFromLua();
    state.PauseTiming();
    gScene->Close();
    state.ResumeTiming();
  }
}
BENCHMARK(Open_Lua)->Unit(benchmark::kMicrosecond)->Repetitions(9);

void Open_Code(benchmark::State& state) {
  for (auto _ : state) {
    gScene->OpenFromCode();
    state.PauseTiming();
    gScene->Close();
    state.ResumeTiming();
  }
}
BENCHMARK(Open_Code)->Unit(benchmark::kMicrosecond)->Repetitions(9);

void Frame_Lua(benchmark::State& state) {
  gScene->OpenFromLua();
  for (auto _ : state) gScene->Frame();
  gScene->Close();
}
BENCHMARK(Frame_Lua)->Unit(benchmark::kMicrosecond)->Repetitions(9);

void Frame_Code(benchmark::State& state) {
  gScene->OpenFromCode();
  for (auto _ : state) gScene->Frame();
  gScene->Close();
}
BENCHMARK(Frame_Code)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
  zvbench::RatioReporter reporter;
  if (!zvbench::RunBenchmarksWith(argc, argv, reporter, gScene)) return 1;
  const auto ratio = [&](const char* a, const char* b) {
    const double x = reporter.Time(a);
    const double y = reporter.Time(b);
    return x > 0 && y > 0 ? x / y : 0.0;
  };
  std::printf("\nopening from Lua/opening from C++ (median) ratio: %.2f\n", ratio("Open_Lua", "Open_Code"));
  std::printf("frame of the Lua dialog/frame of the C++ dialog (median) ratio: %.2f\n",
              ratio("Frame_Lua", "Frame_Code"));
  return 0;
}
