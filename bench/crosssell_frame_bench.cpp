// One frame of the cross-promotion panel while it slides (its animation
// step, then the window manager drawing the stack: the screen, the panel's
// grey body and lines, its tab text and its other children) against the
// same frame drawn directly: the same position worked out, the screen and
// the three rectangles filled through the renderer and the same children
// drawn. Headless on an offscreen GL context with a fixed platform clock
// that moves 30 ms a frame; prints the ratio of the median frame times.
#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "apple/platform_time.h"
#include "bench_support.h"
#include "crosssell/cross_sell.h"
#include "hostkit/gl_context.h"
#include "zv/modal_window.h"
#include "zv/platform.h"
#include "zv/renderer.h"
#include "zv/screen.h"
#include "zv/window_manager.h"

namespace {

using QL51::TColor;
using QL51::TURect;
using QL51::TWindow;

const int kWidth = 480;
const int kHeight = 320;
const unsigned kFrameMs = 30;

const char kPanel[] = R"(
MakeDialog {
  CrossSell { name = "xsell", x = 0, y = 0, w = 480, h = 300,
    Text { name = "MoreGamesText", label = "#More games", x = 20, y = 10, w = 200, h = 30 },
    Window { name = "SliderArrowOpen", x = 230, y = 5, w = 10, h = 10 },
    Window { name = "SliderArrowClose", x = 230, y = 5, w = 10, h = 10 },
    Window { name = "admobframe", x = 0, y = 60, w = 320, h = 48 },
  }
}
)";

// The platform, the window manager with a screen holding the panel, and the
// renderer on an offscreen context.
class Scene : zvbench::OffscreenStage {
 public:
  Scene() : OffscreenStage(kWidth, kHeight, {nullptr, true, true}) {
    manager = QL51::TWindowManager::GetInstance();
    screen = new QL51::TScreen();
    screen->SetFillColor(TColor(0.1f, 0.5f, 0.2f, 1.0f));
    manager->SetScreen(screen);
    modal = new QL51::TModalWindow();
    manager->PushModal(modal);
    TCrossSell::Register();
    manager->DoLuaString(modal, kPanel);
    panel = modal->GetChildWindow("xsell", 1)->GetCast<TCrossSell>();
    if (!panel) {
      std::fprintf(stderr, "no panel was made\n");
      std::exit(1);
    }
    manager->Update();
  }
  ~Scene() {}

  // Keeps the panel sliding: a press whenever it rests.
  void KeepSliding() {
    const int state = panel->GetState();
    if (state == TCrossSell::kMinimized || state == TCrossSell::kMaximized) panel->PressedCrossSellTab();
  }

  QL51::TWindowManager* manager = nullptr;
  QL51::TScreen* screen = nullptr;
  QL51::TModalWindow* modal = nullptr;
  TCrossSell* panel = nullptr;

 private:
};

Scene* gScene = nullptr;

void Frame_Panel(benchmark::State& state) {
  Scene& scene = *gScene;
  for (auto _ : state) {
    scene.KeepSliding();
    zvbench::AdvanceClock(kFrameMs);
    scene.manager->Update();
    scene.manager->DrawStack();
    glFinish();
  }
  zvbench::ExpectLitFrame(state);
}
BENCHMARK(Frame_Panel)->Unit(benchmark::kMicrosecond)->Repetitions(9);

// The same slide worked out by hand, the same rectangles filled and the
// same children drawn, without the window manager or the panel.
void Frame_Direct(benchmark::State& state) {
  Scene& scene = *gScene;
  QL51::TRenderer* renderer = QL51::TRenderer::GetInstance();
  TCrossSell& panel = *scene.panel;
  const TColor background(0.1f, 0.5f, 0.2f, 1.0f), body(0.4f, 0.4f, 0.4f, 1.0f), line(0.6f, 0.6f, 0.6f, 1.0f);
  const int from = panel.GetMinimizedY(), to = panel.GetMaximizedY();
  const int width = panel.GetWindowWidth(), height = panel.GetWindowHeight();
  const int first = panel.GetTabHeight() + panel.GetRowHeight(), second = first + panel.GetRowHeight();
  std::vector<TWindow*> children(panel.GetChildren().rbegin(), panel.GetChildren().rend());
  float remaining = TCrossSell::kSlideSeconds;
  bool opening = true;
  for (auto _ : state) {
    zvbench::AdvanceClock(kFrameMs);
    remaining -= kFrameMs / 1000.0f;
    if (remaining <= 0) {
      remaining = TCrossSell::kSlideSeconds;
      opening = !opening;
    }
    const float t = remaining / TCrossSell::kSlideSeconds;
    const int top = opening ? int(to * (1 - t) + from * t) : int(from * (1 - t) + to * t);
    if (renderer->BeginDraw()) {
      renderer->ClearZBuffer(1.0f);
      renderer->FillRect(TURect(0, 0, kWidth, kHeight), background);
      renderer->PushClippingRectangle(TURect(0, top < 0 ? 0 : top, width, kHeight));
      renderer->FillRect(TURect(0, top, width, top + height), body);
      renderer->FillRect(TURect(0, top + first, width, top + first + 1), line);
      renderer->FillRect(TURect(0, top + second, width, top + second + 1), line);
      for (TWindow* child : children) child->DoDraw(TWindow::kDrawNormal);
      renderer->PopClippingRectangle();
      renderer->EndDraw(true);
    }
    glFinish();
  }
  zvbench::ExpectLitFrame(state);
}
BENCHMARK(Frame_Direct)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(argc, argv, gScene,
                       {{"sliding panel frame/direct frame (median) ratio", "Frame_Panel", "Frame_Direct"}});
}
