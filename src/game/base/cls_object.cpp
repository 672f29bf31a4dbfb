/*
 * Wraps one display object and checks that it exists before using it, so an object without art can
 * be handled like the others. Loading or setting a new display object deletes the old one and
 * refreshes the half sizes behind the oval hit test. Each update runs blinking, the animation
 * player, the fade, the drag glide, the upgrade stars and the one-shot effect in that order;
 * render then draws the object with effects and highlights over it. The first coordinates given
 * are kept as the start position, apart from the rest position that dragging returns to.
 */
#include "game/base/cls_object.h"

#include <cmath>
#include <set>
#include <string>

#include "game/base/floor_support.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/application/swt_application.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/display/swt_clip.h"
#include "razu5/display/swt_sprite.h"
#include "zv/diagnostic.h"

const char* const clsObject::FILE_ANIM_UPGRADE = "animfx/upgradestar_fx/rure_upgradestar.anibin";
const char* const clsObject::NAME_ANIM_UPGRADE = "Animation_1";
const char* const clsObject::FILE_ANIM_EFFECT = "animfx/climaxobject/rure_climaxobject.anibin";

namespace {


bool Contains(const swtString& text, const char* part) { return std::string(text.get_utf8()).find(part) != std::string::npos; }

// One line per name, however many objects ask for it.
void ReportMissingArt(const swtString& name) {
  // Static, so the names are shared by all objects and remembered until the program ends.
  static std::set<std::string> reported;
  if (!reported.insert(name.get_utf8()).second) return;
  QL51::zvWriteWarning(swtString::getFormatted("floor object: no art named \"%s\"; it is not drawn", name));
}

}  // namespace

clsObject::clsObject(swtString assetName) {
  // Must come before loadAsset, which looks names up through mAssets. Without an application
  // instance it stays null, and only an empty name or one containing ".ani" gets a display object.
  if (swtApplication::mInstance) mAssets = swtApplication::mInstance->getAssetManager();
  loadAsset(assetName);
}

// Deletes the display object, including one handed over through setDisplay, and the players and
// sprites made here. mAssets is borrowed from the application and left alone.
clsObject::~clsObject() {
  delete mDisplay;
  for (clsAnimTime& star : mUpgradeStars) delete star.animation;
  delete mEffect;
  delete mGlowSprite;
  delete mStoreSprite;
}

// ---- The display object

void clsObject::loadAsset(swtString name) {
  swtString animationName;
  const std::string text = name.get_utf8();
  // Splits at the first semicolon: "a.anibin;walk" loads a.anibin and selects walk.
  const size_t split = text.find(';');
  mAssetName = name;
  if (split != std::string::npos) {
    mAssetName = swtString(text.substr(0, split).c_str());
    animationName = swtString(text.substr(split + 1).c_str());
  }
  // No placement is copied from the old display object to the new one, so callers have to position
  // it again; the stored start position stays as it was.
  delete mDisplay;
  mDisplay = nullptr;
  if (mAssetName.empty()) {
    mDisplay = new swtSprite(QL51::str());
  } else if (!mAssets || !mAssets->exists(mAssetName)) {
    // A name the manager does not know can still be an animation file. The test looks for ".ani"
    // anywhere in the name, which also covers ".anibin".
    if (Contains(mAssetName, ".ani")) {
      swtAnimation* player = new swtAnimation(mAssetName);
      player->setCurrentAnimation(animationName);
      mDisplay = player;
    } else {
      ReportMissingArt(mAssetName);
    }
  } else {
    switch (mAssets->getAssetType(mAssetName)) {
      case swtAssetManager::IMAGE: {
        mDisplay = new swtSprite(mAssetName);
        const swtString glow = name + "_glow";
        const swtString store = name + "_store";
        if (mAssets->exists(glow)) {
          delete mGlowSprite;
          mGlowSprite = new swtSprite(glow);
        }
        if (mAssets->exists(store)) {
          delete mStoreSprite;
          mStoreSprite = new swtSprite(store);
        }
        break;
      }
      case swtAssetManager::ANIMATION:
        mDisplay = new swtClip(mAssets->getAnimatedTexture(mAssetName));
        break;
      // The manager knows these names but they cannot be drawn, so the object is left without a
      // display object.
      case swtAssetManager::SOUND:
      case swtAssetManager::MUSIC:
        ReportMissingArt(mAssetName);
        break;
    }
  }
  takeHalfSize();
}

void clsObject::loadAnimation(swtAnimationData* data) {
  swtAnimation* player = new swtAnimation(data);
  mAssetName = data ? swtString(data->getFileName()) : swtString();
  setDisplay(player);
}

void clsObject::setDisplay(swtDisplayObjectContainer* display) {
  // Without this test, passing the current display object again would delete it and keep the dead
  // pointer.
  if (display == mDisplay) return;
  delete mDisplay;
  mDisplay = display;
  takeHalfSize();
}

void clsObject::takeHalfSize() {
  if (!mDisplay) return;
  // Taken at the scale of this moment. Later calls to setScale do not refresh these values; only a
  // new display object does. A scaled size of 80 by 40 gives halves of 40 and 20 and a ratio of
  // 0.5.
  mHalfWidth = mDisplay->getWidth() * mDisplay->getScaleX() * 0.5f;
  mHalfHeight = mDisplay->getHeight() * mDisplay->getScaleY() * 0.5f;
  mOvalRatio = mHalfWidth == 0 ? 0.0f : mHalfHeight / mHalfWidth;
}

swtDisplayObject* clsObject::getReference() const { return mDisplay; }

swtAnimation* clsObject::animation() const {
  // The kind bit is what makes the cast below valid. The animation methods all go through here,
  // which is why they do nothing for sprites and clips.
  if (!mDisplay || !(mDisplay->getKind() & swtDisplayObject::KIND_ANIMATION)) return nullptr;
  return static_cast<swtAnimation*>(mDisplay);
}

int clsObject::footLine() const {
  if (!mDisplay) return 0;
  // With y at 200, a height of 100 and a scale of 0.5, the foot line is 225.
  return int(mDisplay->getY() + mDisplay->getHeight() * mDisplay->getScaleY() * 0.5f);
}

float clsObject::getX() const { return mDisplay ? mDisplay->getX() : 0.0f; }
float clsObject::getY() const { return mDisplay ? mDisplay->getY() : 0.0f; }
int clsObject::getDepth() const { return mDisplay ? mDisplay->getDepth() : 0; }
bool clsObject::isVisible() const { return mDisplay && mDisplay->isVisible(); }

// ---- Placement

void clsObject::setPosition(float x, float y) {
  setX(x);
  setY(y);
}

void clsObject::setX(float x) {
  if (!mDisplay) return;
  mDisplay->setX(x);
  // Each axis has its own flag because setX and setY can be called separately; later moves leave
  // the start value alone.
  if (!mStartXSet) {
    mStartX = x;
    mStartXSet = true;
  }
}

void clsObject::setY(float y) {
  if (!mDisplay) return;
  mDisplay->setY(y);
  if (!mStartYSet) {
    mStartY = y;
    mStartYSet = true;
  }
}

void clsObject::setInitPosition() {
  if (!mDisplay) return;
  // If no position was ever given, this moves the object to 0, 0, and that becomes its start
  // position.
  setPosition(mStartX, mStartY);
  setDepth(footLine());
}

void clsObject::setFlipX(bool flip) {
  if (mDisplay) mDisplay->setFlipX(flip);
}
void clsObject::setFlipY(bool flip) {
  if (mDisplay) mDisplay->setFlipY(flip);
}
void clsObject::setCenterX(float x) {
  if (mDisplay) mDisplay->setCenterX(x);
}
void clsObject::setCenterY(float y) {
  if (mDisplay) mDisplay->setCenterY(y);
}
void clsObject::setPivotX(float x) {
  if (mDisplay) mDisplay->setPivotX(x);
}
void clsObject::setPivotY(float y) {
  if (mDisplay) mDisplay->setPivotY(y);
}
void clsObject::setScale(float scale) {
  if (mDisplay) mDisplay->setScale(scale);
}
void clsObject::setScaleX(float scale) {
  if (mDisplay) mDisplay->setScaleX(scale);
}
void clsObject::setScaleY(float scale) {
  if (mDisplay) mDisplay->setScaleY(scale);
}
void clsObject::setDepth(int depth) {
  if (mDisplay) mDisplay->setDepth(depth);
}
void clsObject::setAngle(float angle) {
  if (mDisplay) mDisplay->setAngle(angle);
}
void clsObject::setColor(float r, float g, float b) {
  if (mDisplay) mDisplay->setColor(r, g, b, mDisplay->getAlpha());
}
void clsObject::setAlpha(float alpha) {
  if (mDisplay) mDisplay->setAlpha(alpha);
}
void clsObject::setVisible(bool visible) {
  if (mDisplay) mDisplay->setVisible(visible);
}

float clsObject::distance(float x, float y) const {
  const float dx = x - getX(), dy = y - getY();
  return std::sqrt(dx * dx + dy * dy);
}

float clsObject::distanceInit() const { return distance(mStartX, mStartY); }

void clsObject::scaleToSize(int width, int height) {
  if (!mDisplay) return;
  const float sx = float(width) / (mDisplay->getWidth() * mDisplay->getScaleX());
  const float sy = float(height) / (mDisplay->getHeight() * mDisplay->getScaleY());
  // The smaller factor makes both sides fit: at scale 1, a 200 by 100 picture in a 100 by 100 box
  // gives 0.5 and 1, so 0.5 is used.
  const float s = std::fmin(sx, sy);
  // A picture without a size (or a box of none) keeps its natural size.
  setScale(s < 1.0f && s >= 0.0f ? s : 1.0f);
}

// ---- Highlights

void clsObject::setBlink(bool on) {
  // Switching off sets full alpha, not the value from before the blinking, so a custom alpha has
  // to be set again afterwards.
  if (!on) setAlpha(1.0f);
  mBlink = on;
}

void clsObject::switchVariant(bool on, const char* suffix, swtString* before) {
  swtAnimation* player = animation();
  if (!player) return;
  // The caller's string remembers the plain name: "walk" is stored and "walk_glow" selected, and
  // switching off goes back to "walk". Glow and store each pass their own string.
  if (on) {
    *before = player->getCurrentAnimationName();
    player->setCurrentAnimation(*before + suffix);
  } else {
    player->setCurrentAnimation(*before);
  }
}

void clsObject::setGlow(bool on) {
  // A repeated "on" must stop here, or "walk_glow" would be remembered as the plain name and
  // "walk_glow_glow" selected.
  if (on == mGlow) return;
  mGlow = on;
  switchVariant(on, "_glow", &mAnimationBeforeGlow);
}

void clsObject::keepAnimationBeforeStore() {
  if (swtAnimation* player = animation()) mAnimationBeforeStore = player->getCurrentAnimationName();
}

void clsObject::setStoreEffect(bool on) {
  mStoreEffect = on;
  switchVariant(on, "_store", &mAnimationBeforeStore);
}

// ---- Drag and drop

void clsObject::setEnableDragDrop(bool on) { mDragDrop = on; }
void clsObject::grab() { mGrabbed = true; }
void clsObject::ungrab() { mGrabbed = false; }
bool clsObject::isGrabbed() { return mGrabbed; }

// Moves the object along with its rest position, so updateDrag has no distance left to glide.
void clsObject::setLastPosition(int x, int y) {
  mLastX = float(x);
  mLastY = float(y);
  setPosition(float(x), float(y));
}

void clsObject::moveLastPosition(int x, int y) {
  mLastX = float(x);
  mLastY = float(y);
}

// Called only from update, after its check that a display object exists. The rest position starts
// at 0, 0, so an object with dragging on and no rest position set glides to the origin once it is
// not grabbed.
void clsObject::updateDrag(int ms) {
  const float x = mDisplay->getX(), y = mDisplay->getY();
  if (!mGrabbed && (x != mLastX || y != mLastY)) {
    const float dx = mLastX - x, dy = mLastY - y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // Within 5 units the object snaps into place; beyond that the distance is large enough to
    // divide by.
    if (d < 5.0f) {
      setPosition(mLastX, mLastY);
    } else {
      // The speed is in units per millisecond. From 0, 0 towards 30, 40 at speed 1, a step of 10
      // ms covers 10 of the 50 units and lands on 6, 8.
      float nx = x + mReturnSpeed * (dx / d) * float(ms);
      float ny = y + float(ms) * (dy / d) * mReturnSpeed;
      // A sign change means the step went past the target. In the same example 60 ms would reach
      // 36, 48, so each axis is held at 30 and 40.
      if ((mLastX - nx) * dx < 0) nx = mLastX;
      if ((mLastY - ny) * dy < 0) ny = mLastY;
      setPosition(nx, ny);
    }
  }
  // Runs while grabbed too, so a dragged object keeps sorting by its foot line.
  setDepth(footLine());
}

// ---- Animations

void clsObject::setAnimationGroup(swtString list, swtString group) {
  if (swtAnimation* player = animation()) player->setCurrentGroup(list, group);
}
void clsObject::stopAnimation() {
  if (swtAnimation* player = animation()) player->stop();
}
bool clsObject::isAnimationPlaying() const {
  swtAnimation* player = animation();
  return player && player->isPlaying();
}
swtString clsObject::getCurrentAnimation() const {
  swtAnimation* player = animation();
  return player ? player->getCurrentAnimationName() : swtString();
}
void clsObject::playNextAnimation(swtString name, bool loop) {
  if (swtAnimation* player = animation()) player->setNextAnimation(name, loop);
}
void clsObject::playAnimation(swtString name, bool loop) {
  swtAnimation* player = animation();
  if (!player) return;
  player->setCurrentAnimation(name);
  player->setCurrentFrame(0);
  player->play(loop);
}
void clsObject::playAnimation(bool loop) {
  swtAnimation* player = animation();
  if (!player) return;
  player->setCurrentFrame(0);
  player->play(loop);
}
// Selects and rewinds without calling play; use playAnimation to start it as well.
void clsObject::setAnimation(swtString name) {
  swtAnimation* player = animation();
  if (!player) return;
  player->setCurrentAnimation(name);
  player->setCurrentFrame(0);
}

void clsObject::playEffectUpgrade() {
  if (!mDisplay) return;
  // Created on first use, then kept and rewound for later calls. It is placed once per call and
  // does not follow the object if it moves.
  if (!mEffect) mEffect = new swtAnimation(swtString(FILE_ANIM_EFFECT));
  mEffect->setCurrentFrame(0);
  mEffect->setPosition(mDisplay->getX(), mDisplay->getY());
  mEffect->setVisible(true);
  mEffect->play(false);
}

void clsObject::playGroupEffectsUpgrade() {
  if (!mDisplay) return;
  float starWidth = 0, starHeight = 0;
  {
    // A temporary player gives the star's size, which is needed before any star can be placed.
    swtAnimation measure{swtString(FILE_ANIM_UPGRADE)};
    starWidth = measure.getWidth() * measure.getScaleX();
    starHeight = measure.getHeight() * measure.getScaleY();
  }
  if (!(starWidth > 0) || !(starHeight > 0)) {
    // Without a star size the rows would never close.
    QL51::zvWriteWarning(swtString::getFormatted("floor object: the upgrade star \"%s\" has no size", FILE_ANIM_UPGRADE));
    return;
  }
  const float w = mDisplay->getWidth() * mDisplay->getScaleX();
  const float h = mDisplay->getHeight() * mDisplay->getScaleY();
  const float x = mDisplay->getX(), y = mDisplay->getY();
  const float left = x - w / 2, right = x + w / 2;
  float top = y - h / 2, bottom = y + h / 2;
  const size_t first = mUpgradeStars.size();
  // Rows are laid from the top and bottom edges inwards. A height of 100 with stars of 40 gives
  // rows at 20 and 80, then one centred at 50 in the band of 20 that is left. A height of 60 gives
  // rows at 20 and 40, which overlap; the edges then cross and the loop ends.
  while (bottom - top > 0) {
    if (bottom - top <= starHeight) {
      addRowAnimationsUpgrade(top + (bottom - top) / 2, starWidth, left, right);
      bottom = top;
    } else {
      addRowAnimationsUpgrade(top + starHeight / 2, starWidth, left, right);
      top += starHeight;
      addRowAnimationsUpgrade(bottom - starHeight / 2, starWidth, left, right);
      bottom -= starHeight;
    }
  }
  const size_t count = mUpgradeStars.size() - first;
  // Shuffles only the stars added by this call. updateStars starts them in list order, so without
  // this they would light up row by row from the edges.
  for (size_t i = count; i > 1; --i) {
    const size_t j = size_t(floorRandom(0, int(i) - 1));
    std::swap(mUpgradeStars[first + i - 1], mUpgradeStars[first + j]);
  }
  if (!mUpgradeStars.empty()) mUpgradeStars.front().delay = 400;
  // The object disappears at once and update fades it back in, while the stars play over it.
  mDisplay->setAlpha(0);
  mFadingIn = true;
}

// The same inward filling along one row. A width of 100 with stars of 30 gives centres at 15, 85,
// 45 and 55. The star width must be above zero or the loop would not end; playGroupEffectsUpgrade
// checks that before calling.
void clsObject::addRowAnimationsUpgrade(float y, float starWidth, float left, float right) {
  while (right - left > 0) {
    if (right - left <= starWidth) {
      addAnimationUpgrade(left + (right - left) / 2, y);
      return;
    }
    addAnimationUpgrade(left + starWidth / 2, y);
    left += starWidth;
    addAnimationUpgrade(right - starWidth / 2, y);
    right -= starWidth;
  }
}

void clsObject::addAnimationUpgrade(float x, float y) {
  swtAnimation* star = new swtAnimation(swtString(FILE_ANIM_UPGRADE));
  star->setCurrentAnimation(swtString(NAME_ANIM_UPGRADE));
  star->setPosition(x, y);
  // Visibility also serves as the started mark: updateStars takes a hidden star as one still
  // waiting for its delay.
  star->setVisible(false);
  star->setNextAnimation(swtString(NAME_ANIM_UPGRADE), false);
  mUpgradeStars.push_back(clsAnimTime{star, floorRandom(0, 200)});
}

// ---- Frame

void clsObject::update(int ms) {
  // Converted once here; the helpers called below take the converted time and must not convert it
  // again.
  ms = floorElapsed(ms);
  if (mBlink) {
    mBlinkPhase += float(ms) * 18.0f / 1000.0f;
    while (mBlinkPhase > kTwoPi) mBlinkPhase -= kTwoPi;
    setAlpha(0.8f + 0.2f * std::sin(mBlinkPhase));
  }
  if (!mDisplay) return;
  if (swtAnimation* player = animation()) player->update(ms);
  if (mFadingIn) {
    // 0.0005 per millisecond brings the object from alpha 0 to 1 in 2000 ms.
    float alpha = mDisplay->getAlpha() + float(ms) * 0.0005f;
    if (alpha >= 1.0f) {
      alpha = 1.0f;
      mFadingIn = false;
    }
    mDisplay->setAlpha(alpha);
  }
  if (mDragDrop) updateDrag(ms);
  updateStars(ms);
  if (mEffect && mEffect->isVisible()) {
    mEffect->update(ms);
    // Hiding the finished effect stops both its updates and its drawing until the next
    // playEffectUpgrade makes it visible again.
    if (!mEffect->isPlaying()) mEffect->setVisible(false);
  }
}

void clsObject::updateStars(int ms) {
  for (size_t i = 0; i < mUpgradeStars.size();) {
    clsAnimTime& star = mUpgradeStars[i];
    if (!star.animation->isVisible()) {
      star.delay -= ms;
      // Only the first hidden star counts down; those behind it wait, so the delays add up. In
      // steps of 100 ms, delays of 400 and 120 start the first star on step 4 and the second on
      // step 6.
      if (star.delay > 0) return;
      star.animation->setVisible(true);
      star.animation->play(false);
      return;
    }
    star.animation->update(ms);
    if (star.animation->isPlaying()) {
      ++i;
      continue;
    }
    delete star.animation;
    // The index stays put because the next star slides into this slot.
    mUpgradeStars.erase(mUpgradeStars.begin() + long(i));
  }
}

void clsObject::render() {
  if (!mDisplay) return;
  mDisplay->render();
  if (mEffect) mEffect->render();
  for (clsAnimTime& star : mUpgradeStars) star.animation->render();
  // Only images load these sprites; animations show the highlight through switchVariant instead.
  // The sprite is placed at each draw because the position setters do not move it.
  if (mGlow && mGlowSprite) {
    mGlowSprite->setPosition(mDisplay->getX(), mDisplay->getY());
    mGlowSprite->render();
  }
  if (mStoreEffect && mStoreSprite) {
    mStoreSprite->setPosition(mDisplay->getX(), mDisplay->getY());
    mStoreSprite->render();
  }
}

// ---- Hit tests

bool clsObject::isInsideOval(int x, int y) {
  // A zero width has to be refused here: its ratio of 0 would cancel the horizontal distance and
  // accept points at any x.
  if (!mDisplay || !mDisplay->isVisible() || mHalfWidth == 0) return false;
  // Scaling the horizontal distance turns the ellipse into a circle with the half height as
  // radius. With halves of 40 and 20, a point 30 across and 10 down becomes 15 and 10, and 327
  // against 400 is inside.
  const float dx = (float(x) - mDisplay->getX()) * mOvalRatio;
  const float dy = float(y) - mDisplay->getY();
  // The added 2.5 pulls the edge slightly inwards: in that example a point exactly 40 across gives
  // 402 against 400 and misses.
  return mHalfHeight * mHalfHeight >= float(int(dx * dx + dy * dy + 2.5f));
}

bool clsObject::isObjectCollision(clsObject* other) {
  if (!mDisplay || !other || !other->mDisplay) return false;
  const swtDisplayObject& a = *mDisplay;
  const swtDisplayObject& b = *other->mDisplay;
  const float w = a.getWidth() * a.getScaleX(), h = a.getHeight() * a.getScaleY();
  const float ow = b.getWidth() * b.getScaleX(), oh = b.getHeight() * b.getScaleY();
  // Positions are treated as box centres, and touching counts: widths of 40 and 60 meet at up to
  // 50 apart. Unlike the oval test, this one ignores visibility and uses the current scale.
  return std::fabs(a.getX() - b.getX()) <= (w + ow) / 2 && std::fabs(a.getY() - b.getY()) <= (h + oh) / 2;
}

bool clsObject::isRectCollision(float x, float y, float width, float height) {
  if (!mDisplay) return false;
  const float w = mDisplay->getWidth() * mDisplay->getScaleX(), h = mDisplay->getHeight() * mDisplay->getScaleY();
  return std::fabs(mDisplay->getX() - x) <= width / 2 + w / 2 && std::fabs(mDisplay->getY() - y) <= height / 2 + h / 2;
}
