// The renderer's private state, shared with the draw cache and the effects
// (they receive a pointer to it).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "zv/geometry.h"
#include "zv/mutex.h"
#include "zv/renderer.h"
#include "zv/str.h"

namespace QL51 {

class TDrawCache;
class TEffect;
class TRendererImpl;
class TTextGraphic;
class TTexture;

class TRendererData {
 public:
  static constexpr int kStatFrames = 60;

  explicit TRendererData(TRendererImpl* impl);
  ~TRendererData();
  TRendererData(const TRendererData&) = delete;
  TRendererData& operator=(const TRendererData&) = delete;

  // Chooses the texture a draw pass binds: slow textures draw without one;
  // animation frames and atlas rectangles that share their backing texture
  // do not flush the batch.
  boost::shared_ptr<TTexture> SetTexture(boost::shared_ptr<TTexture> texture);
  void Flush();

  uint32_t mThrashSamples[kStatFrames] = {};
  uint32_t mRingIndex = 0;
  float mFramesPerSecond = 0;
  float mAverageThrash = 0;
  uint32_t mMaxThrash = 0;
  uint32_t mLastFrameTime = 0;
  uint32_t mFrameEndTimes[kStatFrames] = {};
  bool mHud = false;
  std::unique_ptr<TTextGraphic> mHudText;
  boost::shared_ptr<TTexture> mCurrentTexture;
  boost::shared_ptr<TTexture> mBackingTexture;
  boost::shared_ptr<TTexture> mCaptureTexture;
  std::vector<TURect> mClipStack;
  std::vector<TRect> mViewportStack;
  int32_t mScreenWidth = 0;
  int32_t mScreenHeight = 0;
  bool mIn2d = false;
  bool mDrawing = false;
  bool mInRenderTarget = false;
  bool mOptionFps = false;
  bool mOptionTextureSwitches = false;
  bool mViewIs2dIdentity = false;
  bool mWorldIs2dIdentity = false;
  bool m2dProjectionSet = false;
  bool mImplIn2d = false;
  bool mIn3d = false;
  // What the end of a 3D block puts back: the matrices and 2D flags in
  // force when it began.
  struct T3dBlockStart {
    TMat4 world;
    TMat4 view;
    TMat4 projection;
    bool worldIs2dIdentity = false;
    bool viewIs2dIdentity = false;
    bool projectionIs2d = false;
    TRect viewport;
  } m3dBlockStart;
  TRenderState mRenderState;
  std::unique_ptr<TDrawCache> mDrawCache;
  TMutex mMutex;
  boost::shared_ptr<TEffect> mCurrentEffect;
  boost::shared_ptr<TEffect> mDefault2dEffect;
  // Frames logged under the "textureswitches" option.
  int mLoggedFrames = 0;
  // Platform time of the last thrash statistics pass.
  uint32_t mStatsTime = 0;
  // "hudupdatefreq" and "hudformatstring", read at the overlay's first frame.
  bool mHudSettingsRead = false;
  int mHudFramesPerUpdate = 15;
  int mHudFrameCount = 15;
  str mHudFormat;

  static TRendererData* mRendererData;
};

}  // namespace QL51
