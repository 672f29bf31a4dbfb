#pragma once
// What the benchmarks of screens opened to their first frame share: a
// screen script read from the bundle, running a dialog's script and drawing
// its first frame, the count of its windows, and the plain dialog of as
// many windows they are measured against.

#include <GLES/gl.h>

#include <cstdio>
#include <string>

#include "bench_support.h"
#include "zv/file.h"
#include "zv/modal_window.h"
#include "zv/window_manager.h"

namespace zvbench {

// Windows and text windows below a window, itself excluded.
inline void CountWindows(const QL51::TWindow* window, int* windows, int* texts) {
  for (const QL51::TWindow* child : window->GetChildren()) {
    ++*windows;
    if (child->GetTypeName() == "TText") ++*texts;
    CountWindows(child, windows, texts);
  }
}

// The text of a bundle file; empty when it cannot be read.
inline std::string ReadBundleText(const char* path) {
  QL51::TFile file;
  if (!file.Open(path, QL51::eFileModeRead)) return std::string();
  std::string text(file.Size(), '\0');
  file.Read(&text[0], unsigned(text.size()));
  return text;
}

// Runs the dialog's script, draws its first frame, closes it; answers the
// numbers of windows and text windows it held (0 when none was opened). A
// script that fails or opens no dialog refuses the run; so does a first
// frame without lit pixels, looked at when the windows are counted.
inline void OpenToFirstFrame(QL51::TWindowManager* manager, const std::string& script, int* windows = nullptr,
                             int* texts = nullptr) {
  Expect(manager->GetScript()->DoLuaString(script.c_str()) == 0, "the dialog's script failed");
  manager->Update();
  manager->DrawStack();
  glFinish();
  QL51::TModalWindow* dialog = manager->GetTopModalWindow();
  Expect(dialog != nullptr, "the dialog did not open");
  if (windows && dialog) {
    CountWindows(dialog, windows, texts);
    Expect(LitPixels() > 0, "the dialog's first frame has no lit pixels");
  }
  manager->_PopModal();
  manager->ClearDestroyedWindows();
}

// A plain dialog of that many windows, `texts` of them text windows, which
// lie below the top 80 rows (outside a 640-row screen under the game's
// 720-row layout).
inline std::string PlainDialog(int windows, int texts) {
  std::string dialog = "PushModal('plain') MakeDialog { name = 'plain',";
  for (int i = 0; i < windows; ++i) {
    const std::string name = "name = 'w" + std::to_string(i) + "', ";
    dialog += i < texts ? "Text { " + name + "label = '#0', x = 10, y = " + std::to_string(100 + i % 500) +
                              ", w = 200, h = 30, font = { '__DEFAULT', 30, Color(255, 255, 255) } },"
                        : "Window { " + name + "x = 0, y = 0, w = 10, h = 10 },";
  }
  return dialog + "}";
}

}  // namespace zvbench
