// Animated figures drawn as a few pictures that key frames move, scale,
// turn and fade, instead of a drawn cell for every frame: the score card
// (its card sliding in, its gauge filling, its stars), the card's
// television, the judges' panel, the studios' banners, the main menu's
// title and bird, the loading spinner, the transitions' clapperboard, the
// finale's filming sign and the star actor's sign. A description names one
// with "look=<name>" on a figure line; it keeps the line's animations and
// frame counts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "anim/art_canvas.h"

namespace zvanim {

struct RigPicture {
  std::string name;
  // Its size, its registration point and the point it turns and scales
  // about, from its corner, in the file's lengths.
  int w = 0, h = 0, cx = 0, cy = 0;
  float pivotX = 0, pivotY = 0;
  // Draws it into the box (x, y, w, h) of a sheet, in pixels.
  std::function<void(Canvas&, float x, float y, float w, float h)> paint;
};

struct RigKey {
  int frame = 0, picture = 0;
  // Where the picture's registration point stands, in lengths from the
  // figure's point; its scale, its turn (degrees) and its alpha (0 to 255).
  float x = 0, y = 0, sx = 1, sy = 1, angle = 0;
  int alpha = 255;
  // Moves smoothly to the layer's next key.
  bool interpolate = false;
};

struct RigClip {
  std::string name;
  int frames = 1, fps = 8;
  // The pictures the clip shows (a clip with a sheet of its own has them
  // there), and its layers from the bottom up.
  std::vector<RigPicture> pictures;
  std::vector<std::vector<RigKey>> layers;
};

struct RigAnimation {
  std::string name;
  int frames = 1, fps = 8;
};

// A clip of the animation's name, length and speed, showing `pictures`.
RigClip ClipOf(const RigAnimation& a, std::vector<RigPicture> pictures = {});

// Pictures and keys laid out in pixels of the double-resolution screen,
// relative to the figure's point, stored in the file's lengths.
class RigBuilder {
 public:
  explicit RigBuilder(float pixels) : mPixels(pixels) {}

  // A picture of pw x ph pixels registered at (rx, ry) from its corner;
  // it turns and scales about that point too unless a pivot is given.
  RigPicture Picture(const std::string& name, float pw, float ph, float rx, float ry,
                     std::function<void(Canvas&, float, float, float, float)> paint, float pivotX = -1,
                     float pivotY = -1) const;

  // A key with the registration point at (x, y) pixels from the figure's
  // point.
  RigKey Key(int frame, int picture, float x, float y, float scale = 1, int alpha = 255, bool smooth = false) const;

 private:
  float mPixels;
};

// Whether a description may name the look for a figure.
bool IsFigureLook(const std::string& look);

// A look drawn twice over: the figure's pictures, in a list of that name,
// once per texture group (the first the one shown unless the game switches
// it). No list for a look of one set of pictures.
struct RigGroups {
  std::string list;
  std::vector<std::string> groups;
};
RigGroups RigLookGroups(const std::string& look);

// The clips of a figure of that look, one for each of its animations (in
// their order, with their frames and rates); `pixels` is how many pixels
// one of the file's lengths makes; `variant` picks the texture group of a
// look drawn twice over (its pictures keep their names and sizes). Empty
// for a look it does not know.
std::vector<RigClip> MakeRig(const std::string& look, uint32_t colour, float pixels,
                             const std::vector<RigAnimation>& animations, int variant = 0);

}  // namespace zvanim
