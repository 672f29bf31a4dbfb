// Small drawing and reading primitives on top of the GL state cache.
#pragma once

#include <boost/shared_ptr.hpp>

#include "zv/color.h"

namespace QL51 {

class TTexture;
struct TVert;

namespace GL {

// Synchronises the cache and draws the arrays the caller has set up.
void DrawMesh(int mode, TVert* vertices, unsigned int count, boost::shared_ptr<TTexture> texture,
              const unsigned short* indices, unsigned int indexCount);
// Outlines are not drawn on this device.
void DrawOutline(int mode, TVert* vertices, unsigned int count, const TColor& color, float width,
                 const unsigned short* indices, unsigned int indexCount);
// An untextured quad from (x1, y1) to (x2, y2) in the current projection.
void DrawRect(short x1, short y1, short x2, short y2);
void DrawTexturedRect(short x1, short y1, short x2, short y2, float s1, float t1, float s2, float t2);
// Reads BGRA pixels of the current target into an image `destWidth` pixels wide.
void ReadPixelsIntoSubImage(unsigned int x, unsigned int y, unsigned int width, unsigned int height,
                            unsigned int destWidth, unsigned int destHeight, unsigned char* dest);

}  // namespace GL
}  // namespace QL51
