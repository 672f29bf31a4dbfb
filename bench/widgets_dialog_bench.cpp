// An options-style dialog of 40 widgets (4 sliders with rails and thumbs, 15
// custom buttons with an image and a label, 20 custom texts and a text
// field) opened from Lua and drawn for 300 frames through the window
// manager, against the same 40 places filled with the engine's plain
// windows: picture windows showing the buttons' image with a text window
// for the label, text windows holding the same labels, the same sliders;
// and against the same dialog made of the engine's own widgets (sliders,
// image buttons with a label window, text windows, a text edit). All three
// draw the same pictures, which the run checks (the quads a frame draws)
// before it measures. Headless on an offscreen GL context; prints the
// ratios of the median times, which are the ratios per frame.
#include <benchmark/benchmark.h>
#include <GLES/gl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "razu5/application/swt_application.h"
#include "bench_support.h"
#include "triangle_count.h"
#include "zv/file.h"
#include "zv/image_codecs.h"
#include "zv/modal_window.h"
#include "zv/platform.h"
#include "zv/screen.h"
#include "zv/window_manager.h"

namespace {

const int kWidth = 800;
const int kHeight = 600;
const int kFrames = 300;
const int kSliders = 4, kButtons = 15, kTexts = 20;
const char* const kFont = "font = { '__DEFAULT', 16, Color(255, 255, 255) }";

std::string Place(int x, int y, int w, int h) {
  return "x = " + std::to_string(x) + ", y = " + std::to_string(y) + ", w = " + std::to_string(w) +
         ", h = " + std::to_string(h);
}

std::string Label(const char* kind, int n) { return "'#" + std::string(kind) + " " + std::to_string(n) + "'"; }

// What fills the dialog's places.
enum EKind { kFramework, kPlainWindows, kEngineWidgets };

const char* const kSlider =
    ", railtop = 'user:bench/rail_end.png', railmid = 'user:bench/rail.png', railbot = 'user:bench/rail_end.png',"
    " sliderimage = 'user:bench/thumb.png' }";

// The dialog's Lua table.
std::string Dialog(EKind kind) {
  std::string t = (kind == kFramework ? "swtOptionsDialog" : "Window") + std::string(" { name = 'options', ") +
                  Place(0, 0, kWidth, kHeight);
  for (int i = 0; i < kSliders; ++i) {
    // The framework's dialogs take the engine's slider as it is.
    t += ", Slider { name = 'slider" + std::to_string(i) + "', " + Place(20, 20 + i * 40, 300, 20) + kSlider;
  }
  for (int i = 0; i < kButtons; ++i) {
    const std::string name = "'button" + std::to_string(i) + "', ";
    const std::string at = Place(20 + (i % 5) * 150, 200 + (i / 5) * 50, 120, 40);
    const std::string label = "label = " + Label("Button", i) + ", " + kFont;
    switch (kind) {
      case kFramework:
        t += ", swtCustomButton { name = " + name + at + ", graphics = { 'button' }, " + label + " }";
        break;
      case kPlainWindows:
        t += ", Bitmap { name = " + name + at + ", image = 'user:bench/button.png', Text { name = 'label', " +
             Place(0, 0, 120, 40) + ", flags = 5, " + label + " } }";
        break;
      case kEngineWidgets:
        t += ", Button { name = " + name + at + ", graphics = { 'user:bench/button.png' }, Text { name = 'label', " +
             Place(0, 0, 120, 40) + ", flags = 5, " + label + " } }";
        break;
    }
  }
  for (int i = 0; i < kTexts; ++i) {
    const std::string at = Place(20 + (i % 4) * 190, 360 + (i / 4) * 40, 180, 30);
    t += std::string(kind == kFramework ? ", swtCustomText {" : ", Text {") + " name = 'text" + std::to_string(i) +
         "', " + at + ", label = " + Label("Setting", i) + ", " + kFont + " }";
  }
  const std::string at = Place(400, 20, 300, 30);
  switch (kind) {
    case kFramework:
      t += ", swtTextEdit { name = 'player', " + at + ", label = 'Player', " + kFont + " }";
      break;
    case kPlainWindows:
      t += ", Text { name = 'player', " + at + ", label = '#Player', " + kFont + " }";
      break;
    case kEngineWidgets:
      t += ", TextEdit { name = 'player', " + at + ", label = 'Player', " + kFont + " }";
      break;
  }
  return "PushModal('dialog') MakeDialog { " + t + " } } DoFitToChildren()";
}

void Png(const char* name, int w, int h, uint32_t colour) {
  const std::vector<uint32_t> pixels(size_t(w) * h, colour);
  if (!QL51::EzPngSaveImage(name, 1.0f, w, h, w * 4, reinterpret_cast<const unsigned char*>(pixels.data()))) {
    std::exit(1);
  }
}

class Scene : zvbench::OffscreenStage {
 public:
  Scene() : OffscreenStage(kWidth, kHeight) {
    manager = QL51::TWindowManager::GetInstance();
    manager->SetScreen(new QL51::TScreen());
    manager->GetScript()->EnableStringTable(true);

    mkdir(QL51::TFile::TranslateResource("user:bench", false).get_utf8(), 0755);
    Png("user:bench/button.png", 120, 40, 0xFF2060C0u);
    Png("user:bench/rail.png", 12, 8, 0xFF808080u);
    Png("user:bench/rail_end.png", 12, 6, 0xFF404040u);
    Png("user:bench/thumb.png", 16, 20, 0xFFFFFFFFu);
    zvbench::StartBenchApplication(kWidth, kHeight, "<image name='button' path='user:bench/button.png'/>");
  }
  ~Scene() {
    swtApplication::free();
    manager->BeginShutdown();
  }

  // Opens the dialog and draws it for `frames` frames; then closes it.
  // Answers whether the dialog held every window and drew a label.
  bool Run(EKind kind, int frames) {
    manager->GetScript()->DoLuaString(Dialog(kind).c_str());
    QL51::TModalWindow* dialog = manager->GetTopModalWindow();
    QL51::TWindow* options = dialog ? dialog->GetChildWindow("options", 1) : nullptr;
    for (int i = 0; i < frames; ++i) {
      manager->Update();
      manager->DrawStack();
    }
    glFinish();
    const bool complete = options && options->GetChildren().size() == size_t(kSliders + kButtons + kTexts + 1);
    const bool drawn = LabelInk() > 0;
    manager->_PopModal();
    manager->ClearDestroyedWindows();
    return complete && drawn;
  }

  // The pictures (quads) one frame of the dialog draws; -1 when the dialog
  // was not built or drew no label.
  int PicturesOfAFrame(EKind kind) {
    zvbench::TriangleCount count;
    if (!Run(kind, 1)) return -1;
    return count.Get() / 2;
  }

  // Lit pixels of the first setting's label.
  static int LabelInk() {
    std::vector<uint8_t> rgba(180 * 30 * 4);
    glReadPixels(20, kHeight - 360 - 30, 180, 30, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    int lit = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) lit += rgba[i] > 128 && rgba[i + 1] > 128 ? 1 : 0;
    return lit;
  }

  QL51::TWindowManager* manager = nullptr;

 private:
};

Scene* gScene = nullptr;

void Dialog_Widgets(benchmark::State& state) {
  for (auto _ : state) gScene->Run(kFramework, kFrames);
  zvbench::ExpectLitFrame(state);
}
BENCHMARK(Dialog_Widgets)->Unit(benchmark::kMillisecond)->Repetitions(5);

void Dialog_PlainWindows(benchmark::State& state) {
  for (auto _ : state) gScene->Run(kPlainWindows, kFrames);
  zvbench::ExpectLitFrame(state);
}
BENCHMARK(Dialog_PlainWindows)->Unit(benchmark::kMillisecond)->Repetitions(5);

void Dialog_EngineWidgets(benchmark::State& state) {
  for (auto _ : state) gScene->Run(kEngineWidgets, kFrames);
  zvbench::ExpectLitFrame(state);
}
BENCHMARK(Dialog_EngineWidgets)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  auto comparable = [](Scene& scene) {
    const int widgets = scene.PicturesOfAFrame(kFramework);
    const int plain = scene.PicturesOfAFrame(kPlainWindows);
    const int engine = scene.PicturesOfAFrame(kEngineWidgets);
    std::printf("pictures a frame: widgets %d, plain windows %d, the engine's widgets %d\n", widgets, plain, engine);
    if (widgets < 0 || plain < 0 || engine < 0)
      return zvbench::Expect(false, "a dialog was not built or drew no label");
    return plain == widgets && engine == widgets;
  };
  return zvbench::Main(
      argc, argv, gScene, comparable, "the dialogs do not draw the same pictures",
      {{"\nwidgets dialog / plain and text windows, per frame (median)", "Dialog_Widgets", "Dialog_PlainWindows"},
       {"widgets dialog / the engine's widgets, per frame (median)", "Dialog_Widgets", "Dialog_EngineWidgets"}});
}
