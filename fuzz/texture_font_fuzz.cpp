// Feeds arbitrary bytes to the texture font as an MVC4 file and draws a line
// of every glyph code the file names (and a few it may not) into a small
// texture, plain and outlined, at several heights and alignments: no read
// may leave the file and no write the texture.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "razu5/display/swt_texture_font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  const zvfuzz::MemoryInput input("fonts/fuzz.mvec", data, size);
  // The codes of the first records, as text.
  std::string text = "Take 1";
  for (size_t at = 12; at + 4 <= size && text.size() < 24; at += 18) {
    const uint32_t code = uint32_t(data[at]) | uint32_t(data[at + 1]) << 8;
    if (code >= 0x20 && code < 0x7F) text += char(code);
  }
  for (float outline : {0.0f, 3.0f}) {
    swtTextureFont font("fonts/fuzz.mvec", 48, 24, QL51::TColor32(255, 255, 255, 255), outline,
                        QL51::TColor32(0, 0, 255, 255));
    font.setHorizontalAlign(outline > 0 ? swtTextureFont::ALIGN_CENTER : swtTextureFont::ALIGN_RIGHT);
    font.setVerticalAlign(outline > 0 ? swtTextureFont::ALIGN_MIDDLE : swtTextureFont::ALIGN_BOTTOM);
    font.setFontHeight(outline > 0 ? 40 : 12);
    font.setText(text.c_str());
    volatile int width = font.getTextWidth(text.c_str());
    (void)width;
  }
  return 0;
}
