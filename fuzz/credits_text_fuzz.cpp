// Feeds arbitrary bytes to the credits reader as a credits file: the text
// built must hold only the two styles' markup the reader writes, every other
// "<" escaped, and the closing line breaks must follow the window's height
// and font size whatever the file holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gui/credits_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  const CreditsStyle style{"ffd778ff", "30", "8cc8ffff", "36"};
  const std::vector<std::string> lines = SplitCreditsLines(content);
  for (const std::string& line : lines) {
    if (line.size() >= size_t(kCreditsLineMax)) __builtin_trap();
  }
  const std::string text = BuildCreditsText(lines, style, 640, 28);
  // One leading break, one per line, then the closing ones.
  const size_t closing = 640 / 28;
  if (text.size() < 1 + lines.size() + closing || text.front() != '\n' ||
      text.find_first_not_of('\n', text.size() - closing) != std::string::npos) {
    __builtin_trap();
  }
  // Every "<" opens the reader's own markup or is escaped.
  for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
    const bool own = text.compare(at, 12, "<font color=") == 0 || text.compare(at, 7, "</font>") == 0;
    const bool escaped = at > 0 && text[at - 1] == '\\';
    if (!own && !escaped) __builtin_trap();
  }
  // A font size of 0 divides nothing.
  (void)BuildCreditsText(lines, style, 640, 0);
  return 0;
}
