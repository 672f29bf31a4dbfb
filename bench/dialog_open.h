#pragma once
// What the benchmarks of screens opened to their first frame share: a
// screen script read from the bundle, running a dialog's script and drawing
// its first frame, a look at what that opening made, loaded and drew, and
// the plain dialog built from that look which they are measured against:
// as many windows and text windows, the texts showing what the screen's
// texts show, and the same pictures loaded and drawn.

#include <GLES/gl.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "bench_support.h"
#include "triangle_count.h"
#include "zv/color.h"
#include "zv/file.h"
#include "zv/image_window.h"
#include "zv/modal_window.h"
#include "zv/text_window.h"
#include "zv/texture.h"
#include "zv/window_manager.h"

namespace zvbench {

// The text of a bundle file; empty when it cannot be read.
inline std::string ReadBundleText(const char* path) {
  QL51::TFile file;
  if (!file.Open(path, QL51::eFileModeRead)) return std::string();
  std::string text(file.Size(), '\0');
  file.Read(&text[0], unsigned(text.size()));
  return text;
}

// Runs the dialog's script, draws its first frame and closes it. A script
// that fails or opens no dialog refuses the run.
inline void OpenToFirstFrame(QL51::TWindowManager* manager, const std::string& script) {
  Expect(manager->GetScript()->DoLuaString(script.c_str()) == 0, "the dialog's script failed");
  manager->Update();
  manager->DrawStack();
  glFinish();
  Expect(manager->GetTopModalWindow() != nullptr, "the dialog did not open");
  manager->_PopModal();
  manager->ClearDestroyedWindows();
}

// What one opening of a dialog made, loaded and drew in its first frame.
struct DialogLook {
  // A window below the dialog, in tree order, front first.
  struct Window {
    bool text = false;
    // Shown, with every window above it: its first frame drew it.
    bool drawn = false;
    QL51::TRect rect;  // on the screen
    // A text window's text and font.
    std::string words, face;
    unsigned size = 0;
    QL51::TColor colour;
    // A picture window's picture.
    std::string picture;
  };
  std::vector<Window> windows;
  int texts = 0;
  // The pictures the opening loaded, each once, in the order first loaded,
  // then those its picture windows found loaded already.
  std::vector<std::string> pictures;
  // What else the asset manager loaded meanwhile.
  std::vector<std::string> others;
  int triangles = 0;
  long lit = 0;
};

namespace detail {

inline void LookAtWindows(const QL51::TWindow* window, bool shown, DialogLook& look) {
  for (const QL51::TWindow* child : window->GetChildren()) {
    DialogLook::Window seen;
    seen.drawn = shown && (child->GetFlags() & QL51::TWindow::kVisible) != 0;
    seen.rect = child->GetWindowRect();
    if (const QL51::TText* text = dynamic_cast<const QL51::TText*>(child)) {
      seen.text = true;
      seen.words = text->GetText().get_utf8();
      seen.face = text->GetFontFace().get_utf8();
      seen.size = text->GetFontSize();
      seen.colour = text->GetColor();
      ++look.texts;
    } else if (const QL51::TImage* image = dynamic_cast<const QL51::TImage*>(child)) {
      if (image->GetTexture()) {
        seen.picture = image->GetTexture()->GetName().get_utf8();
      } else if (seen.drawn) {
        // A missing or unreadable picture is work that did not happen.
        Refuse("the picture window " + std::string(child->GetName().get_utf8()) + " was drawn without its picture");
      }
    }
    look.windows.push_back(seen);
    LookAtWindows(child, seen.drawn, look);
  }
}

// A Lua string literal of the text.
inline std::string LuaQuoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 32 || c == 127) {
      out += "\\" + std::to_string(int(c));
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}

inline int Channel(float value) { return value <= 0 ? 0 : value >= 1 ? 255 : int(value * 255 + 0.5f); }

}  // namespace detail

// Adds what the asset manager loaded to the look: each picture once, in
// order, and the other assets. A picture described by a file of its own
// (a strip of digits, an animated picture) counts among the others: its
// images are pictures of their own. A picture that did not load refuses the
// run.
inline void AddLoads(DialogLook& look, const std::vector<Load>& loads) {
  for (const Load& load : loads) {
    const bool described = load.name.size() > 4 && load.name.compare(load.name.size() - 4, 4, ".xml") == 0;
    if (!load.picture || described) {
      look.others.push_back(load.name);
      continue;
    }
    Expect(load.loaded, "the picture " + load.name + " did not load");
    if (std::find(look.pictures.begin(), look.pictures.end(), load.name) == look.pictures.end()) {
      look.pictures.push_back(load.name);
    }
  }
}

// Runs the dialog's script, draws its first frame and looks at what it
// made, loaded and drew before it closes it. Refused: a script that fails
// or opens no dialog, a warning line while it opens (a window the screen
// looks for and did not find), a first frame without lit pixels, a picture
// that did not load and a picture window drawn without its picture.
inline DialogLook LookAtDialog(QL51::TWindowManager* manager, const std::string& script) {
  DialogLook look;
  StartRecordingLoads();
  bool ran = false;
  {
    // A screen that does not find a window it looks for says so and opens
    // short: neither it nor a reference made from it stands for the screen.
    RefuseWarnings warnings("the dialog opened");
    ran = manager->GetScript()->DoLuaString(script.c_str()) == 0;
    manager->Update();
    TriangleCount count;
    manager->DrawStack();
    glFinish();
    look.triangles = count.Get();
  }
  const std::vector<Load> loads = StopRecordingLoads();
  Expect(ran, "the dialog's script failed");
  QL51::TModalWindow* dialog = manager->GetTopModalWindow();
  if (!Expect(dialog != nullptr, "the dialog did not open")) return look;
  look.lit = LitPixels();
  Expect(look.lit > 0, "the dialog's first frame has no lit pixels");
  detail::LookAtWindows(dialog, (dialog->GetFlags() & QL51::TWindow::kVisible) != 0, look);
  AddLoads(look, loads);
  for (const DialogLook::Window& w : look.windows) {
    if (!w.picture.empty() && std::find(look.pictures.begin(), look.pictures.end(), w.picture) == look.pictures.end()) {
      look.pictures.push_back(w.picture);
    }
  }
  manager->_PopModal();
  manager->ClearDestroyedWindows();
  return look;
}

// The plain dialog of a look: window for window, a text window where the
// look has one, with its text, font and place; a picture window with its
// picture where the look has one; and every other picture the opening
// loaded in a plain window's place (after the last window when there are
// more pictures than places), drawn whole at the dialog's corner. Other
// windows are plain windows. The texts and pictures the look's first frame
// did not draw lie in the first plain window, which is hidden, as the
// look's hidden ones lie in hidden windows.
inline std::string PlainDialog(const DialogLook& look) {
  std::set<std::string> placed;
  for (const DialogLook::Window& w : look.windows) {
    if (!w.picture.empty()) placed.insert(w.picture);
  }
  std::vector<std::string> loose;
  for (const std::string& picture : look.pictures) {
    if (!placed.count(picture)) loose.push_back(picture);
  }
  auto place = [](const QL51::TRect& r) {
    return "x = " + std::to_string(r.left) + ", y = " + std::to_string(r.top) + ", w = " +
           std::to_string(r.right - r.left) + ", h = " + std::to_string(r.bottom - r.top) + ", ";
  };
  auto name = [](size_t i) { return "'w" + std::to_string(i) + "'"; };
  // The windows in order; a plain window's place is left empty.
  std::vector<std::string> made(look.windows.size());
  std::vector<bool> shown(look.windows.size(), true);
  std::vector<size_t> plain;
  size_t nextLoose = 0;
  for (size_t i = 0; i < look.windows.size(); ++i) {
    const DialogLook::Window& w = look.windows[i];
    const std::string named = "name = " + name(i) + ", ";
    if (w.text) {
      made[i] = "Text { " + named + "label = " + detail::LuaQuoted("#" + w.words) + ", " + place(w.rect) +
                "font = { " + detail::LuaQuoted(w.face) + ", " + std::to_string(w.size) + ", Color(" +
                std::to_string(detail::Channel(w.colour.r)) + ", " + std::to_string(detail::Channel(w.colour.g)) +
                ", " + std::to_string(detail::Channel(w.colour.b)) + ") } },";
      shown[i] = w.drawn;
    } else if (!w.picture.empty()) {
      made[i] = "Bitmap { " + named + "image = " + detail::LuaQuoted(w.picture) + ", " + place(w.rect) + "},";
      shown[i] = w.drawn;
    } else if (nextLoose < loose.size()) {
      made[i] = "Bitmap { " + named + "image = " + detail::LuaQuoted(loose[nextLoose++]) + ", x = 0, y = 0 },";
    } else {
      plain.push_back(i);
    }
  }
  std::string hidden;
  for (size_t i = 0; i < made.size(); ++i) {
    if (!shown[i]) hidden += made[i];
  }
  std::string dialog = "PushModal('plain') MakeDialog { name = 'plain',";
  for (size_t i = 0; i < made.size(); ++i) {
    if (!plain.empty() && i == plain.front()) {
      dialog += "Window { name = " + name(i) + ", " + place(look.windows[i].rect) + hidden + "},";
    } else if (made[i].empty()) {
      dialog += "Window { name = " + name(i) + ", " + place(look.windows[i].rect) + "},";
    } else if (shown[i] || plain.empty()) {
      dialog += made[i];
    }
  }
  for (size_t i = look.windows.size(); nextLoose < loose.size(); ++i) {
    dialog += "Bitmap { name = " + name(i) + ", image = " + detail::LuaQuoted(loose[nextLoose++]) + ", x = 0, y = 0 },";
  }
  dialog += "}";
  if (!plain.empty()) return dialog + " SetWindowVisible(" + name(plain.front()) + ", false)";
  for (size_t i = 0; i < made.size(); ++i) {
    if (!shown[i]) dialog += " SetWindowVisible(" + name(i) + ", false)";
  }
  return dialog;
}

// Prints what the dialog held, loaded and drew beside its plain dialog, and
// refuses the run when the two did not load the same pictures.
inline bool SamePictures(const char* what, const DialogLook& dialog, const DialogLook& plain) {
  std::printf("%s: %zu windows (%d text windows), %zu pictures loaded, %d triangles drawn; the plain dialog: %zu "
              "windows (%d text windows), %zu pictures, %d triangles\n",
              what, dialog.windows.size(), dialog.texts, dialog.pictures.size(), dialog.triangles,
              plain.windows.size(), plain.texts, plain.pictures.size(), plain.triangles);
  for (const std::string& other : dialog.others) std::printf("  also loaded by the %s: %s\n", what, other.c_str());
  const std::set<std::string> a(dialog.pictures.begin(), dialog.pictures.end());
  const std::set<std::string> b(plain.pictures.begin(), plain.pictures.end());
  return Expect(!a.empty() && a == b, "the plain dialog did not load the same pictures") &&
         Expect(plain.texts == dialog.texts, "the plain dialog does not hold as many text windows");
}

}  // namespace zvbench
