// The reference side of the sprite benchmarks: a minimal raw OpenGL ES 1.1
// program that draws blended, textured squares from client arrays with its
// fixed-function state set by hand; the scattered square positions both
// sides draw; and the frame-time figures printed after the run.
#pragma once

#include <GLES/gl.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"

namespace zvbench {

struct Spot {
  float x;
  float y;
};

// `count` top-left corners of `side` x `side` squares spread over a
// `width` x `height` screen, wholly inside it; the same every run.
inline std::vector<Spot> ScatterSquares(int count, int width, int height, int side) {
  std::vector<Spot> spots;
  unsigned seed = 7;
  for (int i = 0; i < count; ++i) {
    seed = seed * 1103515245u + 12345u;
    const float x = float((seed >> 8) % unsigned(width - side));
    seed = seed * 1103515245u + 12345u;
    const float y = float((seed >> 8) % unsigned(height - side));
    spots.push_back({x, y});
  }
  return spots;
}

// A GL texture of 0xAARRGGBB words, rows from the top, read through
// `filter` (linearly filtered unless said: GL_NEAREST reads it texel for
// texel, as the engine reads a picture drawn texel for pixel).
inline GLuint UploadRawTexture(const std::vector<uint32_t>& argb, int width, int height, GLint filter = GL_LINEAR) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  std::vector<uint8_t> rgba;
  for (uint32_t c : argb) {
    rgba.push_back(uint8_t(c >> 16));
    rgba.push_back(uint8_t(c >> 8));
    rgba.push_back(uint8_t(c));
    rgba.push_back(uint8_t(c >> 24));
  }
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

// Squares gathered as two white triangles each, drawn in one call per
// texture. The arrays keep their room between frames.
class RawQuadBatch {
 public:
  // Orthographic pixels on a `width` x `height` screen, alpha blending,
  // texturing and the three client arrays on. What it changes is kept and
  // given back by End, so that the engine's renderer, whose state cache
  // believes GL is as it left it, still draws right after a raw frame.
  static void Begin(int width, int height) {
    Saved& s = saved();
    glGetIntegerv(GL_VIEWPORT, s.viewport);
    glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
    glGetIntegerv(GL_BLEND_SRC, &s.blendSrc);
    glGetIntegerv(GL_BLEND_DST, &s.blendDst);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &s.arrayBuffer);
    for (size_t i = 0; i < kSavedCaps; ++i) s.on[i] = glIsEnabled(kCaps[i]);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrthof(0, GLfloat(width), GLfloat(height), 0, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
  }

  // Waits for GL to finish the frame and gives back what Begin changed.
  static void End() {
    glFinish();
    const Saved& s = saved();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GLenum(s.matrixMode));
    glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
    glBlendFunc(GLenum(s.blendSrc), GLenum(s.blendDst));
    glBindTexture(GL_TEXTURE_2D, GLuint(s.texture));
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(s.arrayBuffer));
    for (size_t i = 0; i < kSavedCaps; ++i) {
      const bool client = kCaps[i] == GL_VERTEX_ARRAY || kCaps[i] == GL_TEXTURE_COORD_ARRAY || kCaps[i] == GL_COLOR_ARRAY;
      if (client) {
        (s.on[i] ? glEnableClientState : glDisableClientState)(kCaps[i]);
      } else {
        (s.on[i] ? glEnable : glDisable)(kCaps[i]);
      }
    }
  }

  void Clear() {
    mPositions.clear();
    mUVs.clear();
    mColors.clear();
  }

  // A square with its top-left corner at `spot`, showing the texture's
  // columns from `u0` to `u1`.
  void Add(const Spot& spot, int side, GLfloat u0 = 0, GLfloat u1 = 1) {
    const GLfloat l = spot.x, top = spot.y, r = l + side, b = top + side;
    const GLfloat p[] = {l, top, 0, r, top, 0, r, b, 0, l, top, 0, r, b, 0, l, b, 0};
    const GLfloat uv[] = {u0, 0, u1, 0, u1, 1, u0, 0, u1, 1, u0, 1};
    mPositions.insert(mPositions.end(), p, p + 18);
    mUVs.insert(mUVs.end(), uv, uv + 12);
    mColors.insert(mColors.end(), 24, 255);
  }

  // Any quad: its four corners in drawing order (top-left, top-right,
  // bottom-right, bottom-left of the picture), the texture rectangle it
  // shows and the colour its texture is multiplied by (0xAARRGGBB).
  void AddQuad(const Spot corners[4], GLfloat u0, GLfloat v0, GLfloat u1, GLfloat v1, uint32_t argb = 0xFFFFFFFFu) {
    const Spot* c = corners;
    const GLfloat p[] = {c[0].x, c[0].y, 0, c[1].x, c[1].y, 0, c[2].x, c[2].y, 0,
                         c[0].x, c[0].y, 0, c[2].x, c[2].y, 0, c[3].x, c[3].y, 0};
    const GLfloat uv[] = {u0, v0, u1, v0, u1, v1, u0, v0, u1, v1, u0, v1};
    const GLubyte rgba[] = {GLubyte(argb >> 16), GLubyte(argb >> 8), GLubyte(argb), GLubyte(argb >> 24)};
    mPositions.insert(mPositions.end(), p, p + 18);
    mUVs.insert(mUVs.end(), uv, uv + 12);
    for (int i = 0; i < 6; ++i) mColors.insert(mColors.end(), rgba, rgba + 4);
  }

  void Draw(GLuint texture) const {
    glBindTexture(GL_TEXTURE_2D, texture);
    glVertexPointer(3, GL_FLOAT, 0, mPositions.data());
    glTexCoordPointer(2, GL_FLOAT, 0, mUVs.data());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, mColors.data());
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(mPositions.size() / 3));
  }

 private:
  static constexpr size_t kSavedCaps = 6;
  static constexpr GLenum kCaps[kSavedCaps] = {GL_DEPTH_TEST,   GL_BLEND,          GL_TEXTURE_2D,
                                               GL_VERTEX_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY};
  struct Saved {
    GLint viewport[4];
    GLint matrixMode, blendSrc, blendDst, texture, arrayBuffer;
    GLboolean on[kSavedCaps];
  };
  static Saved& saved() {
    static Saved s;
    return s;
  }

  std::vector<GLfloat> mPositions;
  std::vector<GLfloat> mUVs;
  std::vector<GLubyte> mColors;
};

}  // namespace zvbench
