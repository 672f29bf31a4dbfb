/*
 * Gives a floor object a work countdown, a patience countdown, a hearts animation and a dialog
 * bubble. The frame update runs the countdowns and advances the animations; drawing then places
 * bubble and hearts at the object's current position. The bubble's stage has two sources: the
 * heart count once the hearts have been made, the share of patience left before that.
 */
#include "game/base/cls_person.h"

#include <algorithm>

#include "game/base/floor_support.h"
#include "game/data/dt_game_records.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/display/swt_sprite.h"
#include "razu5/math/units.h"
#include "zv/diagnostic.h"
#include "zv/draw_spec.h"

const char* const clsPerson::FILE_HEARTS = "gpx/hud/hearts/rure_hearts.anibin";
const char* const clsPerson::FILE_BUBBLE = "gpx/hud/dialog_bubble/rure_dialog.anibin";

clsPerson::clsPerson(swtString assetName) : clsObject(assetName) {}

clsPerson::~clsPerson() {
  hideDialog();
  delete mHearts;
}

// ---- Work and patience

void clsPerson::setWorkTime(int ms) {
  mWorkTime = std::max(ms, 0);
  mWorkTimeLeft = mWorkTime;
}

void clsPerson::startPatience(int ms) {
  // The total stays as the divisor for getPatience while update counts down only the remainder.
  mPatience = ms;
  mPatienceLeft = float(ms);
}

void clsPerson::clearPatience() {
  mPatience = 0;
  mPatienceLeft = 0;
}

// The share left, from 1 down to 0: 3000 of 12000 ms gives 0.25. A total of zero means no patience
// is set and gives -1, which also avoids the division.
float clsPerson::getPatience() const {
  if (mPatience == 0) return -1.0f;
  return mPatienceLeft / float(mPatience);
}

// ---- Hearts

void clsPerson::showHearts() {
  // Hidden hearts are kept and shown again with the count they had.
  if (mHearts) {
    mHearts->setVisible(true);
    return;
  }
  mHearts = new swtAnimation(swtString(FILE_HEARTS));
  mHeartsX = TGameUnit(0);
  mHeartsY = TGameUnit(50);
  mHearts->setPosition(float(mHeartsX) + getX(), float(mHeartsY) + getY());
  // -1 marks hearts not yet drawn, so updateHeartFrame plays the full set's animation instead of
  // comparing counts.
  mPreviousHalfHearts = -1;
  mHalfHearts = 10;
  updateHeartFrame();
}

void clsPerson::hideHearts() {
  if (mHearts) mHearts->setVisible(false);
}

bool clsPerson::isShowHearts() const { return mHearts && mHearts->isVisible(); }

void clsPerson::setHeartsAlpha(float alpha) {
  if (mHearts) mHearts->setAlpha(alpha);
}

void clsPerson::setHearts(float hearts) {
  // Any change of hearts also refills the patience to its total.
  mPatienceLeft = float(mPatience);
  // A value that is not a number counts as no hearts.
  const float halves = hearts * 2.0f;
  // Counted in halves from 0 to 10, rounded down: 3.7 hearts make 7.4, stored as 7. The limit
  // comes before the cast, so a huge value cannot overflow the int.
  mHalfHearts = halves >= 0.0f ? int(std::min(halves, 10.0f)) : 0;
  updateHeartFrame();
}

// A falling count plays the new count's animation forward. A rising count plays the one below it
// backward: 6 to 7 runs hearts_6 in reverse, the same animation that a fall from 7 to 6 plays
// forward. An equal count leaves the hearts alone but still sets the bubble's stage.
void clsPerson::updateHeartFrame() {
  if (!mHearts) return;
  if (mPreviousHalfHearts == -1) {
    mHearts->setCurrentAnimation(swtString("hearts_10"));
    mHearts->play(false);
  } else if (mPreviousHalfHearts > mHalfHearts) {
    mHearts->setCurrentAnimation(swtString::getFormatted("hearts_%i", mHalfHearts));
    mHearts->play(false);
  } else if (mPreviousHalfHearts < mHalfHearts) {
    mHearts->setCurrentAnimation(swtString::getFormatted("hearts_%i", mHalfHearts - 1));
    mHearts->playBackward(false);
  }
  mPreviousHalfHearts = mHalfHearts;
  // Two halves to a stage, rounded up: 0 gives 0, 2 gives 1, 3 gives 2, 5 gives 3. A result of 4
  // is cut to 3 by showDialogAnimation.
  showDialogAnimation(std::min((mHalfHearts + 1) / 2, 4));
}

// ---- Dialog bubble

void clsPerson::openBubble() {
  // Detaches the old content first, so a sprite the caller kept can be put into the new bubble.
  if (mBubble) hideDialog();
  mBubble = new swtAnimation(swtString(FILE_BUBBLE));
}

void clsPerson::placeBubbleContent(swtSprite* content) {
  content->setPosition(TGameUnitf(0), TGameUnitf(0));
  content->setDepth(TGameUnit(1000));
}

void clsPerson::showDialog(int x, int y, swtString wish, bool flip) {
  openBubble();
  // The second look of the bubbles, bought in the bonus store.
  if (floorHasSpecialFeature(4)) mBubble->setCurrentGroup(swtString("asset_list_1"), swtString("rure_dialogue02"));
  mBubble->setFlipX(flip);
  dialogPosition(x, y);
  const swtString picture = swtString("dialog_") + wish;
  swtSprite* content = new swtSprite(picture);
  // The bubble opens all the same, empty.
  if (content->getWidth() <= 0) {
    QL51::zvWriteWarning(swtString::getFormatted("dialog bubble: no picture \"%s\"", picture));
  }
  placeBubbleContent(content);
  // The wish shows from the bubble's first frame: drawn full size, a bubble
  // opening with nothing in it reads as an empty bubble.
  content->setVisible(true);
  // Managed, so the bubble deletes this picture; showDialogSprite adds a plain child instead,
  // which stays the caller's.
  mBubble->addManagedChild(content);
  mBubbleContent = content;
  showDialogAnimation(3);
  // With hearts present, their count replaces the full stage just set.
  updateHeartFrame();
}

void clsPerson::showDialogSprite(int x, int y, swtSprite* sprite, bool flip, float scale) {
  openBubble();
  mBubble->setFlipX(flip);
  dialogPosition(x, y);
  if (sprite) {
    placeBubbleContent(sprite);
    sprite->setVisible(true);
    mBubble->addChild(sprite);
  }
  mBubbleContent = sprite;
  mBubble->setScale(scale);
  showDialogAnimation(3);
  updateHeartFrame();
}

// Content is detached before the bubble is deleted, and both pointers are cleared because the
// other dialog methods test them. Does nothing harmful without a bubble, as the destructor and
// openBubble may call it then.
void clsPerson::hideDialog() {
  if (mBubble && mBubbleContent) {
    // A sprite the caller keeps leaves the bubble with it still alive.
    boost::shared_ptr<QL51::TSprite> node = mBubble->getReference();
    boost::shared_ptr<QL51::TSprite> child = mBubbleContent->getReference();
    if (node && child) node->RemoveChild(child);
  }
  delete mBubble;
  mBubble = nullptr;
  mBubbleContent = nullptr;
  mDialogStage = 3;
}

bool clsPerson::isShowDialog() const { return mBubble && mBubble->isVisible(); }

void clsPerson::dialogFlip(bool flip) {
  if (mBubble) mBubble->setFlipX(flip);
}

bool clsPerson::isDialogFlip() const { return mBubble && mBubble->getFlipX(); }

void clsPerson::dialogPosition(int x, int y) {
  if (!mBubble) return;
  // The offset from the person is kept, so render can move the bubble along with a walking person.
  mBubbleX = x;
  mBubbleY = y;
  mBubble->setPosition(float(x) + getX(), float(y) + getY());
}

void clsPerson::setDialogColor(dtColors* colour) {
  if (!mBubble || !mBubbleContent || !colour) return;
  mBubbleContent->setColor(float(colour->r) / 255.0f, float(colour->g) / 255.0f, float(colour->b) / 255.0f, 1.0f);
}

void clsPerson::setDialogAlpha(float alpha) {
  if (mBubble) mBubble->setAlpha(alpha);
}

void clsPerson::showDialogAnimation(int stage) {
  if (!mBubble || stage < 0) return;
  struct Stage {
    const char* animation;
    bool loop;
  };
  // From lowest to highest: the two low stages loop, the two high ones play once.
  static const Stage stages[4] = {{"dialogue04", true}, {"dialogue03", true}, {"dialogue02", false},
                                  {"dialogue01", false}};
  const int s = std::min(stage, 3);
  // An animation already current is left as it is, so a stage that stays
  // does not restart the bubble.
  mBubble->setCurrentAnimation(swtString(stages[s].animation));
  mBubble->play(stages[s].loop);
  mDialogStage = s;
}

// ---- Frame

void clsPerson::update(int ms) {
  ms = floorElapsed(ms);
  clsObject::update(ms);
  if (mWorkTimeLeft > 0) {
    mWorkTimeLeft -= ms;
    if (mWorkTimeLeft < 1) mWorkTimeLeft = 0;
  }
  if (mBubble) {
    mBubble->update(ms);
    if (mBubbleContent) mBubbleContent->setVisible(true);
  }
  // Patience runs only while a bubble exists, even a hidden one, unless mPatienceWithoutDialog is
  // set. The test for a zero total keeps getPatience from returning -1 below.
  if (mPatienceEnabled && (mBubble || mPatienceWithoutDialog) && mPatienceLeft >= 0 && mPatience != 0) {
    mPatienceLeft = std::max(mPatienceLeft - float(ms) * mPatienceRate, 0.0f);
    // Quarters of patience become stages: 0.8 gives 3, 0.5 gives 2, 0.2 gives 0, and a full 1.0
    // gives 4, cut to 3.
    if (!mHearts) showDialogAnimation(int(getPatience() * 4.0f));
  }
  if (mHearts) mHearts->update(ms);
}

void clsPerson::render() {
  clsObject::render();
  if (mBubble) {
    mBubble->setPosition(float(mBubbleX) + getX(), float(mBubbleY) + getY());
    mBubble->render();
    // The player draws its layers only; the content hangs under its node.
    if (mBubble->isVisible() && mBubbleContent) {
      if (boost::shared_ptr<QL51::TSprite> node = mBubble->getReference()) node->Draw(QL51::TDrawSpec(), -1);
    }
  }
  if (mHearts && mHearts->isVisible()) {
    // Set again at each drawing, since the person may have moved; drawn last, the hearts lie over
    // the bubble.
    mHearts->setPosition(float(mHeartsX) + getX(), float(mHeartsY) + getY());
    mHearts->render();
  }
}
