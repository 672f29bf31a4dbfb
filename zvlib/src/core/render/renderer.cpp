/*
 * Runs drawing through one shared renderer: a frame or a render-target pass is opened and holds
 * the mutex until it is closed, a 2D or 3D block goes inside it, and each draw then commits the
 * current effect's chain pass by pass. Vertices may wait in a batch, so methods that change
 * matrices, clipping, viewport or target flush it first, while the old state is still on the
 * device. Flags for the 2D matrices and projection let Begin2d skip setting what is still in
 * place.
 */
#include "zv/renderer.h"

#include "core/render/draw_cache.h"
#include "core/render/rect_clip.h"
#include "core/render/renderer_data.h"
#include "core/texture/texture_tracker.h"
#include "zv/debug.h"
#include "zv/diagnostic.h"
#include "zv/effect.h"
#include "zv/renderer_impl.h"
#include "zv/surface_texture.h"
#include "zv/text_graphic.h"
#include "zv/texture.h"
#include "zv/vertex_set.h"
#include "zv/window_manager.h"
#include "zv/screen.h"

namespace QL51 {

TRenderer* TRenderer::mInstance = nullptr;

void TRenderState::ForceInvalid() {
  lights.clear();
  ambient = TColor(0, 0, 0, -1.0f);
  material = TMaterial();
  material.ambient.a = -100.0f;
}

TRenderer* TRenderer::GetInstance() {
  if (!mInstance) mInstance = new TRenderer();
  return mInstance;
}

void TRenderer::ShutDown() {
  delete mInstance;
  mInstance = nullptr;
}

TRenderer::TRenderer() : mData(nullptr), mImpl(nullptr) {
  mImpl = new TRendererImpl();
  mData = new TRendererData(mImpl);
  mData->mDefault2dEffect = T2dEffect::Create();
}

TRenderer::~TRenderer() {
  TTextureTracker::GetInstance()->Release();
  // A frame or pass left open keeps the mutex; give it back before it goes.
  if (mData->mDrawing) mData->mMutex.Unlock();
  delete mImpl;
  delete mData;
}

// On success the mutex stays locked until EndDraw. If the device refuses, it is given back here,
// and the caller must not call EndDraw, which would only report an error.
bool TRenderer::BeginDraw() {
  TTextureTracker::GetInstance()->StartFrame();
  mData->mMutex.Lock(-1);
  mData->mDrawing = mImpl->BeginDraw();
  if (!mData->mDrawing) mData->mMutex.Unlock();
  if (mData->mOptionTextureSwitches) zvWriteDbg(str::getFormatted("NEW FRAME: %d", mData->mLoggedFrames++));
  return mData->mDrawing;
}

void TRenderer::EndDraw(bool capture) {
  // Only a frame opened here holds the mutex; closing another would give
  // back a lock this thread does not own.
  if (!mData->mDrawing || mData->mInRenderTarget) {
    zvWriteError("Calling EndDraw without a BeginDraw!");
    return;
  }
  UpdateFrameStatistics();
  if (mData->mHud) DrawHud();
  mData->Flush();
  mImpl->EndDraw(capture);
  mData->mDrawing = false;
  mData->mMutex.Unlock();
  // Runs after the unlock, so another thread may already have begun its own frame.
  mImpl->PostEndDraw(capture);
}

void TRenderer::BeginKeptFrame() {
  if (!mData->mDrawing || mData->mInRenderTarget) return;
  mData->Flush();
  mImpl->BeginKeptFrame();
}

void TRenderer::MarkKeptUnderlay() {
  mData->Flush();
  mImpl->MarkKeptUnderlay();
}

void TRenderer::EndKeptFrame() {
  mData->Flush();
  mImpl->EndKeptFrame();
}

bool TRenderer::Begin2d() {
  if (mData->mIn2d) {
    zvWriteDbg("Begin2d called when already in Begin2d state");
    return false;
  }
  if (mData->mIn3d) {
    zvWriteDbg("Begin2d called inside a Begin3d block");
    return false;
  }
  if (!mData->mDrawing && !mData->mInRenderTarget) {
    zvWriteError("Calling Begin2d outside of a BeginDraw or BeginRenderTarget block!");
    return false;
  }
  // SetEffect ignores calls inside a 2D block, so this has to come before mIn2d is set.
  // GetDefault2dEffect lets callers alter this effect, so its modes are put back at each start.
  SetEffect(mData->mDefault2dEffect);
  T2dEffect* effect = mData->mDefault2dEffect->GetCast<T2dEffect>();
  effect->SetColorWrite(true);
  effect->SetAlphaWrite(true);
  effect->SetTextureMapMode(TBasicEffect::kMapClamp, TBasicEffect::kMapClamp);
  effect->SetBlendMode(TEffect::kBlendAlpha);
  effect->SetFilteringMode(TBasicEffect::kFilterLinear);
  effect->SetZBufferTest(false);
  effect->SetZBufferWrite(false);
  effect->SetCullMode(TEffect::kCullNone);
  // SetViewMatrix clears this flag itself, so it is set after the call. While the flag holds, a
  // new 2D block neither flushes for the matrix nor sets it again, and the batch from the block
  // before can go on growing.
  if (!mData->mViewIs2dIdentity) {
    SetViewMatrix(TMat4());
    mData->mViewIs2dIdentity = true;
  }
  if (!mData->mWorldIs2dIdentity) {
    SetWorldMatrix(TMat4());
    mData->mWorldIs2dIdentity = true;
  }
  if (!mData->mImplIn2d) mData->mImplIn2d = mImpl->Begin2d();
  mData->mIn2d = mData->mImplIn2d;
  if (!mData->m2dProjectionSet) {
    SetOrthogonalProjection(0.0f, 1.0f);
    mData->m2dProjectionSet = true;
  }
  return mData->mIn2d;
}

void TRenderer::End2d() {
  if (!mData->mIn2d) {
    zvWriteDbg("End2d called when not in Begin2d state");
    return;
  }
  if (!mData->mDrawing && !mData->mInRenderTarget) {
    zvWriteError("Calling End2d after EndDraw or EndRenderTarget!");
  }
  mImpl->End2d();
  if (!mData->mViewIs2dIdentity) SetViewMatrix(TMat4());
  if (!mData->mWorldIs2dIdentity) SetWorldMatrix(TMat4());
  mData->mIn2d = false;
}

bool TRenderer::In2d() const { return mData->mIn2d; }
bool TRenderer::InDraw() const { return mData->mDrawing || mData->mInRenderTarget; }
bool TRenderer::RenderTargetIsScreen() const { return !mData->mInRenderTarget; }

bool TRenderer::BeginRenderTarget(const boost::shared_ptr<TTexture>& target) {
  mData->Flush();
  // Refused while a frame or another pass is open, so passes do not nest.
  if (mData->mDrawing || mData->mInRenderTarget) return false;
  mData->mMutex.Lock(-1);
  // Set before the device is asked, so RenderTargetIsScreen already answers false while it sets up
  // the target; the device's answer then replaces it.
  mData->mInRenderTarget = true;
  const bool accepted = mImpl->BeginRenderTarget(target);
  mData->mInRenderTarget = accepted;
  mData->mDrawing = accepted;
  if (!accepted) mData->mMutex.Unlock();
  ClearZBuffer(1.0f);
  return mData->mInRenderTarget;
}

void TRenderer::EndRenderTarget() {
  // Closing a pass that is not open would give back a lock not held.
  if (!mData->mInRenderTarget) {
    zvWriteError("Calling EndRenderTarget without a BeginRenderTarget!");
    return;
  }
  // Vertices still batched belong to the target and would otherwise be drawn after the device has
  // left it.
  mData->Flush();
  mImpl->EndRenderTarget();
  mData->mInRenderTarget = false;
  mData->mDrawing = false;
  mData->mMutex.Unlock();
}

// The rectangle applies as given and is not cut to the one below it, so an inner one may reach
// outside the outer.
void TRenderer::PushClippingRectangle(const TURect& rect) {
  mData->Flush();
  mData->mClipStack.push_back(rect);
  mImpl->SetClipRectangle(rect);
}

void TRenderer::PopClippingRectangle() {
  if (mData->mClipStack.size() <= 1) return;
  mData->Flush();
  mData->mClipStack.pop_back();
  mImpl->SetClipRectangle(mData->mClipStack.back());
}

TURect TRenderer::GetClippingRectangle() const {
  return mData->mClipStack.empty() ? TURect() : mData->mClipStack.back();
}

size_t TRenderer::GetClippingDepth() const { return mData->mClipStack.size(); }

// Replaces the top of the stack rather than adding to it. A changed viewport also makes the next
// Begin2d set its projection again.
void TRenderer::SetViewport(const TRect& rect) {
  std::vector<TRect>& stack = mData->mViewportStack;
  if (stack.empty()) {
    stack.push_back(rect);
    mData->m2dProjectionSet = false;
    mData->Flush();
  } else if (stack.back() != rect) {
    mData->m2dProjectionSet = false;
    mData->Flush();
    stack.back() = rect;
  }
  mImpl->SetViewport(rect.left, rect.top, rect.right, rect.bottom);
}

void TRenderer::PushViewport(const TRect& rect) {
  // The device's viewport is pushed as a placeholder that SetViewport overwrites: with A on the
  // stack and on the device, pushing B gives A, A and then A, B.
  mData->mViewportStack.push_back(mImpl->GetViewport());
  SetViewport(rect);
}

void TRenderer::PopViewport() {
  std::vector<TRect>& stack = mData->mViewportStack;
  if (stack.size() < 2) return;
  // Restores before popping: A, B becomes A, A and then A. Popping first would compare A with A,
  // find no change, and leave out the flush and the new projection.
  SetViewport(stack[stack.size() - 2]);
  stack.pop_back();
}

TRect TRenderer::GetViewport() const { return mImpl->GetViewport(); }

void TRenderer::SetWorldMatrix(const TMat4& m) {
  mData->Flush();
  mData->mWorldIs2dIdentity = false;
  mImpl->SetWorldMatrix(m);
}

void TRenderer::SetViewMatrix(const TMat4& m) {
  mData->Flush();
  mData->mViewIs2dIdentity = false;
  mImpl->SetViewMatrix(m);
}

void TRenderer::SetProjectionMatrix(const TMat4& m) {
  mData->Flush();
  mData->m2dProjectionSet = false;
  mImpl->SetProjectionMatrix(m);
}

void TRenderer::GetWorldMatrix(TMat4* out) const { mImpl->GetWorldMatrix(out); }
void TRenderer::GetViewMatrix(TMat4* out) const { mImpl->GetViewMatrix(out); }
void TRenderer::GetProjectionMatrix(TMat4* out) const { mImpl->GetProjectionMatrix(out); }

TMat4 TRenderer::GetWorldMatrix() const {
  TMat4 m;
  mImpl->GetWorldMatrix(&m);
  return m;
}

TMat4 TRenderer::GetViewMatrix() const {
  TMat4 m;
  mImpl->GetViewMatrix(&m);
  return m;
}

TMat4 TRenderer::GetProjectionMatrix() const {
  TMat4 m;
  mImpl->GetProjectionMatrix(&m);
  return m;
}

void TRenderer::SetOrthogonalProjection(float zNear, float zFar) {
  mData->Flush();
  mData->m2dProjectionSet = false;
  mImpl->SetOrthogonalProjection(zNear, zFar);
}

void TRenderer::SetEffect(const boost::shared_ptr<TEffect>& effect) {
  // In a 2D block the default effect stays in force. Only the pointers are compared below; a
  // change inside the same effect is found by CheckDirty at the next draw.
  if (mData->mIn2d) return;
  if (effect != mData->mCurrentEffect) mData->Flush();
  mData->mCurrentEffect = effect;
}

boost::shared_ptr<TEffect> TRenderer::GetEffect() const { return mData->mCurrentEffect; }
boost::shared_ptr<TEffect> TRenderer::GetDefault2dEffect() const { return mData->mDefault2dEffect; }

void TRenderer::DrawVertices(EDrawType type, const TVertexSet& set) { DrawIndexedVertices(type, set, nullptr, 0); }

void TRenderer::DrawIndexedVertices(EDrawType type, const TVertexSet& set, const unsigned short* indices,
                                    unsigned int count) {
  if (!mData->mIn2d && !mData->mIn3d) {
    zvWriteDbg("DrawIndexedVertices called when not in Begin2d or Begin3d state");
    return;
  }
  // This copy keeps the effect alive for the whole call, even if the watcher sets another one.
  const boost::shared_ptr<TEffect> first = mData->mCurrentEffect;
  if (!first) return;
  if (mDrawWatcher) mDrawWatcher(type, set, indices, count);
  // The batch was gathered under the state committed earlier, so it goes out before Commit puts
  // the changed state on the device.
  if (first->CheckDirty()) mData->Flush();
  for (boost::shared_ptr<TEffect> pass = first; pass;) {
    mImpl->SetTexture(mData->SetTexture(pass->GetTexture()));
    if (pass->Commit(mImpl, mData)) pass->Draw(mData, type, set, indices, count);
    pass = pass->GetNextEffect();
    // A following pass commits its own state, so this pass's vertices go out first. After the last
    // pass nothing is flushed here, which lets the next draw join the batch.
    if (pass) mData->Flush();
  }
}

// Takes one of three ways: a render target gets a pass of its own and a second call without a
// target, another texture is filled directly, and no target means the current viewport. As
// BeginRenderTarget refuses inside an open frame, a render target can be filled only between
// frames.
void TRenderer::FillRect(const TURect& rect, const TColor& color, const boost::shared_ptr<TTexture>& target) {
  mData->Flush();
  if (target && target->IsRenderTarget()) {
    const TURect whole(0, 0, int32_t(target->GetWidth()), int32_t(target->GetHeight()));
    PushViewport(whole);
    PushClippingRectangle(whole);
    if (BeginRenderTarget(target)) {
      FillRect(rect, color, boost::shared_ptr<TTexture>());
      EndRenderTarget();
    } else {
      zvWriteDbg("Attempt to draw to a render target texture with FillRect, and BeginRenderTarget() failed");
    }
    PopClippingRectangle();
    PopViewport();
    return;
  }
  TRect r = rect;
  if (target) {
    const int32_t width = int32_t(target->GetWidth());
    const int32_t height = int32_t(target->GetHeight());
    r = zvClipRect(r, TRect(0, 0, width, height));
    // The invalid rectangle's -1 edges would become huge numbers in the unsigned casts below.
    if (zvIsInvalidRect(r)) return;
    mImpl->FillRect(unsigned(r.left), unsigned(r.top), unsigned(r.right), unsigned(r.bottom), color, target);
  } else {
    const TRect viewport = mImpl->GetViewport();
    TRect moved(r.left + viewport.left, r.top + viewport.top, r.right + viewport.left, r.bottom + viewport.top);
    // The fill covers its right and bottom edges, the viewport ends before
    // its own: a fill that misses the viewport draws nothing (not a reversed
    // rectangle outside it), and one that overlaps it stops at its last
    // column and row.
    if (moved.right < viewport.left || moved.left >= viewport.right || moved.bottom < viewport.top ||
        moved.top >= viewport.bottom) {
      return;
    }
    // With viewport 100,50 to 300,250, a fill of 10,10 to 500,40 moves to 110,60 to 600,90 and is
    // cut to 110,60 to 299,90.
    r.Intersect(moved, TRect(viewport.left, viewport.top, viewport.right - 1, viewport.bottom - 1));
    r = zvClipRect(r, TRect(0, 0, mData->mScreenWidth, mData->mScreenHeight));
    if (zvIsInvalidRect(r)) return;
    mImpl->FillRect(unsigned(r.left), unsigned(r.top), unsigned(r.right), unsigned(r.bottom), color,
                    boost::shared_ptr<TTexture>());
  }
  mData->m2dProjectionSet = false;
}

void TRenderer::ClearZBuffer(float depth) {
  mData->Flush();
  mImpl->ClearZBuffer(depth);
}

void TRenderer::SetOption(const str& key, const str& value) {
  const int number = value.to_int();
  // Allocates the batch buffers ahead of the first draw and, unlike the other options, is not
  // passed on to the device.
  if (key == "initcache") {
    mData->mDrawCache->CheckBuffer();
    return;
  }
  if (key == "fps") {
    mData->mOptionFps = number != 0;
  } else if (key == "textureswitches") {
    mData->mOptionTextureSwitches = number != 0;
  } else if (key == "width") {
    mData->mScreenWidth = number;
    ApplyScreenSize();
  } else if (key == "height") {
    mData->mScreenHeight = number;
    ApplyScreenSize();
  }
  mImpl->SetOption(key, value);
}

// The screen's size is the bottom viewport, so that drawing to the screen
// has somewhere to go before anything pushes a viewport of its own.
void TRenderer::ApplyScreenSize() {
  // With a pushed viewport on top, SetViewport would overwrite that one instead of the bottom
  // entry.
  if (mData->mViewportStack.size() > 1) return;
  SetViewport(TRect(0, 0, mData->mScreenWidth, mData->mScreenHeight));
}

bool TRenderer::ToggleHUD() {
  // The state before the switch is returned, so true means the HUD is now off.
  const bool previous = mData->mHud;
  mData->mHud = !previous;
  return previous;
}

void TRenderer::SetCaptureTexture(const boost::shared_ptr<TTexture>& texture) {
  if (!texture) {
    mData->mCaptureTexture.reset();
    return;
  }
  TWindowManager* windows = TWindowManager::GetInstance();
  TScreen* screen = windows ? windows->GetScreen() : nullptr;
  if (!screen) return;
  const TRect& area = screen->GetWindowRect();
  // A texture of another size than the window, or one that is not a surface texture, is ignored
  // and the earlier capture texture stays.
  if (int32_t(texture->GetWidth()) != area.right - area.left ||
      int32_t(texture->GetHeight()) != area.bottom - area.top || !TSurfaceTexture::FromTexture(texture)) {
    return;
  }
  mData->mCaptureTexture = texture;
}

boost::shared_ptr<TTexture> TRenderer::GetCaptureTexture() const { return mData->mCaptureTexture; }

TRect TRenderer::GetScreenRect() const { return TRect(0, 0, mData->mScreenWidth, mData->mScreenHeight); }

TColor TRenderer::GetAmbientColor() const { return mData->mRenderState.ambient; }

float TRenderer::GetFramesPerSecond() const { return mData->mFramesPerSecond; }
unsigned TRenderer::GetLastFrameTime() const { return mData->mLastFrameTime; }

}  // namespace QL51
