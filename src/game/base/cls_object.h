#pragma once
// Folder game/base: the floor's game objects, furniture, walk paths and walkers.
// The shared base of everything on the studio floor. It owns one display
// object chosen from an asset name (an image with optional "_glow" and
// "_store" variants, an animated texture, or a layered animation file) and
// adds what the floor needs on top of drawing: the first position it was
// given, depth from its foot line, blinking, the glow and store highlights,
// a one-shot effect animation, the cascade of upgrade stars, drag and drop
// with a glide back to a rest position, and hit tests.
//
// An object whose art is missing has no display object: it draws nothing,
// its setters change nothing and its hit tests answer false; the missing
// name is reported once.

#include <memory>
#include <vector>

#include "game/data/scene_item.h"
#include "razu5/application/swt_string.h"

class swtAnimation;
class swtAnimationData;
class swtAssetManager;
class swtDisplayObject;
class swtDisplayObjectContainer;
class swtSprite;

class clsObject {
 public:
  static const char* const FILE_ANIM_UPGRADE;
  static const char* const NAME_ANIM_UPGRADE;
  static const char* const FILE_ANIM_EFFECT;

  // One upgrade star and the milliseconds before it starts.
  struct clsAnimTime {
    swtAnimation* animation;
    int32_t delay;
  };

  explicit clsObject(swtString assetName);
  virtual ~clsObject();
  clsObject(const clsObject&) = delete;
  clsObject& operator=(const clsObject&) = delete;

  virtual void render();
  virtual void update(int ms);
  // Back to the first position ever set, depth from the foot line.
  virtual void setInitPosition();
  virtual void setPosition(float x, float y);
  virtual void setX(float x);
  virtual void setY(float y);
  virtual void setFlipX(bool flip);
  virtual void setFlipY(bool flip);
  virtual void setCenterX(float x);
  virtual void setCenterY(float y);
  virtual void setPivotX(float x);
  virtual void setPivotY(float y);
  virtual void setScale(float scale);
  virtual void setScaleX(float scale);
  virtual void setScaleY(float scale);
  virtual void setDepth(int depth);
  virtual void setAngle(float angle);
  // Keeps the display object's alpha.
  virtual void setColor(float r, float g, float b);
  virtual void setAlpha(float alpha);
  virtual void setVisible(bool visible);
  virtual void setBlink(bool on);
  virtual bool isInsideOval(int x, int y);
  virtual bool isObjectCollision(clsObject* other);
  // Against a box of that centre and size.
  virtual bool isRectCollision(float x, float y, float width, float height);
  virtual void setGlow(bool on);
  virtual void setStoreEffect(bool on);
  virtual void setEnableDragDrop(bool on);
  virtual void grab();
  virtual void ungrab();
  virtual bool isGrabbed();
  // The rest position; the object jumps there.
  virtual void setLastPosition(int x, int y);
  // The rest position; the object glides there when drag and drop is on.
  virtual void moveLastPosition(int x, int y);

  // "name;animation" picks an animation of an animation file.
  void loadAsset(swtString name);
  // The display object becomes a player over the shared data.
  void loadAnimation(swtAnimationData* data);
  swtDisplayObject* getReference() const;

  float distance(float x, float y) const;
  float distanceInit() const;
  // Scales down (never up) to fit the box.
  void scaleToSize(int width, int height);

  // Each does nothing (or answers false or an empty text) unless the
  // display object is an animation.
  void setAnimationGroup(swtString list, swtString group);
  void stopAnimation();
  bool isAnimationPlaying() const;
  swtString getCurrentAnimation() const;
  void playNextAnimation(swtString name, bool loop);
  void playAnimation(swtString name, bool loop);
  void playAnimation(bool loop);
  void setAnimation(swtString name);

  void playEffectUpgrade();
  // Stars over the object's box, the first after 400 ms; the object fades in.
  void playGroupEffectsUpgrade();

  // The display object's placement; zeros without one.
  float getX() const;
  float getY() const;
  int getDepth() const;
  bool isVisible() const;
  float getHalfWidth() const { return mHalfWidth; }
  float getHalfHeight() const { return mHalfHeight; }
  const swtString& getAssetName() const { return mAssetName; }
  bool isGlow() const { return mGlow; }
  bool isStoreEffect() const { return mStoreEffect; }
  bool isBlink() const { return mBlink; }
  bool isFadingIn() const { return mFadingIn; }
  bool isDragDrop() const { return mDragDrop; }
  float getLastX() const { return mLastX; }
  float getLastY() const { return mLastY; }
  void setReturnSpeed(float speed) { mReturnSpeed = speed; }
  const std::vector<clsAnimTime>& getUpgradeStars() const { return mUpgradeStars; }
  swtAnimation* getEffectAnimation() const { return mEffect; }
  swtSprite* getGlowSprite() const { return mGlowSprite; }
  swtSprite* getStoreSprite() const { return mStoreSprite; }

  // The level sets the mark; the object list deletes the object at its
  // next update.
  void setRemove(bool remove) { mRemove = remove; }
  bool isRemove() const { return mRemove; }
  void setKind(eSceneItem kind) { mKind = kind; }
  eSceneItem getKind() const { return mKind; }
  void setName(const swtString& name) { mName = name; }
  const swtString& getName() const { return mName; }

 protected:
  // The animation player, or null when the display object is none.
  swtAnimation* animation() const;
  swtDisplayObjectContainer* display() const { return mDisplay; }
  // Replaces the display object (owned); the hit ellipse follows its size.
  void setDisplay(swtDisplayObjectContainer* display);
  // The foot line: y plus half the scaled height, truncated.
  int footLine() const;
  // A new look loaded under the store effect: switching the effect off
  // returns to the new look's animation, not the old one's.
  void keepAnimationBeforeStore();

  swtAssetManager* mAssets = nullptr;

 private:
  void switchVariant(bool on, const char* suffix, swtString* before);
  void takeHalfSize();
  void updateDrag(int ms);
  void updateStars(int ms);
  void addRowAnimationsUpgrade(float y, float starWidth, float left, float right);
  void addAnimationUpgrade(float x, float y);

  bool mRemove = false;
  eSceneItem mKind = SCENE_ITEM_NONE;
  swtDisplayObjectContainer* mDisplay = nullptr;
  swtSprite* mGlowSprite = nullptr;
  bool mGlow = false;
  swtString mAnimationBeforeGlow;
  swtSprite* mStoreSprite = nullptr;
  bool mStoreEffect = false;
  swtString mAnimationBeforeStore;
  swtString mAssetName;
  bool mStartXSet = false;
  bool mStartYSet = false;
  float mStartX = 0;
  float mStartY = 0;
  float mHalfWidth = 0;
  float mHalfHeight = 0;
  // Half height over half width (0 without a width), worked out when the
  // half sides are taken rather than at every hit test.
  float mOvalRatio = 0;
  swtString mName;
  bool mBlink = false;
  float mBlinkPhase = 0;
  bool mGrabbed = false;
  bool mDragDrop = false;
  float mLastX = 0;
  float mLastY = 0;
  float mReturnSpeed = 1.0f;
  bool mFadingIn = false;
  std::vector<clsAnimTime> mUpgradeStars;
  swtAnimation* mEffect = nullptr;
};
