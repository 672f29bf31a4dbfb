// A flip-book texture: frames cut out of one source image (or tiles of an
// atlas), each with a registration point, an optional 2D transform, an alpha
// and named anchors, plus named keyframed timelines that say which frame
// shows when. Read from ".xml", ".ani" or ".anm" files. The current frame
// belongs to the shared asset, so every user sets it right before drawing.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "zv/keyframed_animation.h"
#include "zv/texture.h"

namespace QL51 {

struct TAnimationAnchor {
  str mName;
  int32_t mX = 0;
  int32_t mY = 0;
};

struct TAnimationFrame {
  // The value of the transform's first entry that means "no transform".
  static constexpr float kNoTransform = -10000000.0f;

  // The tile name for frames on an atlas.
  str mName;
  int32_t mX = 0, mY = 0, mW = 0, mH = 0;
  int32_t mRegX = 0, mRegY = 0;
  std::vector<TAnimationAnchor> mAnchors;
  // Rows (a, b, 0), (c, d, 0), (e, f, 1).
  float mTransform[6] = {kNoTransform, 0, 0, 0, 0, 0};
  float mAlpha = 1.0f;

  bool HasTransform() const { return mTransform[0] != kNoTransform; }
};

struct TAnimatedTextureData {
  str mAnimName;
  str mSource;
  // Options included.
  str mAssetName;
  // Relative to the folder.
  str mImageName;
  str mMaskName;
  // The asset name's path up to and including its last separator.
  str mFolder;
  // Kept only while "animreadoldscript" is on.
  str mScript;
  int32_t mMaxFrameWidth = 0;
  int32_t mMaxFrameHeight = 0;
  int32_t mCurrentFrame = 0;
  int32_t mImageRegX = 0, mImageRegY = 0, mImageWidth = 0, mImageHeight = 0;
  std::vector<TAnimationFrame> mFrames;
  std::vector<boost::shared_ptr<TTexture>> mProxyTextures;
  bool mHasAlpha = false;
  bool mNoRotate = false;
  boost::shared_ptr<TTexture> mSourceTexture;
  std::map<str, boost::shared_ptr<TKeyFramedAnimation>> mTimelines;

  int32_t GetFrameCount() const { return int32_t(mFrames.size()); }
};

class TAnimatedTexture : public TTexture {
  ZV_CLASS_IDENTITY(TAnimatedTexture)

 public:
  ~TAnimatedTexture() override;

  // The texture the name resolves to (registered, or made and processed);
  // empty when no file or no mask image fits.
  static boost::shared_ptr<TAnimatedTexture> Get(const str& name, bool loadNow);
  // "walk" → "walk.xml" when it exists, else "walk.ani"; options kept.
  static str Find(const str& name);

  boost::shared_ptr<TAnimatedTexture> GetRef();
  void LoadNow();

  int GetNumFrames();
  // Ignored outside -1 to frame count - 1; -1 shows nothing.
  void SetCurrentFrame(int index);
  int GetCurrentFrame() const { return mData.mCurrentFrame; }
  boost::shared_ptr<TTexture> GetCurrentFrameTexture();
  TVec2 GetRegistrationPoint(int frame);
  // The frame's transform as a matrix, or false when it has none.
  bool GetFrameTransform(int frame, TMat3* transform);
  boost::shared_ptr<T2dAnimation> Get2dAnimation(const str& timeline);
  const TAnimatedTextureData& GetData() const { return mData; }

  void Release() override;
  void Restore() override;
  bool Process() override;
  using TTexture::DrawSprite;
  void DrawSprite(const TDrawSpec& spec) override;
  void CopyPixels(int x, int y, const TRect* source, boost::shared_ptr<TTexture> destination) override;
  bool Lock(TColor32** pixels, unsigned* pitch, ELockModes mode) override;
  void Unlock() override;
  unsigned GetWidth() const override;
  unsigned GetHeight() const override;
  str GetName() const override { return mData.mAssetName; }
  bool IsSlow() const override;
  bool IsRenderTarget() const override;
  bool HasAlpha() const override;
  void Clear() override;
  bool Save(const str& fileName, float quality) override;
  bool IsRotated() const override;
  bool IsNoRotate() const override { return mData.mNoRotate; }
  bool GetUV(float*, bool*) override { return false; }

  // The timeline "main" showing every frame once at 50 ms each.
  static void SetDefaultTimeline(TAnimatedTextureData& data, const boost::weak_ptr<TAnimatedTexture>& owner);

 private:
  explicit TAnimatedTexture(const str& name);
  static boost::shared_ptr<TAnimatedTexture> InternalNew(const str& name, bool loadNow);
  void LoadIfNeeded();
  bool LoadTextures();
  void CreateProxyTextures();
  bool FrameInRange() const { return mData.mCurrentFrame >= 0 && mData.mCurrentFrame < mData.GetFrameCount(); }

  TAnimatedTextureData mData;
  // The "image=" option, which wins over the file's image name.
  str mImageOverride;
};

}  // namespace QL51
