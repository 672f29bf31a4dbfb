#pragma once
// The player of a layered key-frame animation: a display object that keeps
// one of its data's animations current, advances it by the elapsed
// milliseconds (forwards or mirrored in time, once, looped, or followed by
// queued animations) and draws each visible layer's key frame, blending
// towards the next key frame where the file asks, with per-layer tints and
// swappable texture groups. Several players may share one data object; each
// keeps its own tints and group choices.

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <map>
#include <vector>

#include "razu5/anim/swt_animation_data.h"
#include "razu5/display/swt_display_object_container.h"
#include "zv/color.h"
#include "zv/sprite.h"

class swtMatrix;

class swtAnimation : public swtDisplayObjectContainer {
 public:
  struct NEXTANIMATION {
    int32_t index;
    bool loop;
  };

  // Takes a hold on the data, which the last player to let go deletes. A
  // null or empty data object gives a player that neither updates nor draws.
  explicit swtAnimation(swtAnimationData* data);
  // Over new data read from the ".ani" or ".anibin" file.
  explicit swtAnimation(const swtString& path);
  ~swtAnimation() override;

  void render() override;
  boost::shared_ptr<QL51::TSprite> getReference() override;
  void setVisible(bool visible) override;
  using swtDisplayObject::setColor;
  // Tints every mask layer whose name contains the text (every mask layer
  // for an empty text); components 0 to 1.
  virtual void setColor(float r, float g, float b, float a, const swtString& layerName);
  // Takes another player's looks, its chosen texture groups and its layers'
  // tints, as they are: both must play the same data (false, and nothing
  // taken, otherwise). A copy by layer, not by name, so that it costs a
  // drawing nothing to dress a second player as the first every frame.
  bool copyLook(const swtAnimation& from);

  void play(bool loop);
  // The catalogue names of the pictures its texture groups draw from, each
  // once, in the data's order.
  std::vector<swtString> textureNames() const;
  // Starts decoding those pictures on a helper thread, for an animation
  // whose first drawing is still to come.
  void readAheadTextures() const;
  // Lets go of those read ahead and not drawn: it will not be.
  void dropReadAheadTextures() const;
  void playBackward(bool loop);
  void stop() { mPlaying = false; }
  bool isPlaying() const { return mPlaying; }
  void setSpeedFactor(float speed) { mSpeed = speed; }
  float getSpeedFactor() const { return mSpeed; }

  // Restarts the animation of that index, even the current one; the queue
  // is kept. An index out of range changes nothing.
  void setCurrentAnimation(int index);
  // Makes the named animation current at its start and empties the queue;
  // nothing for an unknown name or the current animation.
  void setCurrentAnimation(const swtString& name);
  void setCurrentFrame(int frame);
  // Queues the animation after the current one (not twice in a row); a
  // stopped player starts with it at once.
  void setNextAnimation(int index, bool loop);
  void setNextAnimation(const swtString& name, bool loop);
  void clearNextAnimations() { mNext.clear(); }

  int getCurrentAnimation() const { return mCurrentAnimation; }
  int getCurrentFrame() const { return mCurrentFrame; }
  int frameCount() const;
  swtString getCurrentAnimationName() const;
  int getAnimationIndex(const swtString& name) const;
  swtAnimationData* getAnimationData() const { return mData; }
  int32_t getElapsed() const { return mElapsed; }
  bool isLoop() const { return mLoop; }
  bool isBackward() const { return mBackward; }
  const std::vector<NEXTANIMATION>& nextAnimations() const { return mNext; }
  // The group each list draws from (-1: nothing of the list is drawn).
  int getCurrentGroup(const swtAnimationData::ASSETLIST* list) const;
  QL51::TColor getLayerColor(const swtAnimationData::LAYER* layer) const;

  // Every list whose name contains listText draws from its first group
  // whose name contains groupText, or nothing when none does.
  void setCurrentGroup(const swtString& listText, const swtString& groupText);
  // Every list whose name contains listText and that has a group n draws
  // from it; nothing for a negative n.
  void setCurrentGroup(const swtString& listText, int n);
  // The first image of that name, in the first group of the first list of
  // that exact name, draws as the text from now on.
  void setText(const swtString& listName, const swtString& imageName, const swtString& text, const swtString& font,
               int size, const QL51::TColor& colour);
  void cleanTextureCache();
  void updateTextureCache(int ms);

  // Advances the current animation by ms times the speed factor.
  void update(int ms);

 private:
  // The current animation's record, or null.
  const swtAnimationData::ANIMATION* current() const;
  void takeSize(const swtAnimationData::ANIMATION& animation);
  void takeNextFromQueue();
  void renderAsset(const swtMatrix& placement, const swtAnimationData::LAYER& layer,
                   const swtAnimationData::FRAME& frame, const swtAnimationData::FRAME* next,
                   const swtAnimationData::FRAMEASSET& asset);

  boost::shared_ptr<QL51::TSprite> mNode;
  std::vector<NEXTANIMATION> mNext;
  std::map<const swtAnimationData::LAYER*, QL51::TColor> mLayerColors;
  std::map<const swtAnimationData::ASSETLIST*, int32_t> mCurrentGroups;
  int32_t mCurrentAnimation = -1;
  int32_t mCurrentFrame = -1;
  int32_t mElapsed = 0;
  bool mPlaying = false;
  bool mLoop = false;
  bool mBackward = false;
  float mSpeed = 1.0f;
  swtAnimationData* mData = nullptr;
};
