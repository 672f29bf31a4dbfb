#pragma once
// The credits file's light markup turned into the rich text the credits
// window lays out: "[[" opens a section, "[" a header, "]" or "]]" closes
// either; a line holding "|" is an empty line; every line is trimmed of
// blanks and tabs and ends with a line break. The text starts with one line
// break, ends with as many as fit the window at the font size, and is given
// twice so that a looping scroll shows no gap.
//
// The file is outside input: lines longer than the read buffer are cut into
// pieces as the engine's line reader gives them, and nothing in a line can
// make markup other than the two styles.

#include <memory>
#include <string>
#include <vector>

#include "zv/color.h"
#include "zv/str.h"

namespace QL51 {
class TTextGraphic;
}

struct CreditsStyle {
  std::string headerColor;   // 8 lower-case hex digits
  std::string headerSize;    // decimal pixels
  std::string sectionColor;  // 8 lower-case hex digits
  std::string sectionSize;   // decimal pixels
};

// The longest line the reader takes in one piece, its line end included.
constexpr int kCreditsLineMax = 8192;

// The largest side of the box the credits are laid out in, in pixels: a
// taller window would ask for millions of closing line breaks and for a
// text picture no device can make.
constexpr int kCreditsSideMax = 2048;

// One line as the file gave it, its line end still on (the last character
// is dropped), converted without the trailing line break.
std::string ConvertCreditsLine(const std::string& raw, const CreditsStyle& style);

// The whole text for those file lines; closing line breaks = height (held
// to 0 .. kCreditsSideMax) ÷ fontSize, none when fontSize is not
// positive.
std::string BuildCreditsText(const std::vector<std::string>& rawLines, const CreditsStyle& style, int height,
                             int fontSize);

// Splits a file's content into lines the way the engine's line reader does
// (each with its line end, at most kCreditsLineMax - 1 bytes a piece; "\r"
// ends a line as "\n" does, and "\r\n" reads as "\n").
std::vector<std::string> SplitCreditsLines(const std::string& content);

// The file's lines through the engine's line reader; none, with a line,
// when the file cannot be opened, and none without a line for no file.
std::vector<std::string> ReadCreditsLines(const QL51::str& file);

// The credits as the window shows them: the file read, its text built for
// the window's height (`text` receives it), laid out horizontally centred
// at the top and wrapped, in a box of the window's width and height (both
// held to 0 .. kCreditsSideMax). Null when fontSize is not positive.
std::unique_ptr<QL51::TTextGraphic> LayOutCredits(const QL51::str& file, const CreditsStyle& style, int width,
                                                  int height, const QL51::str& font, int fontSize,
                                                  const QL51::TColor& color, std::string* text);

// The colour form the markup takes: "%02x%02x%02x%02x" of r, g, b, a × 255,
// truncated (each held to 0 .. 255).
std::string CreditsColor(float r, float g, float b, float a);
