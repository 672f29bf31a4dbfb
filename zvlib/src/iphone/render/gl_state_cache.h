// The calling thread's record of OpenGL ES state: what the renderer wants and
// what GL was last sent. Writers change the wanted state freely;
// SynchronizeQlAndGlStates, called right before every GL draw, clear, pixel
// read or texture upload, sends only the differences.
#pragma once

#include <cstdint>
#include <deque>

#include <GLES/gl.h>

#include "iphone/render/frame_buffer.h"
#include "zv/color.h"
#include "zv/geometry.h"
#include "zv/vector_math.h"

namespace QL51 {

class TGLESTextureData;

class TGlStateCache {
 public:
  // Flags packed into bytes: flag i is bit i mod 8 of byte i / 8.
  template <int N>
  class BoolVector {
   public:
    void setAt(int index, bool on) {
      if (on) {
        mBytes[index / 8] |= uint8_t(1u << (index % 8));
      } else {
        mBytes[index / 8] &= uint8_t(~(1u << (index % 8)));
      }
    }
    int getAt(int index) const { return (mBytes[index / 8] >> (index % 8)) & 1; }

   private:
    uint8_t mBytes[(N + 7) / 8] = {};
  };

  // The capabilities behind the enable flags; 0 to 3 are client arrays.
  enum EFlag {
    kVertexArray = 0,
    kTextureCoordArray,
    kColorArray,
    kNormalArray,
    kBlend,
    kScissorTest,
    kDepthTest,
    kAlphaTest,
    kPointSmooth,
    kLineSmooth,
    kLighting,
    kCullFace,
    kSampleCoverage,
    kSampleAlphaToOne,
    kSampleAlphaToCoverage,
    kMultisample,
    kPolygonOffsetFill,
    kRescaleNormal,
    kNormalize,
    kColorLogicOp,
    kDither,
    kStencilTest,
    kColorMaterial,
    kFlagCount
  };
  static const GLenum GL_ENUMS[kFlagCount];

  // The calling thread's cache, made on first use. It must first be made
  // while the display's framebuffer is bound.
  static TGlStateCache* GetInstance();
  // Forgets the calling thread's cache, for a new GL context (tests).
  static void ResetInstance();

  void SynchronizeQlAndGlStates();
  void UpdateColor();
  void UpdateColorAndAlphaWrite();
  void UpdateAlphaTest();
  void UpdateBlendFunc();
  void UpdateTexture();
  void UpdateScissor();
  void UpdateViewport();
  void UpdateModelview();
  // Sends `m` as GL's model-view at once, for state GL transforms as it is
  // given (light positions); the next synchronisation sends the wanted
  // model-view again.
  void LoadModelview(const TMat4& m);
  void UpdateProjection();
  void UpdateRenderTarget();
  // Sends GL one fixed state (nothing enabled, no texture, white, identity
  // matrices, an empty viewport and scissor box, a blend of one and zero,
  // an alpha test that passes all), whatever the wanted state: the next
  // synchronisation sends all of the wanted state again. The colour wanted
  // becomes white too, as no draw after it has asked for one. A frame recorded
  // from here (gl_frame_recorder.h) starts the same whatever the frame before
  // left, so frames that draw the same are seen to be the same.
  void SendPlainState();

  void SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);
  void PushOrtho(float left, float right, float bottom, float top, float zNear, float zFar);
  // The orthographic matrix exactly as GL computes it.
  static TMat4 GetGlOrthoMat(float left, float right, float bottom, float top, float zNear,
                             float zFar);

  // Wanted state, written directly by the renderer's device code.
  void SetEnabled(EFlag flag, bool on) { mWantedFlags.setAt(flag, on); }
  bool IsEnabled(EFlag flag) const { return mWantedFlags.getAt(flag) != 0; }
  TColor32 mWantedColor;
  std::deque<TMat4> mProjection;
  std::deque<TMat4> mModelview;
  std::deque<TRect> mViewport;
  std::deque<TRect> mScissor;
  TGLESTextureData* mWantedTexture = nullptr;
  std::deque<TGLESTextureData*> mRenderTargets;
  uint32_t mWantedArrayBuffer = 0;
  GLenum mWantedBlendSrc = GL_ONE;
  GLenum mWantedBlendDst = GL_ZERO;
  bool mWantedColorWrite = true;
  bool mWantedAlphaWrite = true;
  GLenum mWantedAlphaFunc = GL_GEQUAL;
  float mWantedAlphaRef = 0;

  TGLESTextureData* GetBoundTexture() const { return mBoundTexture; }
  TFrameBuffer& GetFrameBuffer() { return mFrameBuffer; }

 private:
  TGlStateCache();

  BoolVector<kFlagCount> mSentFlags;
  BoolVector<kFlagCount> mWantedFlags;
  TColor32 mSentColor;
  TMat4 mSentProjection;
  TMat4 mSentModelview;
  TRect mSentViewport;
  TRect mSentScissor;
  TGLESTextureData* mBoundTexture = nullptr;
  TGLESTextureData* mCurrentRenderTarget = nullptr;
  uint32_t mSentArrayBuffer = 0;
  GLenum mSentBlendSrc = GL_ONE;
  GLenum mSentBlendDst = GL_ZERO;
  bool mSentColorWrite = true;
  bool mSentAlphaWrite = true;
  GLenum mSentAlphaFunc = GL_GEQUAL;
  float mSentAlphaRef = 0;
  int mThreadId = 0;
  TFrameBuffer mFrameBuffer;
};

}  // namespace QL51
