// A renderer on an offscreen OpenGL ES 1.1 context sized like a phone held
// upright (320 x 480), pixels read back in the engine's rows (row 0 at the
// top), and a counting layer around GL's entry points that sees every call
// the renderer's device code makes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hostkit/gl_context.h"
#include "hostkit/screen.h"
#include "hostkit/settings.h"
#include "hostkit/view.h"
#include "iphone/render/gl_api.h"
#include "iphone/render/gl_state_cache.h"
#include "support/test_paths.h"
#include "zv/color.h"
#include "zv/effect.h"
#include "zv/renderer.h"
#include "zv/surface_texture.h"
#include "zv/vertex_set.h"

namespace zvtest {

// A colour as eight hexadecimal digits, for failure messages.
inline std::string Hex(QL51::TColor32 c) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", c.value);
  return text;
}

// Channels within one step of rounding.
inline bool Near(QL51::TColor32 a, QL51::TColor32 b) {
  auto close = [](int x, int y) { return x - y <= 1 && y - x <= 1; };
  return close(a.Red(), b.Red()) && close(a.Green(), b.Green()) && close(a.Blue(), b.Blue()) &&
         close(a.Alpha(), b.Alpha());
}

// Counts GL calls by name while installed; the real GL still runs.
class GlCallCounter {
 public:
  // A counter made while another lives shares its counts.
  GlCallCounter() {
    Reset();
    if (sDepth++ > 0) return;
    sReal = QL51::GlApi();
    QL51::TGlApi& api = QL51::GlApi();
    api.DrawArrays = [](GLenum m, GLint f, GLsizei c) {
      Count("DrawArrays");
      sDraws.push_back({int(m), int(c)});
      sReal.DrawArrays(m, f, c);
    };
    api.DrawElements = [](GLenum m, GLsizei c, GLenum t, const void* i) {
      Count("DrawElements");
      sDraws.push_back({int(m), int(c)});
      const unsigned short* indices = static_cast<const unsigned short*>(i);
      sIndices.assign(indices, indices + c);
      sReal.DrawElements(m, c, t, i);
    };
    api.Enable = [](GLenum c) { Count("Enable:" + std::to_string(c)), sReal.Enable(c); };
    api.Disable = [](GLenum c) { Count("Disable:" + std::to_string(c)), sReal.Disable(c); };
    api.BlendFunc = [](GLenum s, GLenum d) { Count("BlendFunc"), sReal.BlendFunc(s, d); };
    api.Scissor = [](GLint x, GLint y, GLsizei w, GLsizei h) {
      Count("Scissor");
      sScissors.push_back({x, y, w, h});
      sReal.Scissor(x, y, w, h);
    };
    api.Viewport = [](GLint x, GLint y, GLsizei w, GLsizei h) { Count("Viewport"), sReal.Viewport(x, y, w, h); };
    api.BindTexture = [](GLenum t, GLuint n) { Count("BindTexture"), sReal.BindTexture(t, n); };
    api.TexParameteri = [](GLenum t, GLenum p, GLint v) {
      Count("TexParameteri:" + std::to_string(p) + ":" + std::to_string(v)), sReal.TexParameteri(t, p, v);
    };
    api.LoadMatrixf = [](const GLfloat* m) { Count("LoadMatrixf"), sReal.LoadMatrixf(m); };
    api.ColorMask = [](GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
      Count("ColorMask"), sReal.ColorMask(r, g, b, a);
    };
    api.Lightfv = [](GLenum l, GLenum p, const GLfloat* v) { Count("Lightfv"), sReal.Lightfv(l, p, v); };
  }
  ~GlCallCounter() {
    if (--sDepth == 0) QL51::GlApi() = sReal;
  }
  GlCallCounter(const GlCallCounter&) = delete;
  GlCallCounter& operator=(const GlCallCounter&) = delete;

  int operator[](const std::string& name) const {
    auto found = sCounts.find(name);
    return found == sCounts.end() ? 0 : found->second;
  }
  int Draws() const { return (*this)["DrawArrays"] + (*this)["DrawElements"]; }
  int Enables(GLenum cap) const { return (*this)["Enable:" + std::to_string(cap)]; }
  const std::vector<std::vector<int>>& Scissors() const { return sScissors; }
  // Every draw call as (GL mode, vertex or index count), and the indices of
  // the last indexed one.
  const std::vector<std::pair<int, int>>& DrawList() const { return sDraws; }
  const std::vector<unsigned short>& LastIndices() const { return sIndices; }
  void Reset() {
    sCounts.clear();
    sScissors.clear();
    sDraws.clear();
    sIndices.clear();
  }

 private:
  static void Count(const std::string& name) { ++sCounts[name]; }
  static inline QL51::TGlApi sReal;
  static inline int sDepth = 0;
  static inline std::map<std::string, int> sCounts;
  static inline std::vector<std::vector<int>> sScissors;
  static inline std::vector<std::pair<int, int>> sDraws;
  static inline std::vector<unsigned short> sIndices;
};

// Expects the pixel at (x, y) of the bound framebuffer within one step of
// the colour; for tests of RenderFixture.
#define EXPECT_PIXEL(x, y, expected)                                                                   \
  do {                                                                                                 \
    const QL51::TColor32 got = Pixel(x, y);                                                            \
    EXPECT_TRUE(::zvtest::Near(got, expected))                                                         \
        << "pixel (" << x << ", " << y << "): " << ::zvtest::Hex(got) << " expected " << ::zvtest::Hex(expected); \
  } while (0)

class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 480;

  void SetUp() override {
    ASSERT_TRUE(Context());
    ASSERT_TRUE(hostkit::GLContext::SetCurrent(Context()));
    ResetGl();
    QL51::TGlStateCache::ResetInstance();
    renderer = QL51::TRenderer::GetInstance();
    renderer->SetOption("initcache", "1");
    renderer->SetOption("width", "320");
    renderer->SetOption("height", "480");
    renderer->PushClippingRectangle(QL51::TURect(0, 0, kWidth, kHeight));
    Clear(QL51::TColor32(0, 0, 0, 255));
  }

  void TearDown() override {
    QL51::TRenderer::ShutDown();
    QL51::TGlStateCache::ResetInstance();
  }

  // GL's own start state, whatever the last test left.
  static void ResetGl() {
    if (QL51::GlApi().BindFramebufferOES) QL51::GlApi().BindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
    for (GLenum cap : {GL_BLEND, GL_SCISSOR_TEST, GL_DEPTH_TEST, GL_ALPHA_TEST, GL_CULL_FACE, GL_LIGHTING,
                       GL_TEXTURE_2D, GL_LIGHT0, GL_LIGHT1, GL_LIGHT2, GL_LIGHT3}) {
      glDisable(cap);
    }
    for (GLenum array : {GL_VERTEX_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY, GL_NORMAL_ARRAY}) {
      glDisableClientState(array);
    }
    glBlendFunc(GL_ONE, GL_ZERO);
    glAlphaFunc(GL_ALWAYS, 0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glColor4f(1, 1, 1, 1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glViewport(0, 0, kWidth, kHeight);
    glScissor(0, 0, kWidth, kHeight);
    for (GLenum mode : {GL_PROJECTION, GL_MODELVIEW}) {
      glMatrixMode(mode);
      glLoadIdentity();
    }
  }

  // One context for the whole program: GL's libraries stay loaded until the
  // process ends, as they do in the game.
  static hostkit::GLContext* Context() {
    static std::unique_ptr<hostkit::GLContext> context = [] {
      static TempDir dir;
      hostkit::Settings::Current() = hostkit::Settings();
      hostkit::Settings::Current().home = dir.path();
      hostkit::Settings::Current().bundlePath = dir.path();
      std::unique_ptr<hostkit::GLContext> made = hostkit::GLContext::Create(1);
      if (!made || !hostkit::GLContext::SetCurrent(made.get())) return std::unique_ptr<hostkit::GLContext>();
      hostkit::View view(hostkit::MakeRect(0, 0, kWidth, kHeight));
      int w = 0, h = 0;
      if (!made->RenderbufferStorageFromDrawable(view, &w, &h) || w != kWidth || h != kHeight) {
        return std::unique_ptr<hostkit::GLContext>();
      }
      return made;
    }();
    return context.get();
  }

  // The whole screen in one colour, outside any frame.
  void Clear(QL51::TColor32 color) {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(color.Red() / 255.0f, color.Green() / 255.0f, color.Blue() / 255.0f, color.Alpha() / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    QL51::TGlStateCache::ResetInstance();
  }

  // The pixel at (x, y) of the bound framebuffer, y counted from the top of
  // a target `height` rows high, as 0xAARRGGBB.
  static QL51::TColor32 Pixel(int x, int y, int height = kHeight) {
    uint8_t rgba[4] = {0, 0, 0, 0};
    glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return QL51::TColor32(rgba[0], rgba[1], rgba[2], rgba[3]);
  }

  // A texture of one colour.
  static boost::shared_ptr<QL51::TTexture> SolidTexture(unsigned side, QL51::TColor32 color,
                                                        const char* name = "solid") {
    boost::shared_ptr<QL51::TTexture> texture =
        QL51::TTexture::Create(side, side, true, QL51::TTexture::kNormal, name);
    std::vector<QL51::TColor32> pixels(side * side, color);
    QL51::TSurfaceTexture::FromTexture(texture)->SetPixels(pixels.data());
    return texture;
  }

  // Two triangles covering the rectangle, as a 2D quad (four screen-space
  // vertices drawn as a fan).
  static void Quad(QL51::TTransformedLitVert* out, float left, float top, float right, float bottom,
                   QL51::TColor32 color = QL51::TColor32::WHITE) {
    const float xs[4] = {left, right, right, left};
    const float ys[4] = {top, top, bottom, bottom};
    const float us[4] = {0, 1, 1, 0};
    const float vs[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
      out[i].mPos = QL51::TVec3(xs[i], ys[i], 0);
      out[i].mColor = color;
      out[i].mUV = QL51::TVec2(us[i], vs[i]);
    }
  }

  void DrawQuad(float left, float top, float right, float bottom, QL51::TColor32 color = QL51::TColor32::WHITE) {
    QL51::TTransformedLitVert verts[4];
    Quad(verts, left, top, right, bottom, color);
    renderer->DrawVertices(QL51::TRenderer::kTriangleFan, QL51::TVertexSet(verts, 4));
  }

  QL51::T2dEffect* Effect2d() { return renderer->GetDefault2dEffect()->GetCast<QL51::T2dEffect>(); }

  // Seen from the origin along +z, y up, 90 degrees high, over the screen;
  // depth from 1 to 100 into GL's -1 to 1. Row-vector form.
  static QL51::TMat4 Perspective() {
    const float n = 1, f = 100, ys = 1, xs = float(kHeight) / float(kWidth);
    return QL51::TMat4(xs, 0, 0, 0, 0, ys, 0, 0, 0, 0, (f + n) / (f - n), 1, 0, 0, -2 * f * n / (f - n), 0);
  }

  // Opens a frame and a 3D block with the perspective and identity world
  // and view matrices.
  void Begin3dFrame() {
    ASSERT_TRUE(renderer->BeginDraw());
    ASSERT_TRUE(renderer->Begin3d());
    renderer->SetProjectionMatrix(Perspective());
    renderer->SetViewMatrix(QL51::TMat4());
    renderer->SetWorldMatrix(QL51::TMat4());
  }

  void End3dFrame() {
    renderer->End3d();
    renderer->EndDraw(false);
  }

  QL51::TRenderer* renderer = nullptr;
};

}  // namespace zvtest
