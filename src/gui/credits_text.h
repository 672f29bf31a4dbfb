#pragma once
// The credits file's light markup turned into the rich text the credits
// window lays out: "[[" opens a section, "[" a header, "]" or "]]" closes
// either; a line holding "|" is an empty line; every line is trimmed of
// blanks and tabs and ends with a line break. The text starts with one line
// break and ends with as many as fit the window at the font size.
//
// The text is laid out in a box as tall as the rows the scroll brings into
// view: the window's own height and, for a scroll that stops, the distance
// it rises past its place on the way to its stop (a window 720 pixels high
// that rises 1500 pixels shows 2220 rows of text). The window draws no text
// below that box, so the text is built once: a copy after it, for a
// looping scroll, could never show.
//
// The file is outside input: lines longer than the read buffer are cut into
// pieces as the engine's line reader gives them, nothing in a line can make
// markup other than the two styles, and no more lines are read than the
// box can show.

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

// The height of the box the credits are laid out in, for a window of that
// height whose scroll loops or stops at `stopY`: the window's height plus,
// for a scroll that stops below its place, the distance it rises to its
// stop; held to 0 .. kCreditsSideMax.
int CreditsBoxHeight(int windowHeight, bool loop, int stopY);

// The usual stop of a scroll that does not loop: where the last line that
// shows any text rests at the foot of a window of that height (0 when the
// text ends within the window), held to what the largest box can show
// below the window.
int CreditsUsualStop(const QL51::TTextGraphic& text, int windowHeight);

// The most file lines a box of that height can show: every line is at
// least as high as the smallest of the font, header and section sizes (held
// to 1 pixel at least); one more for a line cut by the box's edge.
int CreditsLinesShown(int height, int fontSize, const CreditsStyle& style);

// Splits a file's content into lines the way the engine's line reader does
// (each with its line end, at most kCreditsLineMax - 1 bytes a piece; "\r"
// ends a line as "\n" does, and "\r\n" reads as "\n").
std::vector<std::string> SplitCreditsLines(const std::string& content);

// The file's first `most` lines through the engine's line reader, with a
// line when it has more; none, with a line, when the file cannot be opened,
// and none without a line for no file.
std::vector<std::string> ReadCreditsLines(const QL51::str& file, int most);

// The credits as the window shows them: the lines of the file a box of
// `boxHeight` can show read, their text built for the window's height
// (`text` receives it), laid out horizontally centred at the top and
// wrapped, in a box of the window's width and `boxHeight` (both held to
// 0 .. kCreditsSideMax). Null when fontSize is not positive.
std::unique_ptr<QL51::TTextGraphic> LayOutCredits(const QL51::str& file, const CreditsStyle& style, int width,
                                                  int windowHeight, int boxHeight, const QL51::str& font,
                                                  int fontSize, const QL51::TColor& color, std::string* text);

// The colour form the markup takes: "%02x%02x%02x%02x" of r, g, b, a × 255,
// truncated (each held to 0 .. 255).
std::string CreditsColor(float r, float g, float b, float a);
