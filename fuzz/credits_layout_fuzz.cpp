// Feeds arbitrary bytes to the credits window's whole path as a credits
// file: read through the engine's line reader, built into the window's
// text and laid out in the window's box, as the window does; the first
// five bytes choose the window's width and height (up to far beyond a
// screen), the font size and how far the scroll rises past its place. Then asks the laid-out text its bounds and
// draws it into a small picture. No more lines may be read than the box
// shows, and the closing line breaks must stay within what the largest box
// the credits are laid out in holds; the usual stop, where the last line
// rests in view, must keep the window and the rows it rises past within
// that box.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/text/text_draw_context.h"
#include "fuzz_support.h"
#include "gui/credits_text.h"
#include "zv/text_graphic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  zvfuzz::QuietDiagnostics quiet;
  const int width = (data[0] << 4) | (data[1] >> 4);
  // Heights up to 2^20 pixels: a window script can ask for any.
  const int height = ((data[1] & 0x0F) << 16) | (data[2] << 8) | data[3];
  const int fontSize = data[4] % 64;
  const int box = CreditsBoxHeight(height, false, (data[4] >> 6) * 700);
  if (box < 0 || box > kCreditsSideMax) __builtin_trap();
  const zvfuzz::MemoryInput input("fuzz/credits.txt", data + 5, size - 5);
  const CreditsStyle style{"ffd778ff", "30", "8cc8ffff", "36"};
  std::string text;
  const std::unique_ptr<QL51::TTextGraphic> graphic =
      LayOutCredits("fuzz/credits.txt", style, width, height, box, "", fontSize, QL51::TColor(1, 1, 1, 1), &text);
  if (fontSize <= 0) {
    if (graphic) __builtin_trap();
    return 0;
  }
  if (!graphic) __builtin_trap();
  // The text ends in at most the box's height in line breaks beyond the
  // file's own, and holds no more file lines than the box shows.
  const int most = CreditsLinesShown(box, fontSize, style);
  if (most > kCreditsSideMax + 1) __builtin_trap();
  const std::vector<std::string> lines = ReadCreditsLines("fuzz/credits.txt", most);
  if (lines.size() > size_t(most)) __builtin_trap();
  size_t breaks = 0;
  for (size_t at = text.size(); at > 0 && text[at - 1] == '\n'; --at) ++breaks;
  if (breaks > size_t(kCreditsSideMax / fontSize) + lines.size() + 1) __builtin_trap();
  const int usual = CreditsUsualStop(*graphic, height);
  if (usual < 0 || (long long)std::min(height, kCreditsSideMax) + usual > kCreditsSideMax) __builtin_trap();
  QL51::TRect bounds;
  graphic->GetTextBounds(&bounds, 1);
  std::vector<QL51::TColor32> pixels(64 * 64);
  QL51::TTextGraphic_DrawContext::Draw(*graphic, QL51::TVec2(0, 0), 64, 0.25f, 1,
                                       QL51::TTextPixelTarget{pixels.data(), 64, 64, 64});
  return 0;
}
