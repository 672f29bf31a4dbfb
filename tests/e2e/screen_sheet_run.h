// Every screen of the game in the real program, drawn, each kept once as a
// picture for people to look at (the build's "screens" folder, with a
// contact sheet of them all), and checked from the window tree as the frame
// was presented: every window shown lies inside the screen (or wholly
// outside it, parked where the player never sees it; the modal windows that
// hold the others and the rolling credits aside) and every dimmer covers
// the whole screen.
//
// A run is the game played by scripted taps from its start. Every dialog
// gets two strips along its left edge, where no screen has a control: a tap
// on the upper one prints the window tree ("tree <n>: ..." lines, one a
// window shown), a tap on the lower one calls the next function of
// gScreenActions (for what the game opens from no button of the sample's
// own, such as the mini-games the floor opens for a seated actress). A shot
// taps the upper strip and keeps the next frame.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/drawn_frame.h"
#include "e2e/game_probe_run.h"
#include "e2e/game_run.h"
#include "hostkit/image.h"
#include "hostkit/screenshot.h"

namespace e2e {

inline const char kScreenSheetLua[] = R"(
function SWT_TRACE(text) print('trace: ' .. tostring(text) .. ' @' .. GetTimer()) end
local trees = 0
local function Tree()
  local tag = 'tree ' .. trees .. ': '
  trees = trees + 1
  print(tag .. 'top ' .. tostring(game_probe.topModal()) .. ' @' .. GetTimer())
  for _, w in ipairs(game_probe.windows()) do
    if w.shown then
      print(tag .. w.name .. '|' .. w.type .. '|' .. w.left .. ',' .. w.top .. ',' .. w.right .. ',' .. w.bottom ..
            '|' .. w.drawnRight .. ',' .. w.drawnBottom)
    end
  end
end
gScreenActions = {}
local function Act()
  local act = table.remove(gScreenActions, 1)
  if act then act() end
end
local makeDialog = MakeDialog
function MakeDialog(t)
  if t.name and not t.typename then
    table.insert(t, swtCustomButton { name = 'btnSheetTree', x = 0, y = 200, w = 16, h = 100, command = Tree })
    table.insert(t, swtCustomButton { name = 'btnSheetAct', x = 0, y = 320, w = 16, h = 100, command = Act })
  end
  return makeDialog(t)
end
)";

// The logical screen: 800 x 600 game units, 960 x 720 pixels.
constexpr int kScreenW = 960, kScreenH = 720;

// One screen to keep: its picture's name, the window that shows it is up,
// and the windows that dim what lies under it.
struct SheetShot {
  std::string name;
  std::string shows;
  std::vector<std::string> dimmers;
};

class ScreenSheetRun : public GameRun {
 public:
  // Frames of 200 ms: drawn frames are dear, and the screens need few.
  explicit ScreenSheetRun(const std::string& lua) {
    PreloadGameProbe(*this);
    DrawFrames();
    env["HOSTKIT_VIRTUAL_CLOCK"] = "200";
    AfterMain(std::string(kScreenSheetLua) + lua);
  }

  void TapAt(int ms, int x, int y) { input += Tap(ms, x, y); }
  void Act(int ms) { TapAt(ms, 4, 185); }
  void Type(int ms, const std::string& text) { input += std::to_string(ms) + " text " + text + "\n"; }
  void DragAt(int ms, int x0, int y0, int x1, int y1) {
    auto at = [](int x, int y) { return " 1 " + std::to_string(x) + " " + std::to_string(y) + "\n"; };
    input += std::to_string(ms) + " down" + at(x0, y0) + std::to_string(ms + 100) + " move" +
             at((x0 + x1) / 2, (y0 + y1) / 2) + std::to_string(ms + 200) + " move" + at(x1, y1) +
             std::to_string(ms + 300) + " up" + at(x1, y1);
  }
  // The window tree at `ms` and the frame after it.
  void Shoot(int ms, const SheetShot& shot) {
    TapAt(ms, 4, 125);
    input += std::to_string(ms + 100) + " screenshot " + shot.name + "\n";
    shots.push_back(shot);
    shotTimes.push_back(ms);
    lastMs = std::max(lastMs, ms + 100);
  }

  // From `ms` on, frames of `step` ms (a long wait on coarse frames: the
  // drawn frames are what the run's time goes to).
  void FrameStep(int ms, int step) {
    input += std::to_string(ms) + " frame-step " + std::to_string(step) + "\n";
    steps.emplace_back(ms, step);
  }

  RunResult Play() {
    Input(input);
    // The frames up to the last shot, at the steps asked for.
    int frames = 10, at = 0, step = 200;
    for (const auto& change : steps) {
      frames += (change.first - at) / step;
      at = change.first;
      step = change.second;
    }
    frames += (lastMs - at) / step;
    return StartGame(frames);
  }

  std::string input;
  std::vector<SheetShot> shots;
  std::vector<int> shotTimes;
  std::vector<std::pair<int, int>> steps;
  int lastMs = 0;
};

struct SheetWindow {
  std::string name, type;
  int left = 0, top = 0, right = 0, bottom = 0;
  int drawnRight = 0, drawnBottom = 0;
};

// The windows of the tree printed from `ms` on (within the frame the tap
// came in), and the top modal it named; empty when none was.
inline std::vector<SheetWindow> TreeAt(const RunResult& result, int ms, std::string* top) {
  std::string tag;
  for (const std::string& line : result.Lines("tree ")) {
    const size_t at = line.rfind(" @");
    const size_t colon = line.find(": top ");
    if (at == std::string::npos || colon == std::string::npos) continue;
    const int time = std::atoi(line.c_str() + at + 2);
    if (time >= ms && time < ms + 200) {
      tag = line.substr(0, colon + 2);
      *top = line.substr(colon + 6, at - colon - 6);
      break;
    }
  }
  std::vector<SheetWindow> windows;
  if (tag.empty()) return windows;
  for (const std::string& line : result.Lines(tag)) {
    std::vector<std::string> fields;
    std::istringstream in(line.substr(tag.size()));
    for (std::string field; std::getline(in, field, '|');) fields.push_back(field);
    if (fields.size() != 4) continue;
    SheetWindow w;
    w.name = fields[0];
    w.type = fields[1];
    char comma;
    std::istringstream(fields[2]) >> w.left >> comma >> w.top >> comma >> w.right >> comma >> w.bottom;
    std::istringstream(fields[3]) >> w.drawnRight >> comma >> w.drawnBottom;
    windows.push_back(w);
  }
  return windows;
}

// Checks each shot's tree and keeps its frame under the build's "screens"
// folder, then lays every frame kept there on one contact sheet.
inline void CheckAndKeep(const ScreenSheetRun& run, const RunResult& result) {
  const std::filesystem::path folder = std::filesystem::current_path() / "screens";
  std::filesystem::create_directories(folder);
  for (size_t n = 0; n < run.shots.size(); ++n) {
    const SheetShot& shot = run.shots[n];
    SCOPED_TRACE(shot.name);
    std::string top;
    const std::vector<SheetWindow> tree = TreeAt(result, run.shotTimes[n], &top);
    ASSERT_FALSE(tree.empty()) << "no window tree was printed\n" << result.output;
    const bool shown = std::any_of(tree.begin(), tree.end(), [&](const SheetWindow& w) { return w.name == shot.shows; });
    EXPECT_TRUE(shown) << shot.shows << " is not shown; the top modal is " << top;
    for (const SheetWindow& w : tree) {
      if (w.name.compare(0, 8, "btnSheet") == 0 || w.right <= w.left || w.bottom <= w.top) continue;
      // A modal window only holds the others (it grows to hold them, the
      // credits below the screen too), and the credits roll across the
      // screen from its foot to its top by moving their window.
      if (w.type == "TModalWindow" || w.type == "TScreen" || w.type == "wndCredits") continue;
      const int right = std::max(w.right, w.drawnRight), bottom = std::max(w.bottom, w.drawnBottom);
      // Parked off the screen, it shows nothing.
      const bool outside = right <= 0 || bottom <= 0 || w.left >= kScreenW || w.top >= kScreenH;
      const bool inside = w.left >= 0 && w.top >= 0 && right <= kScreenW && bottom <= kScreenH;
      EXPECT_TRUE(outside || inside) << "\"" << w.name << "\" (" << w.type << ") at " << w.left << "," << w.top
                                     << " to " << right << "," << bottom << " is cut by the screen's edge";
    }
    for (const std::string& dimmer : shot.dimmers) {
      const auto found = std::find_if(tree.begin(), tree.end(), [&](const SheetWindow& w) { return w.name == dimmer; });
      ASSERT_NE(found, tree.end()) << "the dimmer " << dimmer << " is not shown";
      EXPECT_TRUE(found->left <= 0 && found->top <= 0 && std::max(found->right, found->drawnRight) >= kScreenW &&
                  std::max(found->bottom, found->drawnBottom) >= kScreenH)
          << "the dimmer " << dimmer << " covers " << found->left << "," << found->top << " to "
          << std::max(found->right, found->drawnRight) << "," << std::max(found->bottom, found->drawnBottom) << " only";
    }
    const std::string png = std::filesystem::path(run.Screenshot()).parent_path() / (shot.name + ".png");
    const std::shared_ptr<hostkit::Image> frame = DrawnFrame(png);
    ASSERT_TRUE(frame) << "no frame was kept";
    EXPECT_EQ(frame->Width(), kScreenW);
    EXPECT_EQ(frame->Height(), kScreenH);
    std::filesystem::copy_file(png, folder / (shot.name + ".png"), std::filesystem::copy_options::overwrite_existing);
  }

  // The contact sheet: every screen kept, a quarter of its size, four a row
  // in the order of their names.
  std::vector<std::filesystem::path> frames;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".png" && entry.path().stem() != "contact_sheet") frames.push_back(entry.path());
  }
  std::sort(frames.begin(), frames.end());
  const int columns = 4, w = kScreenW / 4, h = kScreenH / 4, gap = 8;
  const int rows = int((frames.size() + columns - 1) / columns);
  const int sheetW = columns * (w + gap) + gap, sheetH = rows * (h + gap) + gap;
  std::vector<uint8_t> sheet(size_t(sheetW) * sheetH * 4, 40);
  for (size_t i = 0; i < frames.size(); ++i) {
    const std::shared_ptr<hostkit::Image> frame = hostkit::Image::FromFile(frames[i].string());
    if (!frame || frame->Width() != kScreenW || frame->Height() != kScreenH) continue;
    const int x0 = gap + int(i % columns) * (w + gap), y0 = gap + int(i / columns) * (h + gap);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const uint8_t* from = &frame->Rgba()[(size_t(y * 4) * kScreenW + size_t(x * 4)) * 4];
        // Rows bottom up, as the screenshot writer takes them.
        uint8_t* to = &sheet[(size_t(sheetH - 1 - (y0 + y)) * sheetW + size_t(x0 + x)) * 4];
        std::copy(from, from + 3, to);
        to[3] = 255;
      }
    }
  }
  for (size_t i = 3; i < sheet.size(); i += 4) sheet[i] = 255;
  const std::filesystem::path written = folder / ("contact_sheet." + std::to_string(::getpid()) + ".tmp");
  ASSERT_TRUE(hostkit::Screenshot::WritePng(written.string(), sheetW, sheetH, sheet.data()));
  std::filesystem::rename(written, folder / "contact_sheet.png");
}

}  // namespace e2e
