// The renderer: the single entry point of all drawing. It brackets frames
// (BeginDraw ... EndDraw) and off-screen passes into textures
// (BeginRenderTarget ... EndRenderTarget), opens 2D and 3D blocks inside them,
// keeps the viewport and clipping-rectangle stacks and the world, view and
// projection matrices, and routes every draw through the passes of the
// current effect into the draw cache. GL work is the back end's
// (TRendererImpl). Frames, off-screen passes and texture pixel locks are
// serialised by the renderer mutex.
#pragma once

#include <vector>

#include <boost/shared_ptr.hpp>

#include "zv/color.h"
#include "zv/geometry.h"
#include "zv/str.h"
#include "zv/vector_math.h"

namespace QL51 {

class TEffect;
class TRendererData;
class TRendererImpl;
class TTexture;
class TVertexSet;

// A light of fixed-function lighting.
struct TLight {
  enum EType { kDirectional = 0, kPoint = 1, kSpot = 2 };
  uint32_t type = kDirectional;
  TColor diffuse{1, 1, 1, 0};
  TColor specular{0, 0, 0, 0};
  TColor ambient{0, 0, 0, 0};
  TVec3 position{0, 0, 0};
  TVec3 direction{0, 0, 1};
  float range = 1.8446743e19f;
  float attenuation0 = 0;
  float attenuation1 = 0;
  float attenuation2 = 0;
  float theta = 0;
  float phi = 0;
  bool enabled = true;
};

struct TMaterial {
  TColor diffuse;
  TColor ambient;
  TColor specular;
  TColor emissive;
  float power = 0;
  bool operator==(const TMaterial& o) const {
    return diffuse == o.diffuse && ambient == o.ambient && specular == o.specular &&
           emissive == o.emissive && power == o.power;
  }
  bool operator!=(const TMaterial& o) const { return !(*this == o); }
};

// The renderer's record of fixed-function state. Only the ambient colour and
// the global light list are read; both keep their invalid start values.
struct TRenderState {
  enum EShadeMode { kFlat = 1, kSmooth = 2 };
  TRenderState() { ForceInvalid(); }
  void ForceInvalid();
  std::vector<TLight> lights;
  TColor ambient;
  TMaterial material;
};

class TRenderer {
 public:
  enum EDrawType {
    kPoints = 1,
    kLines = 2,
    kLineStrip = 3,
    kTriangleList = 4,
    kTriangleStrip = 5,
    kTriangleFan = 6,
  };

  // Made on the first call.
  static TRenderer* GetInstance();
  // Deletes the renderer; a later GetInstance makes a new one.
  static void ShutDown();
  // Whether one exists, without making it.
  static bool Exists() { return mInstance != nullptr; }

  // A frame; false when no frame can be drawn now. EndDraw's flag enables
  // the end-of-frame capture pass. EndDraw without an open frame only says so.
  bool BeginDraw();
  void EndDraw(bool capture);
  bool Begin2d();
  void End2d();
  bool In2d() const;
  // A 3D block, inside a frame or an off-screen pass and never overlapping
  // a 2D block: in it the effect the caller sets is used and draws run
  // through its passes under the caller's world, view and projection
  // matrices. End3d puts back the matrices of the block's start and the
  // fixed-function state 2D drawing expects (smooth shading, lights, depth
  // test and writes, culling off).
  bool Begin3d();
  void End3d();
  bool In3d() const;
  bool InDraw() const;
  bool RenderTargetIsScreen() const;

  // An off-screen pass into the texture; only between frames.
  bool BeginRenderTarget(const boost::shared_ptr<TTexture>& target);
  void EndRenderTarget();

  void PushClippingRectangle(const TURect& rect);
  // Never pops the bottom rectangle.
  void PopClippingRectangle();
  // All zero when the stack is empty.
  TURect GetClippingRectangle() const;
  size_t GetClippingDepth() const;

  void SetViewport(const TRect& rect);
  void PushViewport(const TRect& rect);
  // Never pops the bottom viewport.
  void PopViewport();
  TRect GetViewport() const;

  void SetWorldMatrix(const TMat4& m);
  void SetViewMatrix(const TMat4& m);
  void SetProjectionMatrix(const TMat4& m);
  void GetWorldMatrix(TMat4* out) const;
  void GetViewMatrix(TMat4* out) const;
  void GetProjectionMatrix(TMat4* out) const;
  TMat4 GetWorldMatrix() const;
  TMat4 GetViewMatrix() const;
  TMat4 GetProjectionMatrix() const;
  // A pixel projection of the current viewport, origin at its top-left.
  void SetOrthogonalProjection(float zNear, float zFar);

  // Ignored inside a 2D block, which always draws with the default 2D
  // effect.
  void SetEffect(const boost::shared_ptr<TEffect>& effect);
  boost::shared_ptr<TEffect> GetEffect() const;
  boost::shared_ptr<TEffect> GetDefault2dEffect() const;

  // A frame whose drawing may be shown again from what an earlier frame
  // drew, when it draws exactly the same (device side: gl_frame_recorder.h):
  // from BeginKeptFrame, inside a frame on the screen, its drawing is kept
  // and made at EndKeptFrame, or shown from a kept picture. What is drawn
  // before MarkKeptUnderlay is the underlay, kept apart: the screens under
  // the top dialog. The drawing must start by covering the whole screen.
  void BeginKeptFrame();
  void MarkKeptUnderlay();
  void EndKeptFrame();

  void DrawVertices(EDrawType type, const TVertexSet& set);
  void DrawIndexedVertices(EDrawType type, const TVertexSet& set, const unsigned short* indices,
                           unsigned int count);

  // Told of every draw as it is handed to the renderer, before the current
  // effect's state is applied; null (the default) tells nobody. Tools that
  // replay a frame's pictures through the renderer (the benchmarks'
  // references) keep what a frame drew with it.
  using TDrawWatcher = void (*)(EDrawType type, const TVertexSet& set, const unsigned short* indices,
                                unsigned int count);
  static void SetDrawWatcher(TDrawWatcher watcher) { mDrawWatcher = watcher; }

  // Fills the rectangle on the screen or current render target (no target),
  // in a render-target texture, or in a texture's pixels.
  void FillRect(const TURect& rect, const TColor& color,
                const boost::shared_ptr<TTexture>& target = boost::shared_ptr<TTexture>());
  void ClearZBuffer(float depth);

  // "fps", "textureswitches", "initcache", "width", "height".
  void SetOption(const str& key, const str& value);
  // Flips the statistics overlay; answers its previous state.
  bool ToggleHUD();

  void SetCaptureTexture(const boost::shared_ptr<TTexture>& texture);
  boost::shared_ptr<TTexture> GetCaptureTexture() const;
  TColor GetAmbientColor() const;

  // (0, 0) to the "width" and "height" options.
  TRect GetScreenRect() const;

  // Frame statistics of the last 60 frames.
  float GetFramesPerSecond() const;
  unsigned GetLastFrameTime() const;

  TRendererData* GetData() const { return mData; }
  TRendererImpl* GetImpl() const { return mImpl; }

 private:
  TRenderer();
  ~TRenderer();
  TRenderer(const TRenderer&) = delete;
  TRenderer& operator=(const TRenderer&) = delete;

  void UpdateFrameStatistics();
  void DrawHud();
  void ApplyScreenSize();

  TRendererData* mData;
  TRendererImpl* mImpl;
  static TRenderer* mInstance;
  static inline TDrawWatcher mDrawWatcher = nullptr;
};

}  // namespace QL51
