// One frame of a screen of 500 windows nested four deep (update, hit tests
// at 100 points, drawing through the window manager) against a plain loop
// that fills the same 500 rectangles through the renderer and tests the same
// points against a flat array. Headless on an offscreen GL context; prints
// the ratio of the median frame times.
#include <benchmark/benchmark.h>
#include <GLES/gl.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "hostkit/gl_context.h"
#include "zv/modal_window.h"
#include "zv/platform.h"
#include "zv/renderer.h"
#include "zv/screen.h"
#include "zv/window_manager.h"

namespace {

using QL51::TColor;
using QL51::TPoint;
using QL51::TRect;
using QL51::TURect;
using QL51::TWindow;

const int kWidth = 480;
const int kHeight = 320;
const int kHitPoints = 100;

class FillWindow : public TWindow {
 public:
  explicit FillWindow(const TColor& color) : mColor(color) {}
  void Draw() override {
    QL51::TRenderer::GetInstance()->FillRect(TURect(0, 0, GetWindowWidth(), GetWindowHeight()), mColor);
  }

 private:
  TColor mColor;
};

TColor ColorOf(int n) { return TColor((n % 7) / 7.0f, (n % 5) / 5.0f, (n % 3) / 3.0f, 1.0f); }

// The platform, the window manager and the renderer on an offscreen context.
class Scene : zvbench::OffscreenStage {
 public:
  Scene() : OffscreenStage(kWidth, kHeight) {
    manager = QL51::TWindowManager::GetInstance();
    manager->SetScreen(new QL51::TScreen());
    top = new QL51::TModalWindow();
    manager->PushModal(top);
    Build();
    for (int i = 0; i < kHitPoints; ++i) points.push_back(TPoint((i * 37) % kWidth, (i * 53) % kHeight));
  }
  ~Scene() {}

  // 4 panels of 4 groups of 5 rows of 5 cells: 500 windows.
  void Build() {
    int n = 0;
    auto add = [&](TWindow* parent, TRect rect) {
      FillWindow* window = new FillWindow(ColorOf(n++));
      window->SetWindowPos(rect.left, rect.top);
      window->SetWindowSize(unsigned(rect.Width()), unsigned(rect.Height()));
      parent->AdoptChild(window, true);
      TRect screen;
      window->GetWindowRect(screen);
      flat.push_back(screen);
      colors.push_back(ColorOf(n - 1));
      return window;
    };
    for (int p = 0; p < 4; ++p) {
      TWindow* panel = add(top, TRect((p % 2) * 240, (p / 2) * 160, (p % 2) * 240 + 240, (p / 2) * 160 + 160));
      for (int g = 0; g < 4; ++g) {
        TWindow* group = add(panel, TRect((g % 2) * 120, (g / 2) * 80, (g % 2) * 120 + 120, (g / 2) * 80 + 80));
        for (int r = 0; r < 5; ++r) {
          TWindow* row = add(group, TRect(0, r * 16, 120, r * 16 + 16));
          for (int c = 0; c < 5; ++c) add(row, TRect(c * 24, 0, c * 24 + 24, 16));
        }
      }
    }
  }

  QL51::TWindowManager* manager = nullptr;
  QL51::TModalWindow* top = nullptr;
  std::vector<TRect> flat;
  std::vector<TColor> colors;
  std::vector<TPoint> points;

 private:
};

Scene* gScene = nullptr;

void Frame_WindowManager(benchmark::State& state) {
  Scene& scene = *gScene;
  for (auto _ : state) {
    scene.manager->Update();
    TWindow* hit = nullptr;
    for (const TPoint& p : scene.points) hit = scene.top->ChildWindowFromPoint(p, -1);
    benchmark::DoNotOptimize(hit);
    scene.manager->DrawStack();
    glFinish();
  }
  zvbench::ExpectLitFrame(state);
}
BENCHMARK(Frame_WindowManager)->Unit(benchmark::kMicrosecond)->Repetitions(9);

void Frame_PlainLoop(benchmark::State& state) {
  Scene& scene = *gScene;
  QL51::TRenderer* renderer = QL51::TRenderer::GetInstance();
  for (auto _ : state) {
    size_t hit = 0;
    for (const TPoint& p : scene.points) {
      // The last rectangle made lies in front, as the deepest window does.
      for (size_t i = scene.flat.size(); i-- > 0;) {
        if (scene.flat[i].Contains(p)) {
          hit = i;
          break;
        }
      }
    }
    benchmark::DoNotOptimize(hit);
    if (renderer->BeginDraw()) {
      renderer->ClearZBuffer(1.0f);
      for (size_t i = 0; i < scene.flat.size(); ++i) renderer->FillRect(TURect(scene.flat[i]), scene.colors[i]);
      renderer->EndDraw(true);
    }
    glFinish();
  }
  zvbench::ExpectLitFrame(state);
}
BENCHMARK(Frame_PlainLoop)->Unit(benchmark::kMicrosecond)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(
      argc, argv, gScene,
      {{"\nwindow manager frame/plain loop frame (median) ratio", "Frame_WindowManager", "Frame_PlainLoop"}});
}
