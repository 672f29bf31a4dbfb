// The small names the art generator can write over its pictures for people
// who debug the art (asset names and frame numbers), and the search that
// finds them again: a picture the player sees holds none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zvanim {

// The two colours labels are written in: dark on light art, light on dark.
constexpr uint32_t kLabelDark = 0xFF101010u, kLabelLight = 0xFFF0F0F0u;

// The label colour that reads on `colour`.
uint32_t LabelColour(uint32_t colour);

// Writes `text` in the 3 x 5 label font from (x, y) at `scale` pixels per
// font pixel, as far as it fits before `right`, into a picture of w x h
// 0xAARRGGBB words (rows from the top). Letters are upper case; characters
// the font lacks are left blank.
void WriteLabel(std::vector<uint32_t>& argb, int w, int h, const std::string& text, int x, int y, int right, int scale,
                uint32_t colour);

// Whether the picture (0xAARRGGBB words, or RGBA bytes) shows a label: two
// letters or digits of the label font side by side, in a label colour, at a
// scale the generator writes them (1 or 2).
bool HoldsLabel(const std::vector<uint32_t>& argb, int w, int h);
bool HoldsLabelRgba(const std::vector<uint8_t>& rgba, int w, int h);

}  // namespace zvanim
