/*
 * Turns the engine's drawing calls into fixed-function GL ES calls. Many setters only write the
 * wanted state of the thread's cache, which reaches GL when a draw or clear synchronises; depth
 * mask, shading, material and lights go to GL at once. The engine counts rows from the top and GL
 * from the bottom, so draws to the screen flip the clip and viewport for their duration, while
 * draws into a render target do not. The members keep the engine's own rectangles and matrices,
 * from which the cache's values are worked out.
 */
#include "zv/renderer_impl.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "hostkit/gl_context.h"
#include "iphone/render/gl_api.h"
#include "iphone/render/gl_frame_recorder.h"
#include "iphone/render/gl_state_cache.h"
#include "iphone/render/gl_utils.h"
#include "iphone/texture/gles_texture_data.h"
#include "zv/debug.h"
#include "zv/diagnostic.h"
#include "zv/display.h"
#include "zv/surface_texture.h"
#include "zv/texture.h"
#include "zv/vbo.h"
#include "zv/vertex_set.h"

namespace QL51 {

TRendererImpl* TRendererImpl::msRendererImplInstance = nullptr;

namespace {

// Colours of the vertices drawn last, as GL's red, green, blue, alpha bytes.
std::vector<uint8_t> sColorArrayBuffer;

// Pulls one packed colour out of each vertex, stride bytes apart, and writes it as four bytes in
// GL's order. The draws share one such buffer and overwrite it in turn, which works because GL
// reads client arrays during the draw call.
void MakeColorArray(const uint8_t* firstColor, unsigned int stride, unsigned int count, std::vector<uint8_t>& buffer) {
  buffer.resize(size_t(count) * 4);
  for (unsigned int i = 0; i < count; ++i) {
    TColor32 c;
    std::memcpy(&c, firstColor + size_t(i) * stride, sizeof(c));
    buffer[i * 4] = c.Red();
    buffer[i * 4 + 1] = c.Green();
    buffer[i * 4 + 2] = c.Blue();
    buffer[i * 4 + 3] = c.Alpha();
  }
}

// GL state can only be recorded with a context; without one the rectangles
// are kept and reach the cache at the next draw, which sets them again.
TGlStateCache* CacheIfCurrent() {
  return hostkit::GLContext::Current() ? TGlStateCache::GetInstance() : nullptr;
}

struct TBlendFactors {
  bool blend;
  GLenum src;
  GLenum dst;
};

// Indexed by TEffect::EBlendMode.
const TBlendFactors kBlendTable[TEffect::kBlendModeCount] = {
    {true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
    {false, 0, 0},
    {true, GL_SRC_ALPHA, GL_ONE},
    {true, GL_ZERO, GL_ONE_MINUS_SRC_COLOR},
    {true, GL_ZERO, GL_SRC_COLOR},
    {true, GL_ONE, GL_ZERO},
    {true, GL_ONE, GL_ONE},
};

}  // namespace

TRendererImpl::TRendererImpl() { msRendererImplInstance = this; }

TRendererImpl::~TRendererImpl() {
  delete mUnitSet;
  delete mUnitVbo;
  if (msRendererImplInstance == this) msRendererImplInstance = nullptr;
}

// Loads a texture that is not loaded yet, so setting or filling one may trigger the load. Null
// comes back for no texture or for one without a surface, and callers must expect it. The cast
// relies on the surface's storage being a TGLESTextureData.
TGLESTextureData* TRendererImpl::GetTextureData(const boost::shared_ptr<TTexture>& texture) {
  if (!texture) return nullptr;
  if (texture->GetLoadState() == TAsset::kNotLoaded) texture->InternalLoadNow();
  const boost::shared_ptr<TSurfaceTexture> surface = TSurfaceTexture::FromTexture(texture);
  return surface ? static_cast<TGLESTextureData*>(surface->GetTextureData()) : nullptr;
}

bool TRendererImpl::BeginDraw() {
  TGlStateCache* cache = TGlStateCache::GetInstance();
  const bool mask = GetZBufferWrite();
  // GL's clear obeys the depth mask, so writing is forced on for the clear and the earlier mask is
  // put back afterwards.
  GlApi().DepthMask(GL_TRUE);
  cache->SynchronizeQlAndGlStates();
  GlApi().Clear(GL_DEPTH_BUFFER_BIT);
  GlApi().DepthMask(mask ? GL_TRUE : GL_FALSE);
  return true;
}

bool TRendererImpl::Begin2d() {
  TGlStateCache* cache = TGlStateCache::GetInstance();
  cache->SetEnabled(TGlStateCache::kLighting, false);
  cache->SetEnabled(TGlStateCache::kCullFace, false);
  return true;
}

// Does nothing while a render target is set. The fixed state goes out before Begin, so that the
// recording starts from it.
void TRendererImpl::BeginKeptFrame() {
  if (mRenderTarget) return;
  unsigned int width = 0, height = 0;
  GetRenderTargetDims(width, height);
  TGlStateCache::GetInstance()->SendPlainState();
  TGlFrameRecorder::Instance().Begin(int(width), int(height));
}

void TRendererImpl::MarkKeptUnderlay() { TGlFrameRecorder::Instance().MarkUnderlay(); }

void TRendererImpl::EndKeptFrame() { TGlFrameRecorder::Instance().End(); }

// Tries the render target, then the display's mode, then the renderer's own screen rectangle, and
// gives 0 by 0 when none is there. Flips and limits in the other methods depend on this size, so
// mRenderTarget must be right before they run.
void TRendererImpl::GetRenderTargetDims(unsigned int& width, unsigned int& height) const {
  if (mRenderTarget) {
    width = mRenderTarget->GetWidth();
    height = mRenderTarget->GetHeight();
    return;
  }
  width = height = 0;
  if (TDisplay* display = TDisplay::GetInstance()) {
    const TPlatform::TDisplayMode mode = display->GetDisplayMode();
    if (mode.width > 0 && mode.height > 0) {
      width = unsigned(mode.width);
      height = unsigned(mode.height);
      return;
    }
  }
  // Without a display (tests, tools) the screen is the renderer's own size.
  if (TRenderer::Exists()) {
    const TRect& screen = TRenderer::GetInstance()->GetScreenRect();
    width = unsigned(std::max(screen.right, 0));
    height = unsigned(std::max(screen.bottom, 0));
  }
}

int TRendererImpl::GetMaxTextureSize() const { return hostkit::GLContext::MaxTextureSize(); }

// Asks GL, since the depth mask is set directly and the cache keeps no copy of it.
bool TRendererImpl::GetZBufferWrite() const {
  GLboolean mask = GL_TRUE;
  GlApi().GetBooleanv(GL_DEPTH_WRITEMASK, &mask);
  return mask != GL_FALSE;
}

void TRendererImpl::SetWorldMatrix(const TMat4& m) {
  mWorld = m;
  ComputeModelViewMatrix();
}

void TRendererImpl::SetViewMatrix(const TMat4& m) {
  mView = m;
  ComputeModelViewMatrix();
}

void TRendererImpl::SetProjectionMatrix(const TMat4& m) {
  mProjection = m;
  ComputeProjectionMatrix();
}

// Replaces only the top entry of the cache's stack, so a matrix set between a push and its pop is
// lost at the pop.
void TRendererImpl::ComputeModelViewMatrix() {
  if (TGlStateCache* cache = CacheIfCurrent()) cache->mModelview.back() = mWorld * mView;
}

void TRendererImpl::ComputeProjectionMatrix() {
  if (TGlStateCache* cache = CacheIfCurrent()) cache->mProjection.back() = mProjection;
}

// Makes one unit equal one pixel of the viewport's visible part, matching the limits SetViewport
// applies. A viewport from -20 to 300 on a target 320 wide has width 320 and x0 20, so x runs from
// 20 to 320 over the 300 visible pixels.
void TRendererImpl::SetOrthogonalProjection(float zNear, float zFar) {
  unsigned int targetWidth = 0, targetHeight = 0;
  GetRenderTargetDims(targetWidth, targetHeight);
  const int W = int(targetWidth), H = int(targetHeight);
  const TRect& v = mViewport;
  float width = float(v.right - v.left), height = float(v.bottom - v.top), x0 = 0, y0 = 0;
  if (v.left < 0) x0 = float(-v.left);
  if (v.top < 0) y0 = float(-v.top);
  // Past the right or bottom edge only the size shrinks: from 100 to 400 on a target 320 wide, 300
  // becomes 220.
  if (v.right > W) width -= float(v.right - W);
  if (v.bottom > H) height -= float(v.bottom - H);
  TMat4 m;
  if (mRenderTarget) {
    // Inside a render target GL's rows are the engine's rows (nothing is
    // flipped), so row 0 is the bottom of the projection, as for the
    // scissor box and the target's fills.
    m.Orthogonal(x0, width, y0, height, zNear, zFar);
  } else {
    m.Orthogonal(x0, width, height, y0, zNear, zFar);
  }
  SetProjectionMatrix(m);
}

// Adds a projection of one unit per pixel over the target's size or, if asked, the viewport's; on
// the screen y grows downward. Each call needs one PopOrthographicProjection, which does not check
// that there is a level to remove.
void TRendererImpl::PushOrthographicProjection(bool viewportSize) {
  unsigned int w = 0, h = 0;
  GetRenderTargetDims(w, h);
  float width = float(w), height = float(h);
  if (viewportSize) {
    width = float(mViewport.right - mViewport.left);
    height = float(mViewport.bottom - mViewport.top);
  }
  TGlStateCache* cache = TGlStateCache::GetInstance();
  if (mRenderTarget) {
    cache->PushOrtho(0, width, 0, height, mPixelNear, mPixelFar);
  } else {
    cache->PushOrtho(0, width, height, 0, mPixelNear, mPixelFar);
  }
}

void TRendererImpl::PopOrthographicProjection() { TGlStateCache::GetInstance()->mProjection.pop_back(); }

// mViewport keeps the rectangle as given, since the projection and the draws work from it. The
// cache gets it limited to the target: -10, 0, 700, 480 on one of 640 by 480 is stored there as 0,
// 0, 640, 480.
void TRendererImpl::SetViewport(int left, int top, int right, int bottom) {
  mViewport = TRect(left, top, right, bottom);
  TGlStateCache* cache = CacheIfCurrent();
  if (!cache) return;
  unsigned int w = 0, h = 0;
  GetRenderTargetDims(w, h);
  // Limited to the target.
  const TRect gl(std::min(std::max(left, 0), int(w)), std::min(std::max(top, 0), int(h)),
                 std::min(std::max(right, 0), int(w)), std::min(std::max(bottom, 0), int(h)));
  cache->mViewport.back() = gl;
}

void TRendererImpl::SetClipRectangle(const TURect& rect) {
  mClipRect = rect;
  TGlStateCache* cache = CacheIfCurrent();
  if (!cache) return;
  unsigned int w = 0, h = 0;
  GetRenderTargetDims(w, h);
  // A clip that covers the whole target turns the scissor test off. The box is stored anyway, but
  // the cache sends it only while the test is on.
  const bool whole = rect.left <= 0 && rect.top <= 0 && rect.right >= int(w) && rect.bottom >= int(h);
  cache->SetEnabled(TGlStateCache::kScissorTest, !whole);
  cache->mScissor.back() = rect;
}

void TRendererImpl::SetBlendMode(TEffect::EBlendMode mode) {
  mBlendMode = mode;
  // A mode outside the table (a damaged or unknown value) keeps the state.
  if (int(mode) < 0 || int(mode) >= TEffect::kBlendModeCount) return;
  TGlStateCache* cache = TGlStateCache::GetInstance();
  const TBlendFactors& f = kBlendTable[mode];
  cache->SetEnabled(TGlStateCache::kBlend, f.blend);
  // Factors have no effect without blending, so the old ones stay, and a return to the earlier
  // mode has no new factors to send.
  if (!f.blend) return;
  cache->mWantedBlendSrc = f.src;
  cache->mWantedBlendDst = f.dst;
}

void TRendererImpl::SetAlphaTest(unsigned char reference) {
  TGlStateCache* cache = TGlStateCache::GetInstance();
  // An alpha at or above 0 is always true, so reference 0 needs no test and the switch goes off.
  if (reference == 0) {
    cache->SetEnabled(TGlStateCache::kAlphaTest, false);
    return;
  }
  static bool warned = false;
  if (!warned) {
    warned = true;
    zvWriteDbg("WARNING: Alpha testing requested.  Alpha testing is slow on older iPhone hardware.");
  }
  cache->SetEnabled(TGlStateCache::kAlphaTest, true);
  cache->mWantedAlphaFunc = GL_GEQUAL;
  cache->mWantedAlphaRef = float(reference) / 255.0f;
}

void TRendererImpl::SetCullMode(TEffect::ECullMode mode) {
  TGlStateCache* cache = TGlStateCache::GetInstance();
  if (mode == TEffect::kCullNone) {
    cache->SetEnabled(TGlStateCache::kCullFace, false);
    return;
  }
  cache->SetEnabled(TGlStateCache::kCullFace, true);
  // GL culls back faces by default, so the mode is chosen by naming the winding that counts as
  // front. This goes to GL at once, whereas the switch above waits for the synchronisation.
  GlApi().FrontFace(mode == TEffect::kCullCcwFront ? GL_CCW : GL_CW);
}

void TRendererImpl::SetZBufferTest(bool on) { TGlStateCache::GetInstance()->SetEnabled(TGlStateCache::kDepthTest, on); }
void TRendererImpl::SetZBufferWrite(bool on) { GlApi().DepthMask(on ? GL_TRUE : GL_FALSE); }
void TRendererImpl::SetColorWrite(bool on) { TGlStateCache::GetInstance()->mWantedColorWrite = on; }
void TRendererImpl::SetAlphaWrite(bool on) { TGlStateCache::GetInstance()->mWantedAlphaWrite = on; }
void TRendererImpl::SetShadeMode(int mode) { GlApi().ShadeModel(mode == 1 ? GL_FLAT : GL_SMOOTH); }

void TRendererImpl::SetMaterial(const TMaterial& material) {
  const TGlApi& gl = GlApi();
  // GL reads four floats from each colour's address, so r, g, b and a must lie next to each other
  // in that order.
  gl.Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &material.diffuse.r);
  gl.Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &material.ambient.r);
  gl.Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &material.specular.r);
  gl.Materialfv(GL_FRONT_AND_BACK, GL_EMISSION, &material.emissive.r);
  gl.Materialfv(GL_FRONT_AND_BACK, GL_SHININESS, &material.power);
}

void TRendererImpl::SetAmbientColor(const TColor& color) { GlApi().LightModelfv(GL_LIGHT_MODEL_AMBIENT, &color.r); }

// Lights 0 to 3 are served and a higher index is ignored. A null light only switches its slot off;
// any other has its colours sent even when it is disabled.
void TRendererImpl::SetLight(unsigned int index, const TLight* light) {
  if (index > 3) return;
  const TGlApi& gl = GlApi();
  const GLenum id = GL_LIGHT0 + index;
  if (!light) {
    gl.Disable(id);
    return;
  }
  (light->enabled ? gl.Enable : gl.Disable)(id);
  gl.Lightfv(id, GL_AMBIENT, &light->ambient.r);
  gl.Lightfv(id, GL_DIFFUSE, &light->diffuse.r);
  gl.Lightfv(id, GL_SPECULAR, &light->specular.r);
  // The fourth number tells GL the kind of light: 0 makes the vector a direction, with the light
  // infinitely far away, and 1 makes it a place.
  const GLfloat direction[4] = {light->direction.x, light->direction.y, light->direction.z, 0};
  const GLfloat position[4] = {light->position.x, light->position.y, light->position.z, 1};
  // GL takes a light's position and direction through the model-view in
  // force, and the cache sends a draw's model-view only at the draw: the
  // view goes first, so that the light stands in the world and not under
  // the world matrix of whatever was drawn before.
  if (TGlStateCache* cache = CacheIfCurrent()) cache->LoadModelview(mView);
  switch (light->type) {
    case TLight::kDirectional:
      gl.Lightfv(id, GL_POSITION, direction);
      return;
    case TLight::kSpot:
      gl.Lightfv(id, GL_SPOT_DIRECTION, direction);
      [[fallthrough]];
    case TLight::kPoint:
      gl.Lightfv(id, GL_POSITION, position);
      gl.Lightf(id, GL_CONSTANT_ATTENUATION, light->attenuation0);
      gl.Lightf(id, GL_LINEAR_ATTENUATION, light->attenuation1);
      gl.Lightf(id, GL_QUADRATIC_ATTENUATION, light->attenuation2);
      return;
    default:
      zvWriteError(str::getFormatted("Illegal light type (%d) given to SetLight.", int(light->type)));
  }
}

// The GL storage is looked up once per texture change, not once per draw.
void TRendererImpl::SetTexture(const boost::shared_ptr<TTexture>& texture) {
  if (texture == mTexture) return;
  mTexture = texture;
  mTextureData = GetTextureData(texture);
}

// Applies to the storage of the texture set last, so the call has to follow SetTexture; with no
// storage it is ignored.
void TRendererImpl::SetFilteringMode(TBasicEffect::EFilteringMode mode) {
  if (mTextureData) mTextureData->SetFilteringMode(mode);
}

void TRendererImpl::SetTextureMapMode(TBasicEffect::ETextureMapMode u, TBasicEffect::ETextureMapMode v, int) {
  if (mTextureData) mTextureData->SetTextureMapMode(u, v);
}

// On a screen 480 high, rows 100 to 150 from the top become 330 to 380 from the bottom. The result
// is then cut to the target.
TURect TRendererImpl::FlipToGl(const TURect& rect, unsigned int width, unsigned int height) const {
  const int H = int(height);
  TRect flipped(rect.left, H - rect.bottom, rect.right, H - rect.top);
  TRect limited;
  limited.Intersect(flipped, TRect(0, 0, int(width), H));
  return TURect(limited);
}

void TRendererImpl::DrawVertices(TRenderer::EDrawType type, const TVertexSet& set) {
  if (set.GetCount() == 0) return;
  InternalDrawVertices(type, set, nullptr, 0);
}

void TRendererImpl::DrawIndexedVertices(TRenderer::EDrawType type, const TVertexSet& set,
                                        const unsigned short* indices, int count) {
  InternalDrawVertices(type, set, indices, count);
}

// Shared path of both draw calls. It sets the wanted state and array pointers for the vertex type,
// draws, puts the rectangles back and clears the array and lighting flags. A vertex type enables
// only the arrays it has, so it counts on the others being off already.
void TRendererImpl::InternalDrawVertices(TRenderer::EDrawType type, const TVertexSet& set,
                                         const unsigned short* indices, int count) {
  static const GLenum kModes[] = {GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};
  if (type < TRenderer::kPoints || type > TRenderer::kTriangleFan) {
    zvWriteWarning(str::getFormatted(
        "Illegal type(%d) provided for DrawType in DrawVertices. Aborting DrawVertices.\n", int(type)));
    return;
  }
  // Draw types count from 1 and the table from 0, so the table must follow the order of
  // TRenderer::EDrawType.
  const GLenum mode = kModes[type - 1];
  TGlStateCache* cache = TGlStateCache::GetInstance();
  const TGlApi& gl = GlApi();
  cache->mWantedTexture = mTextureData;
  // Copies, because SetClipRectangle and SetViewport overwrite the members below.
  const TRect viewport = mViewport;
  const TURect clip = mClipRect;
  unsigned int W = 0, H = 0;
  GetRenderTargetDims(W, H);
  const bool screen = !mRenderTarget;
  const TVertexSet::EVertexType vertexType = set.GetType();
  if (screen) {
    SetClipRectangle(FlipToGl(clip, W, H));
    if (vertexType != TVertexSet::kPreScaledTransformedLitVert) {
      // On a screen 480 high, a viewport from top 0 to bottom 100 is set as 380 to 480. Pre-scaled
      // vertices skip this, as they take the whole target for their viewport further down.
      SetViewport(viewport.left, int(H) - viewport.bottom, viewport.right, int(H) - viewport.top);
    }
  }
  const uint8_t* data = static_cast<const uint8_t*>(set.GetData());
  switch (vertexType) {
    case TVertexSet::kVert: {
      cache->SetEnabled(TGlStateCache::kVertexArray, true);
      cache->SetEnabled(TGlStateCache::kTextureCoordArray, true);
      cache->SetEnabled(TGlStateCache::kNormalArray, true);
      gl.VertexPointer(3, GL_FLOAT, sizeof(TVert), data + offsetof(TVert, mPos));
      gl.TexCoordPointer(2, GL_FLOAT, sizeof(TVert), data + offsetof(TVert, mUV));
      gl.NormalPointer(GL_FLOAT, sizeof(TVert), data + offsetof(TVert, mNormal));
      // These vertices carry normals and no colours, so lights and material supply the colour.
      cache->SetEnabled(TGlStateCache::kLighting, true);
      PerformDraw(mode, set, indices, count);
      break;
    }
    case TVertexSet::kLitVert:
    case TVertexSet::kTransformedLitVert:
    case TVertexSet::kPreScaledTransformedLitVert: {
      const bool pixels = vertexType == TVertexSet::kPreScaledTransformedLitVert;
      const unsigned int stride = TVertexSet::Stride(vertexType);
      // A transformed vertex is read with TLitVert's offsets, so the two structures must keep
      // colour and texture coordinate at the same places.
      const size_t colorAt = pixels ? offsetof(TPreScaledTransformedLitVert, mColor) : offsetof(TLitVert, mColor);
      const size_t uvAt = pixels ? offsetof(TPreScaledTransformedLitVert, mUV) : offsetof(TLitVert, mUV);
      if (pixels) SetViewport(0, 0, int(W), int(H));
      cache->SetEnabled(TGlStateCache::kVertexArray, true);
      cache->SetEnabled(TGlStateCache::kTextureCoordArray, true);
      cache->SetEnabled(TGlStateCache::kColorArray, true);
      gl.VertexPointer(3, GL_FLOAT, GLsizei(stride), data);
      gl.TexCoordPointer(2, GL_FLOAT, GLsizei(stride), data + uvAt);
      MakeColorArray(data + colorAt, stride, set.GetCount(), sColorArrayBuffer);
      gl.ColorPointer(4, GL_UNSIGNED_BYTE, 0, sColorArrayBuffer.data());
      if (pixels) {
        // With one unit per pixel and an identity model-view, positions are taken as pixels of the
        // target. Both levels are popped after the draw so that the caller's matrices return.
        PushOrthographicProjection(false);
        cache->mModelview.push_back(TMat4());
      }
      PerformDraw(mode, set, indices, count);
      if (pixels) {
        cache->mModelview.pop_back();
        PopOrthographicProjection();
      }
      break;
    }
    case TVertexSet::kVbo: {
      TVbo* vbo = set.GetVbo();
      // A buffer GL could not make holds no vertices to draw.
      if (!vbo || !vbo->GetName()) break;
      cache->SetEnabled(TGlStateCache::kVertexArray, true);
      cache->SetEnabled(TGlStateCache::kTextureCoordArray, true);
      vbo->BindVbo();
      cache->mWantedColor = set.GetColor();
      // GL ties a pointer to the buffer bound when the pointer is given, so synchronising comes
      // first. The pointers are then byte offsets: 16 bytes a vertex, position at 0, texture
      // coordinate at 8.
      cache->SynchronizeQlAndGlStates();
      gl.TexCoordPointer(2, GL_FLOAT, 16, reinterpret_cast<const void*>(8));
      gl.VertexPointer(2, GL_FLOAT, 16, reinterpret_cast<const void*>(0));
      if (indices) {
        gl.DrawElements(mode, count, GL_UNSIGNED_SHORT, indices);
      } else {
        gl.DrawArrays(mode, 0, GLsizei(set.GetCount()));
      }
      break;
    }
    default:
      break;
  }
  if (screen) {
    // Back to the engine's rows, from which the next draw flips again. Inside a target only
    // pre-scaled vertices changed the viewport, so only they restore it.
    SetClipRectangle(clip);
    SetViewport(viewport.left, viewport.top, viewport.right, viewport.bottom);
  } else if (vertexType == TVertexSet::kPreScaledTransformedLitVert) {
    SetViewport(viewport.left, viewport.top, viewport.right, viewport.bottom);
  }
  cache->SetEnabled(TGlStateCache::kVertexArray, false);
  cache->SetEnabled(TGlStateCache::kNormalArray, false);
  cache->SetEnabled(TGlStateCache::kColorArray, false);
  cache->SetEnabled(TGlStateCache::kTextureCoordArray, false);
  cache->SetEnabled(TGlStateCache::kLighting, false);
  // The next synchronisation unbinds the texture, while mTextureData keeps it for the next draw.
  cache->mWantedTexture = nullptr;
  cache->mWantedArrayBuffer = 0;
}

// GL already has the array pointers, so the mesh call only synchronises and draws. With indices
// the vertex count is passed as 0, since count then gives the number of indices.
void TRendererImpl::PerformDraw(unsigned int mode, const TVertexSet& set, const unsigned short* indices, int count) {
  TVert* vertices = static_cast<TVert*>(set.GetData());
  const boost::shared_ptr<TTexture> texture = mToon ? mToonTexture : boost::shared_ptr<TTexture>();
  if (indices) {
    GL::DrawMesh(int(mode), vertices, 0, texture, indices, unsigned(count));
  } else {
    GL::DrawMesh(int(mode), vertices, set.GetCount(), texture, nullptr, 0);
  }
  if (mOutline) GL::DrawOutline(int(mode), vertices, set.GetCount(), mOutlineColor, mOutlineWidth, indices, unsigned(count));
}

// With a texture the fill goes into that texture's storage; without one a quad is drawn on the
// current target. Blending is off meanwhile, so the colour replaces what is there, and is then put
// back as it was.
void TRendererImpl::FillRect(unsigned int left, unsigned int top, unsigned int right, unsigned int bottom,
                             const TColor& color, const boost::shared_ptr<TTexture>& texture) {
  TGlStateCache* cache = TGlStateCache::GetInstance();
  const bool blend = cache->IsEnabled(TGlStateCache::kBlend);
  cache->SetEnabled(TGlStateCache::kBlend, false);
  if (texture) {
    if (TGLESTextureData* data = GetTextureData(texture)) {
      data->FillRect(int(left), int(top), int(right), int(bottom), color);
    }
  } else {
    cache->mModelview.push_back(TMat4());
    // Extra levels, so that SetOrtho overwrites this one and the caller's matrices stay
    // underneath.
    cache->mProjection.push_back(TMat4());
    unsigned int W = 0, H = 0;
    GetRenderTargetDims(W, H);
    const TRect viewport = mViewport;
    const TURect clip = mClipRect;
    int t = int(top), b = int(bottom);
    const bool screen = !mRenderTarget;
    if (screen) {
      SetClipRectangle(FlipToGl(clip, W, H));
      SetViewport(0, 0, int(W), int(H));
      // GL's row H - 1 is the engine's row 0; the quad's far edges are one
      // past the rectangle's, so both of its edges are filled.
      t = int(H) - 1 - int(bottom);
      // On a screen 480 high, rows 10 to 19 give t = 460 and b = 469; the quad then spans 460 to
      // 470 and covers ten rows.
      b = int(H) - 1 - int(top);
    } else {
      SetViewport(0, 0, int(W), int(H));
    }
    cache->SetOrtho(0, float(W), 0, float(H), -1, 1);
    cache->mWantedColor = TColor32(color);
    TGLESTextureData* wantedTexture = cache->mWantedTexture;
    cache->mWantedTexture = nullptr;
    GL::DrawRect(short(left), short(t), short(right + 1), short(b + 1));
    if (screen) SetClipRectangle(clip);
    SetViewport(viewport.left, viewport.top, viewport.right, viewport.bottom);
    cache->mWantedTexture = wantedTexture;
    cache->mModelview.pop_back();
    cache->mProjection.pop_back();
  }
  cache->SetEnabled(TGlStateCache::kBlend, blend);
}

void TRendererImpl::ClearZBuffer(float) {
  TGlStateCache* cache = TGlStateCache::GetInstance();
  const bool mask = GetZBufferWrite();
  GlApi().DepthMask(GL_TRUE);
  const TURect clip = mClipRect;
  unsigned int W = 0, H = 0;
  GetRenderTargetDims(W, H);
  // The scissor box also cuts GL's clear, so the clip is widened to the whole target, which
  // switches the test off, and restored afterwards.
  SetClipRectangle(TURect(0, 0, int(W), int(H)));
  cache->SynchronizeQlAndGlStates();
  GlApi().Clear(GL_DEPTH_BUFFER_BIT);
  SetClipRectangle(clip);
  GlApi().DepthMask(mask ? GL_TRUE : GL_FALSE);
}

// mRenderTarget is set first so that GetRenderTargetDims reports the target's size while the
// viewport and clip are pushed. A null target returns false with nothing pushed, so
// EndRenderTarget must not follow it.
bool TRendererImpl::BeginRenderTarget(const boost::shared_ptr<TTexture>& target) {
  mRenderTarget = target;
  if (!target) return false;
  TGlStateCache::GetInstance()->mRenderTargets.push_back(GetTextureData(target));
  const TURect whole(0, 0, int(target->GetWidth()), int(target->GetHeight()));
  TRenderer::GetInstance()->PushViewport(whole);
  TRenderer::GetInstance()->PushClippingRectangle(whole);
  return true;
}

void TRendererImpl::EndRenderTarget() {
  TGlStateCache* cache = TGlStateCache::GetInstance();
  // The bottom entry, the display, is never popped here, since the cache reads the last entry at
  // each synchronisation.
  if (cache->mRenderTargets.size() > 1) cache->mRenderTargets.pop_back();
  TRenderer::GetInstance()->PopViewport();
  TRenderer::GetInstance()->PopClippingRectangle();
  cache->mWantedColorWrite = true;
  mRenderTarget.reset();
}

// Made on first use and kept until the destructor. Its 64 bytes are four vertices of 16, the
// layout the kVbo draw reads, and the corners go round the square, as a triangle fan needs them.
TVbo* TRendererImpl::GetUnitTextureVbo() {
  if (!mUnitVbo) {
    mUnitVbo = new TVbo(TVbo::kStatic, 64);
    const TVboVertex2d quad[4] = {{TVec2(1, 0), TVec2(1, 0)},
                                  {TVec2(0, 0), TVec2(0, 0)},
                                  {TVec2(0, 1), TVec2(0, 1)},
                                  {TVec2(1, 1), TVec2(1, 1)}};
    mUnitVbo->AssignRange(0, quad, sizeof(quad));
  }
  return mUnitVbo;
}

TVertexSet* TRendererImpl::GetUnitTextureVertexSet() {
  if (!mUnitSet) mUnitSet = new TVertexSet(GetUnitTextureVbo(), 0, nullptr, 64, TColor32::WHITE);
  return mUnitSet;
}

// Only a frame on the screen is reported to the recorder. A capture is a single request: both ways
// out after the drawing has been prepared clear the capture texture, so later frames are not
// captured until one is set again.
void TRendererImpl::PostEndDraw(bool capture) {
  if (!mRenderTarget) TGlFrameRecorder::Instance().FrameEnded();
  TRenderer* renderer = TRenderer::GetInstance();
  const boost::shared_ptr<TTexture> target = renderer->GetCaptureTexture();
  if (!capture || !target) return;
  unsigned int W = 0, H = 0;
  // Read before BeginRenderTarget, after which the size would be the capture texture's. The far
  // corners below are the last pixels, 639 and 479 for 640 by 480.
  GetRenderTargetDims(W, H);
  TVec2 corners[4] = {TVec2(0, 0), TVec2(float(W) - 1, 0), TVec2(float(W) - 1, float(H) - 1), TVec2(0, float(H) - 1)};
  TVec2 uv[2] = {TVec2(0, 1), TVec2(1, 0)};
  TTransformedLitVert verts[4];
  CreateVertsFromRect(TVec2(0, 0), verts, corners, uv, TMat3(), 1.0f, TColor(1, 1, 1, 1));
  if (!renderer->BeginRenderTarget(target)) {
    renderer->SetCaptureTexture(boost::shared_ptr<TTexture>());
    return;
  }
  renderer->Begin2d();
  const boost::shared_ptr<TTexture> remembered = mTexture;
  SetTexture(target);
  SetBlendMode(TEffect::kBlendNone);
  renderer->DrawVertices(TRenderer::kTriangleFan, TVertexSet(verts, 4));
  renderer->End2d();
  renderer->EndRenderTarget();
  SetTexture(remembered);
  renderer->SetCaptureTexture(boost::shared_ptr<TTexture>());
}

}  // namespace QL51
