// The renderer's back end: turns the renderer's state and draw calls into
// fixed-function OpenGL ES 1.1. Most state is written as wanted state into
// the calling thread's GL state cache, which sends only the differences
// before each draw or clear. Engine coordinates have their origin at the top
// left; drawing to the screen converts viewports and clipping rectangles to
// GL's bottom-left origin, inside a render target they pass unchanged.
#pragma once

#include <boost/shared_ptr.hpp>

#include "zv/effect.h"
#include "zv/geometry.h"
#include "zv/renderer.h"
#include "zv/str.h"
#include "zv/vector_math.h"

namespace QL51 {

class TGLESTextureData;
class TTexture;
class TVbo;
class TVertexSet;

class TRendererImpl {
 public:
  TRendererImpl();
  ~TRendererImpl();
  TRendererImpl(const TRendererImpl&) = delete;
  TRendererImpl& operator=(const TRendererImpl&) = delete;

  // Clears the depth buffer; always true.
  bool BeginDraw();
  void EndDraw(bool) {}
  // Lighting and face culling off; always true.
  bool Begin2d();
  void End2d() {}
  void SetOption(const str&, const str&) {}
  // The end-of-frame capture pass.
  void PostEndDraw(bool capture);
  // A display frame whose drawing may be kept (TRenderer::BeginKeptFrame).
  void BeginKeptFrame();
  void MarkKeptUnderlay();
  void EndKeptFrame();

  bool BeginRenderTarget(const boost::shared_ptr<TTexture>& target);
  void EndRenderTarget();
  const boost::shared_ptr<TTexture>& GetRenderTarget() const { return mRenderTarget; }
  void GetRenderTargetDims(unsigned int& width, unsigned int& height) const;

  int GetMaxTextureSize() const;
  bool GetZBufferWrite() const;

  void SetWorldMatrix(const TMat4& m);
  void SetViewMatrix(const TMat4& m);
  void SetProjectionMatrix(const TMat4& m);
  void GetWorldMatrix(TMat4* out) const { *out = mWorld; }
  void GetViewMatrix(TMat4* out) const { *out = mView; }
  void GetProjectionMatrix(TMat4* out) const { *out = mProjection; }
  void ComputeModelViewMatrix();
  void ComputeProjectionMatrix();
  void SetOrthogonalProjection(float zNear, float zFar);
  // A temporary pixel projection on the state cache; true takes the
  // viewport's size instead of the target's.
  void PushOrthographicProjection(bool viewportSize);
  void PopOrthographicProjection();

  void SetViewport(int left, int top, int right, int bottom);
  const TRect& GetViewport() const { return mViewport; }
  void SetClipRectangle(const TURect& rect);
  const TURect& GetClipRectangle() const { return mClipRect; }

  void SetBlendMode(TEffect::EBlendMode mode);
  TEffect::EBlendMode GetBlendMode() const { return mBlendMode; }
  void SetAlphaTest(unsigned char reference);
  void SetCullMode(TEffect::ECullMode mode);
  void SetZBufferTest(bool on);
  void SetZBufferWrite(bool on);
  void SetColorWrite(bool on);
  void SetAlphaWrite(bool on);
  void SetShadeMode(int mode);
  void SetMaterial(const TMaterial& material);
  void SetAmbientColor(const TColor& color);
  void SetLight(unsigned int index, const TLight* light);

  void SetTexture(const boost::shared_ptr<TTexture>& texture);
  const boost::shared_ptr<TTexture>& GetTexture() const { return mTexture; }
  void SetToonEffectTexture(const boost::shared_ptr<TTexture>& texture) { mToonTexture = texture; }
  void SetFilteringMode(TBasicEffect::EFilteringMode mode);
  void SetTextureMapMode(TBasicEffect::ETextureMapMode u, TBasicEffect::ETextureMapMode v, int);

  void DrawVertices(TRenderer::EDrawType type, const TVertexSet& set);
  void DrawIndexedVertices(TRenderer::EDrawType type, const TVertexSet& set,
                           const unsigned short* indices, int count);
  void FillRect(unsigned int left, unsigned int top, unsigned int right, unsigned int bottom,
                const TColor& color, const boost::shared_ptr<TTexture>& texture);
  void ClearZBuffer(float depth);

  // A unit quad in a vertex buffer, for texture copies.
  TVbo* GetUnitTextureVbo();
  TVertexSet* GetUnitTextureVertexSet();

  static TRendererImpl* GetInstance() { return msRendererImplInstance; }
  // The GL storage behind a texture, loading it first; null for none.
  static TGLESTextureData* GetTextureData(const boost::shared_ptr<TTexture>& texture);

 private:
  void InternalDrawVertices(TRenderer::EDrawType type, const TVertexSet& set,
                            const unsigned short* indices, int count);
  void PerformDraw(unsigned int mode, const TVertexSet& set, const unsigned short* indices,
                   int count);
  // The clipping rectangle in GL's rows, limited to the target.
  TURect FlipToGl(const TURect& rect, unsigned int width, unsigned int height) const;

  bool mOutline = false;
  bool mToon = false;
  TColor mOutlineColor{0, 0, 0, 1};
  float mOutlineWidth = 3.0f;
  boost::shared_ptr<TTexture> mToonTexture;
  TURect mClipRect;
  boost::shared_ptr<TTexture> mRenderTarget;
  boost::shared_ptr<TTexture> mTexture;
  TGLESTextureData* mTextureData = nullptr;
  TEffect::EBlendMode mBlendMode = TEffect::kBlendAlpha;
  TMat4 mWorld;
  TMat4 mView;
  TMat4 mProjection;
  TRect mViewport;
  float mPixelFar = 1.0f;
  float mPixelNear = -1.0f;
  TVbo* mUnitVbo = nullptr;
  TVertexSet* mUnitSet = nullptr;

  static TRendererImpl* msRendererImplInstance;
};

}  // namespace QL51
