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

#include <string>
#include <vector>

struct CreditsStyle {
  std::string headerColor;   // 8 lower-case hex digits
  std::string headerSize;    // decimal pixels
  std::string sectionColor;  // 8 lower-case hex digits
  std::string sectionSize;   // decimal pixels
};

// The longest line the reader takes in one piece, its line end included.
constexpr int kCreditsLineMax = 8192;

// One line as the file gave it, its line end still on (the last character
// is dropped), converted without the trailing line break.
std::string ConvertCreditsLine(const std::string& raw, const CreditsStyle& style);

// The whole text for those file lines; closing line breaks = height ÷
// fontSize, none when fontSize is not positive.
std::string BuildCreditsText(const std::vector<std::string>& rawLines, const CreditsStyle& style, int height,
                             int fontSize);

// Splits a file's content into lines the way the engine's line reader does
// (each with its line end, at most kCreditsLineMax - 1 bytes a piece).
std::vector<std::string> SplitCreditsLines(const std::string& content);

// The colour form the markup takes: "%02x%02x%02x%02x" of r, g, b, a × 255,
// truncated (each held to 0 .. 255).
std::string CreditsColor(float r, float g, float b, float a);
