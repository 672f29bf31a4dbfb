// A sprite whose texture is an animated texture and which can play one of
// its timelines. It keeps its own frame and sets the shared texture's
// current frame right before it draws, measures or is hit, so several
// sprites can show one animated texture at different frames. Playback
// advances only when the sprite is drawn.
#pragma once

#include <boost/shared_ptr.hpp>

#include "zv/sprite.h"

namespace QL51 {

class TAnimatedTexture;
class T2dAnimation;
class T2dAnimationInstance;
class TAnimatedSprite;

TSprite* TAnimatedSpriteDynamicCreate();

class TAnimatedSprite : public TSprite {
  ZV_CLASS_IDENTITY(TAnimatedSprite)

 public:
  explicit TAnimatedSprite(int layer);
  ~TAnimatedSprite() override;

  static boost::shared_ptr<TAnimatedSprite> Create(int layer);

  void Draw(const TDrawSpec& parent, int depth) override;
  TRect GetRect(const TDrawSpec& parent, int depth) override;
  bool HitTest(const TPoint& point, const TDrawSpec& parent, int unused, int depth) override;
  // Also sets frame 0 when the texture is not empty.
  void SetTexture(boost::shared_ptr<TTexture> texture) override;
  // Below -1 ignored; a frame past the texture's count changes only the
  // sprite's own frame.
  virtual void SetCurrentFrame(int frame);
  virtual int GetCurrentFrame() const { return mFrame; }
  // The texture's frame count, 1 without an animated texture.
  virtual int GetNumFrames() const;

  // Plays the texture's timeline of that name; none of that name stops.
  void Play(const str& timeline);
  void Play(const boost::shared_ptr<T2dAnimation>& timeline);
  // Keeps the frame shown.
  void Stop();

  const boost::shared_ptr<TAnimatedTexture>& GetAnimatedTexture() const { return mAnimatedTexture; }
  const boost::shared_ptr<T2dAnimationInstance>& GetInstance() const { return mInstance; }

 private:
  int mFrame = 0;
  boost::shared_ptr<TAnimatedTexture> mAnimatedTexture;
  boost::shared_ptr<T2dAnimationInstance> mInstance;
};

}  // namespace QL51
