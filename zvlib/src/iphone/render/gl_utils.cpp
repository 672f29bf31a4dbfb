/*
 * Draws and reads pixels through the state cache: a primitive sets its wanted flags, synchronises,
 * and then calls GL. The rectangles' arrays are local client memory, which GL reads during the
 * draw call itself, so they live long enough. Their enable flags are cleared only in the wanted
 * state and go off in GL at the next synchronisation.
 */
#include "iphone/render/gl_utils.h"

#include <cstring>
#include <vector>

#include "iphone/render/gl_api.h"
#include "iphone/render/gl_state_cache.h"

namespace QL51 {
namespace GL {

// The vertices and the texture passed in are ignored: the array pointers and the cache's wanted
// texture must be set beforehand. With indices only indexCount matters, otherwise only count.
void DrawMesh(int mode, TVert*, unsigned int count, boost::shared_ptr<TTexture>, const unsigned short* indices,
              unsigned int indexCount) {
  TGlStateCache::GetInstance()->SynchronizeQlAndGlStates();
  if (indices) {
    GlApi().DrawElements(GLenum(mode), GLsizei(indexCount), GL_UNSIGNED_SHORT, indices);
  } else {
    GlApi().DrawArrays(GLenum(mode), 0, GLsizei(count));
  }
}

void DrawOutline(int, TVert*, unsigned int, const TColor&, float, const unsigned short*, unsigned int) {}

void DrawRect(short x1, short y1, short x2, short y2) {
  TGlStateCache* cache = TGlStateCache::GetInstance();
  // Strip order, two corners along y1 and then two along y2, gives the quad's two triangles; uv in
  // DrawTexturedRect follows the same order.
  const GLshort corners[] = {x1, y1, x2, y1, x1, y2, x2, y2};
  cache->SetEnabled(TGlStateCache::kVertexArray, true);
  cache->SynchronizeQlAndGlStates();
  GlApi().VertexPointer(2, GL_SHORT, 0, corners);
  GlApi().DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  cache->SetEnabled(TGlStateCache::kVertexArray, false);
}

void DrawTexturedRect(short x1, short y1, short x2, short y2, float s1, float t1, float s2, float t2) {
  TGlStateCache* cache = TGlStateCache::GetInstance();
  const GLfloat uv[] = {s1, t1, s2, t1, s1, t2, s2, t2};
  cache->SetEnabled(TGlStateCache::kTextureCoordArray, true);
  cache->SynchronizeQlAndGlStates();
  GlApi().TexCoordPointer(2, GL_FLOAT, 0, uv);
  DrawRect(x1, y1, x2, y2);
  cache->SetEnabled(TGlStateCache::kTextureCoordArray, false);
}

void ReadPixelsIntoSubImage(unsigned int x, unsigned int y, unsigned int width, unsigned int height,
                            unsigned int destWidth, unsigned int, unsigned char* dest) {
  TGlStateCache::GetInstance()->SynchronizeQlAndGlStates();
  if (width == 0 || height == 0) return;
  // Read as RGBA, which every GL offers, and swap to blue, green, red, alpha.
  std::vector<unsigned char> rows(size_t(width) * height * 4);
  GlApi().ReadPixels(GLint(x), GLint(y), GLsizei(width), GLsizei(height), GL_RGBA, GL_UNSIGNED_BYTE,
                     rows.data());
  for (unsigned int row = 0; row < height; ++row) {
    // Row starts in dest are destWidth pixels apart: with destWidth 100, row 2 starts at byte 800.
    // Rows stay in GL's order, lowest first.
    unsigned char* out = dest + size_t(row) * destWidth * 4;
    const unsigned char* in = rows.data() + size_t(row) * width * 4;
    for (unsigned int i = 0; i < width; ++i) {
      out[i * 4] = in[i * 4 + 2];
      out[i * 4 + 1] = in[i * 4 + 1];
      out[i * 4 + 2] = in[i * 4];
      out[i * 4 + 3] = in[i * 4 + 3];
    }
  }
}

}  // namespace GL
}  // namespace QL51
