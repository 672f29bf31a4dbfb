// What the end-to-end tests of the screens between the levels share: the
// real game with a player made at start-up whose progress and earnings the
// test sets, a stand-in map that opens the screen or level under test, the
// game's state printed from the screens' scripts, and drags as scripted
// touches.
#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "e2e/drawn_frame.h"
#include "e2e/game_screen_run.h"
#include "support/file_bytes.h"

namespace e2e {

// The store's Done, in screen points.
constexpr int kStoreDoneX = 438, kStoreDoneY = 339;
// Screen points: the food maker's tag where it is drawn, the buy window's
// yes and no.
constexpr int kMakerTagX = 69, kMakerTagY = 279;
constexpr int kYesX = 179, kYesY = 166, kNoX = 299, kNoY = 166;
// The better food maker's colour in the sample art, and the gold star
// a piece of furniture of the better grade wears.
constexpr unsigned kFoodMaker2 = 0xC8782F, kUpgradeStar = 0xF2C12E;
// The price tags' looks (tools/anim/art_store_tags.*): the card of an
// affordable tag, lit, pressed, and of one the money does not reach, the red
// stroke over that one's coin, and the string a tag hangs from.
constexpr unsigned kTagNormal = 0xE8C33A, kTagLit = 0xFFF08A, kTagPressed = 0xB89A20, kTagOff = 0x6E6E8C;
constexpr unsigned kTagStroke = 0xD03030, kTagString = 0x4A3420;
// The buy window's panel (tools/sample_art.txt "upgradestore_buy_window").
constexpr unsigned kStoreBuyWindow = 0x2E4A6B;

// Appended to the store's script: its state and what it says of the coming
// level printed when it opens, and its state after each purchase.
inline const char kStoreReport[] = R"(
print('store: money=' .. GetState('MoneyStart') .. ' offers=' .. GetState('NumUpgradeStart') ..
      ' afford=' .. GetState('AffordFuncUpgrade'))
print('coming: ' .. GetLabel('txtStoreComingTitle') .. ' | ' .. GetLabel('txtStoreComingText'))
local yes = gfn_BuyAskYes
function gfn_BuyAskYes()
  yes()
  print('bought: order=' .. GetState('PurchaseOrder') .. ' item=' .. GetState('ItemName') ..
        ' left=' .. GetState('MoneyLeft'))
end
)";

// A player "Ann" (made once) with the first level passed; `lua` runs after.
inline std::string PlayerWith(const std::string& lua) {
  return std::string(kTimedTraces) +
         "if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') end\n"
         "gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 1)\n" +
         lua + "\n";
}

// Play on the menu opens the map, which the test replaces with `lua`.
inline void MapRuns(GameRun& run, const std::string& lua) {
  zvtest::WriteFile(run.Script("metamap.lua"), "SWT_TRACE('metamap')\n" + lua + "\n");
}

// Appends Lua to a bundle script (run once its windows are made).
inline void Append(GameRun& run, const std::string& script, const std::string& lua) {
  zvtest::WriteFile(run.Script(script), zvtest::ReadFile(run.Script(script)) + "\n" + lua + "\n");
}

// Touch down at one point, move to another and lift there, from `ms` on.
inline std::string Drag(int ms, int x0, int y0, int x1, int y1) {
  auto at = [](int x, int y) { return " 1 " + std::to_string(x) + " " + std::to_string(y) + "\n"; };
  return std::to_string(ms) + " down" + at(x0, y0) + std::to_string(ms + 60) + " move" +
         at((x0 + x1) / 2, (y0 + y1) / 2) + std::to_string(ms + 120) + " move" + at(x1, y1) +
         std::to_string(ms + 180) + " up" + at(x1, y1);
}

// How many pixels of the last frame, or of the one the input kept by name,
// have exactly that colour (0xRRGGBB).
inline int CountColour(const GameRun& run, unsigned colour, const std::string& frame = std::string()) {
  const std::shared_ptr<hostkit::Image> image = e2e::DrawnFrame(run.Frame(frame));
  if (!image) return -1;
  int count = 0;
  const std::vector<uint8_t>& rgba = image->Rgba();
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    if (((unsigned(rgba[i]) << 16) | (unsigned(rgba[i + 1]) << 8) | rgba[i + 2]) == colour) ++count;
  }
  return count;
}

// A frame the input kept by name ("<ms> screenshot <name>"), beside the
// run's last frame.
inline std::string NamedFrame(const GameRun& run, const std::string& name) { return run.Frame(name); }

// How many pixels of a box of the frame (pixels: left, top, right, bottom,
// the right and bottom edges left out) have exactly that colour (0xRRGGBB).
inline int ColourInBox(const std::string& png, unsigned colour, int left, int top, int right, int bottom) {
  const std::shared_ptr<hostkit::Image> image = e2e::DrawnFrame(png);
  if (!image) return -1;
  int count = 0;
  for (int y = std::max(top, 0); y < bottom && y < image->Height(); ++y) {
    for (int x = std::max(left, 0); x < right && x < image->Width(); ++x) {
      const uint8_t* p = &image->Rgba()[(size_t(y) * image->Width() + x) * 4];
      if (((unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2]) == colour) ++count;
    }
  }
  return count;
}

// As StartGame.
inline RunResult PlayLoaded(GameRun& run, int frames) {
  run.env["HOSTKIT_FRAME_LIMIT"] = std::to_string(frames);
  return run.Start(ZV_SPINDRELL_EXE);
}

// The first line that starts with the prefix; empty when none.
inline std::string LineOf(const RunResult& result, const std::string& prefix) {
  const std::vector<std::string> lines = result.Lines(prefix);
  return lines.empty() ? std::string() : lines.front();
}

}  // namespace e2e
