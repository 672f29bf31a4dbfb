/*
 * Cuts down on GL calls by comparing, for each thread, the state wanted for the next draw with the
 * state last sent. An Update method compares the two, calls GL only on a difference and then
 * copies wanted to sent; SynchronizeQlAndGlStates runs these and also settles the enable flags and
 * the array buffer. Matrices, viewport, scissor box and render targets are stacks whose last entry
 * is the wanted one, so none may be empty. The comparison holds only while GL really has the sent
 * values: code that calls GL directly for tracked state must put it back or update the sent value.
 */
#include "iphone/render/gl_state_cache.h"

#include <algorithm>
#include <vector>

#include "iphone/render/gl_api.h"
#include "iphone/render/gl_frame_recorder.h"
#include "iphone/texture/gles_texture_data.h"
#include "iphone/texture/spare_storages.h"
#include "zv/tls.h"

namespace QL51 {

// Indexed by EFlag, so both lists must keep the same order. The first four are client arrays,
// which GL switches with EnableClientState and DisableClientState; the loops tell them apart by i
// <= kNormalArray.
const GLenum TGlStateCache::GL_ENUMS[kFlagCount] = {
    GL_VERTEX_ARRAY,      GL_TEXTURE_COORD_ARRAY,   GL_COLOR_ARRAY,          GL_NORMAL_ARRAY,
    GL_BLEND,             GL_SCISSOR_TEST,          GL_DEPTH_TEST,           GL_ALPHA_TEST,
    GL_POINT_SMOOTH,      GL_LINE_SMOOTH,           GL_LIGHTING,             GL_CULL_FACE,
    GL_SAMPLE_COVERAGE,   GL_SAMPLE_ALPHA_TO_ONE,   GL_SAMPLE_ALPHA_TO_COVERAGE, GL_MULTISAMPLE,
    GL_POLYGON_OFFSET_FILL, GL_RESCALE_NORMAL,      GL_NORMALIZE,            GL_COLOR_LOGIC_OP,
    GL_DITHER,            GL_STENCIL_TEST,          GL_COLOR_MATERIAL,
};

namespace {

// Never destroyed: a thread's cache lives as long as the process, and GL may
// be gone by the time thread-local objects are torn down.
thread_local TGlStateCache* tCache = nullptr;

TMat4 ReadMatrix(GLenum which) {
  TMat4 m;
  GlApi().GetFloatv(which, &m.m[0][0]);
  return m;
}

// GL gives a box as x, y, width and height, while the cache keeps edges. A box of 10, 20, 300, 200
// becomes left 10, top 20, right 310, bottom 220, and UpdateViewport and UpdateScissor subtract to
// get the sizes back.
TRect ReadBox(GLenum which) {
  GLint box[4] = {0, 0, 0, 0};
  GlApi().GetIntegerv(which, box);
  return TRect(box[0], box[1], box[0] + box[2], box[1] + box[3]);
}

}  // namespace

TGlStateCache* TGlStateCache::GetInstance() {
  if (!tCache) tCache = new TGlStateCache();
  return tCache;
}

// The next GetInstance on this thread builds a new cache from the context current at that time.
// Pointers taken from GetInstance earlier on this thread are dead after this.
void TGlStateCache::ResetInstance() {
  delete tCache;
  tCache = nullptr;
  // The storages kept for reuse, and the frames' pictures, were the last
  // context's.
  TSpareStorages::Forget();
  TGlFrameRecorder::Instance().Forget();
}

// Reads most of the state from GL and stores it as both sent and wanted, so the first
// synchronisation sends only what was changed since. Each stack gets its bottom entry here, which
// the Update methods need when they call back().
TGlStateCache::TGlStateCache() : mThreadId(zvThreadId()) {
  const TGlApi& gl = GlApi();
  GLfloat color[4] = {1, 1, 1, 1};
  gl.GetFloatv(GL_CURRENT_COLOR, color);
  mSentColor = mWantedColor = TColor32(TColor(color[0], color[1], color[2], color[3]));
  mSentProjection = ReadMatrix(GL_PROJECTION_MATRIX);
  mProjection.push_back(mSentProjection);
  mSentModelview = ReadMatrix(GL_MODELVIEW_MATRIX);
  mModelview.push_back(mSentModelview);
  mSentViewport = ReadBox(GL_VIEWPORT);
  mViewport.push_back(mSentViewport);
  mSentScissor = ReadBox(GL_SCISSOR_BOX);
  mScissor.push_back(mSentScissor);
  GLint blend = 0;
  gl.GetIntegerv(GL_BLEND_SRC, &blend);
  mSentBlendSrc = mWantedBlendSrc = GLenum(blend);
  gl.GetIntegerv(GL_BLEND_DST, &blend);
  mSentBlendDst = mWantedBlendDst = GLenum(blend);
  for (int i = 0; i < kFlagCount; ++i) {
    GLboolean on = GL_FALSE;
    gl.GetBooleanv(GL_ENUMS[i], &on);
    mSentFlags.setAt(i, on != GL_FALSE);
    mWantedFlags.setAt(i, on != GL_FALSE);
  }
  GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
  gl.GetBooleanv(GL_COLOR_WRITEMASK, mask);
  mSentColorWrite = mWantedColorWrite = mask[0] != GL_FALSE;
  mSentAlphaWrite = mWantedAlphaWrite = mask[3] != GL_FALSE;
  // Green and blue follow red from now on.
  gl.ColorMask(mask[0], mask[0], mask[0], mask[3]);
  // Set rather than read, so that GL agrees with the initial values of mSentAlphaFunc and
  // mSentAlphaRef in the class. With reference 0 every alpha passes.
  gl.AlphaFunc(GL_GEQUAL, 0.0f);
  GLint buffer = 0;
  gl.GetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
  mSentArrayBuffer = mWantedArrayBuffer = uint32_t(buffer);
  // The null entry stands for drawing to no texture, that is, to the display's framebuffer.
  mRenderTargets.push_back(nullptr);
}

void TGlStateCache::UpdateColor() {
  if (mWantedColor == mSentColor) return;
  GlApi().Color4ub(mWantedColor.Red(), mWantedColor.Green(), mWantedColor.Blue(), mWantedColor.Alpha());
  mSentColor = mWantedColor;
}

void TGlStateCache::UpdateColorAndAlphaWrite() {
  if (mWantedColorWrite == mSentColorWrite && mWantedAlphaWrite == mSentAlphaWrite) return;
  const GLboolean c = mWantedColorWrite ? GL_TRUE : GL_FALSE;
  GlApi().ColorMask(c, c, c, mWantedAlphaWrite ? GL_TRUE : GL_FALSE);
  mSentColorWrite = mWantedColorWrite;
  mSentAlphaWrite = mWantedAlphaWrite;
}

void TGlStateCache::UpdateAlphaTest() {
  if (mWantedAlphaFunc == mSentAlphaFunc && mWantedAlphaRef == mSentAlphaRef) return;
  GlApi().AlphaFunc(mWantedAlphaFunc, mWantedAlphaRef);
  mSentAlphaFunc = mWantedAlphaFunc;
  mSentAlphaRef = mWantedAlphaRef;
}

void TGlStateCache::UpdateBlendFunc() {
  if (mWantedBlendSrc == mSentBlendSrc && mWantedBlendDst == mSentBlendDst) return;
  GlApi().BlendFunc(mWantedBlendSrc, mWantedBlendDst);
  mSentBlendSrc = mWantedBlendSrc;
  mSentBlendDst = mWantedBlendDst;
}

void TGlStateCache::UpdateScissor() {
  const TRect& wanted = mScissor.back();
  if (wanted == mSentScissor) return;
  GlApi().Scissor(wanted.left, wanted.top, wanted.right - wanted.left, wanted.bottom - wanted.top);
  mSentScissor = wanted;
}

void TGlStateCache::UpdateViewport() {
  const TRect& wanted = mViewport.back();
  if (wanted == mSentViewport) return;
  GlApi().Viewport(wanted.left, wanted.top, wanted.right - wanted.left, wanted.bottom - wanted.top);
  mSentViewport = wanted;
}

void TGlStateCache::UpdateModelview() {
  const TMat4& wanted = mModelview.back();
  if (wanted == mSentModelview) return;
  GlApi().MatrixMode(GL_MODELVIEW);
  GlApi().LoadMatrixf(&wanted.m[0][0]);
  mSentModelview = wanted;
}

// Only mSentModelview changes; mModelview.back() stays. UpdateModelview then finds the two
// different at the next synchronisation and loads the wanted matrix, unless that matrix equals m.
void TGlStateCache::LoadModelview(const TMat4& m) {
  if (m == mSentModelview) return;
  GlApi().MatrixMode(GL_MODELVIEW);
  GlApi().LoadMatrixf(&m.m[0][0]);
  mSentModelview = m;
}

void TGlStateCache::UpdateProjection() {
  const TMat4& wanted = mProjection.back();
  if (wanted == mSentProjection) return;
  GlApi().MatrixMode(GL_PROJECTION);
  GlApi().LoadMatrixf(&wanted.m[0][0]);
  mSentProjection = wanted;
}

void TGlStateCache::UpdateRenderTarget() {
  TGLESTextureData* wanted = mRenderTargets.back();
  if (wanted == mCurrentRenderTarget) return;
  mCurrentRenderTarget = wanted;
  mFrameBuffer.SetRenderTarget(wanted);
}

// Each GL call is paired with the same value in the sent field. Sending without recording, or the
// reverse, would make a later Update method skip a change GL still needs.
void TGlStateCache::SendPlainState() {
  const TGlApi& gl = GlApi();
  for (int i = 0; i < kFlagCount; ++i) {
    if (!mSentFlags.getAt(i)) continue;
    (i <= kNormalArray ? gl.DisableClientState : gl.Disable)(GL_ENUMS[i]);
    mSentFlags.setAt(i, false);
  }
  if (mBoundTexture) TGLESTextureData::DeactivateTexture();
  mBoundTexture = nullptr;
  // The colour wanted is the last draw's until a draw names its own; a draw
  // that takes its colours from its vertices names none, so a frame starting
  // with one would send the colour the frame before ended with.
  mSentColor = mWantedColor = TColor32(255, 255, 255, 255);
  gl.Color4ub(255, 255, 255, 255);
  mSentColorWrite = mSentAlphaWrite = true;
  gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  mSentAlphaFunc = GL_GEQUAL;
  mSentAlphaRef = 0;
  gl.AlphaFunc(GL_GEQUAL, 0.0f);
  mSentBlendSrc = GL_ONE;
  mSentBlendDst = GL_ZERO;
  gl.BlendFunc(GL_ONE, GL_ZERO);
  mSentProjection = TMat4();
  gl.MatrixMode(GL_PROJECTION);
  gl.LoadIdentity();
  mSentModelview = TMat4();
  gl.MatrixMode(GL_MODELVIEW);
  gl.LoadIdentity();
  mSentViewport = mSentScissor = TRect(0, 0, 0, 0);
  gl.Viewport(0, 0, 0, 0);
  gl.Scissor(0, 0, 0, 0);
}

// Binding happens only when the pointer changes, but the settings are looked at each time, since
// the filter or wrap mode of a texture may change while it stays bound. Only the thread with id 0
// marks textures as recently used.
void TGlStateCache::UpdateTexture() {
  if (mWantedTexture != mBoundTexture) {
    mBoundTexture = mWantedTexture;
    if (!mBoundTexture) {
      TGLESTextureData::DeactivateTexture();
      return;
    }
    if (mThreadId == 0) mBoundTexture->SetMostRecentTexture();
    mBoundTexture->ActivateTexture();
  }
  if (mBoundTexture) mBoundTexture->UpdateTextureSettings();
}

void TGlStateCache::SynchronizeQlAndGlStates() {
  const TGlApi& gl = GlApi();
  for (int i = 0; i < kFlagCount; ++i) {
    const int wanted = mWantedFlags.getAt(i);
    if (wanted == mSentFlags.getAt(i)) continue;
    if (i <= kNormalArray) {
      (wanted ? gl.EnableClientState : gl.DisableClientState)(GL_ENUMS[i]);
    } else {
      (wanted ? gl.Enable : gl.Disable)(GL_ENUMS[i]);
    }
  }
  mSentFlags = mWantedFlags;
  // A texture about to become the target is unbound first.
  if (mBoundTexture && mBoundTexture == mRenderTargets.back()) {
    UpdateTexture();
    UpdateRenderTarget();
  } else {
    UpdateRenderTarget();
    UpdateTexture();
  }
  UpdateColor();
  UpdateColorAndAlphaWrite();
  UpdateAlphaTest();
  UpdateProjection();
  UpdateModelview();
  UpdateViewport();
  // GL ignores the scissor box and the blend factors while their switches are off, so changes to
  // them wait. The sent values stay old meanwhile, and the comparison catches up at the first
  // synchronisation with the switch on.
  if (mWantedFlags.getAt(kScissorTest)) UpdateScissor();
  if (mWantedFlags.getAt(kBlend)) UpdateBlendFunc();
  if (mWantedArrayBuffer != mSentArrayBuffer) {
    gl.BindBuffer(GL_ARRAY_BUFFER, mWantedArrayBuffer);
    mSentArrayBuffer = mWantedArrayBuffer;
  }
}

TMat4 TGlStateCache::GetGlOrthoMat(float left, float right, float bottom, float top, float zNear,
                                   float zFar) {
  // GL works each out once: the same few projections come back every frame
  // (the screen's fill among them), and reading GL's matrix back would end a
  // frame's recording (gl_frame_recorder.h).
  struct TOrtho {
    float sides[6];
    TMat4 matrix;
  };
  static std::vector<TOrtho> known;
  const float sides[6] = {left, right, bottom, top, zNear, zFar};
  for (const TOrtho& o : known) {
    if (std::equal(sides, sides + 6, o.sides)) return o.matrix;
  }
  const TGlApi& gl = GlApi();
  // The work is done on a pushed copy of GL's projection and popped again, so mSentProjection
  // stays true. The matrix mode is left at projection; the matrix Update methods choose their own
  // mode before they load.
  gl.MatrixMode(GL_PROJECTION);
  gl.PushMatrix();
  gl.LoadIdentity();
  gl.Orthof(left, right, bottom, top, zNear, zFar);
  TMat4 result = ReadMatrix(GL_PROJECTION_MATRIX);
  gl.PopMatrix();
  // At 32 entries the oldest goes, which bounds both the memory and the linear search above when
  // the projections keep changing.
  if (known.size() >= 32) known.erase(known.begin());
  known.push_back(TOrtho{{left, right, bottom, top, zNear, zFar}, result});
  return result;
}

void TGlStateCache::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar) {
  mProjection.back() = GetGlOrthoMat(left, right, bottom, top, zNear, zFar);
}

// Adds a level that the caller must pop; SetOrtho overwrites the current level instead.
void TGlStateCache::PushOrtho(float left, float right, float bottom, float top, float zNear, float zFar) {
  mProjection.push_back(GetGlOrthoMat(left, right, bottom, top, zNear, zFar));
}

}  // namespace QL51
