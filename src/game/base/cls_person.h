#pragma once
// The base of every character on the studio floor: a work timer, a patience
// timer, a hearts meter counted in half hearts (0 to 10), and a dialog
// bubble that shows what the character wants and whose look follows its
// mood (full, half, a quarter, none).

#include <cstdint>

#include "game/base/cls_object.h"

struct dtColors;

class clsPerson : public clsObject {
 public:
  static const char* const FILE_HEARTS;
  static const char* const FILE_BUBBLE;

  explicit clsPerson(swtString assetName);
  ~clsPerson() override;

  void render() override;
  void update(int ms) override;

  // A negative time counts as none.
  virtual void setWorkTime(int ms);
  // Opens a bubble showing the texture "dialog_" + wish, shown once the
  // bubble's opening has played.
  virtual void showDialog(int x, int y, swtString wish, bool flip);
  // Opens a bubble showing the caller's sprite (the caller keeps it).
  virtual void showDialogSprite(int x, int y, swtSprite* sprite, bool flip, float scale);

  bool isWorking() const { return mWorkTimeLeft > 0; }
  int getWorkTimeLeft() const { return mWorkTimeLeft; }
  int getWorkTime() const { return mWorkTime; }

  void startPatience(int ms);
  void clearPatience();
  // Left over full (1 full, 0 empty), -1 when no patience was started.
  float getPatience() const;
  void setPatienceRate(float rate) { mPatienceRate = rate; }
  void setPatienceWithoutDialog(bool on) { mPatienceWithoutDialog = on; }
  void setPatienceEnabled(bool on) { mPatienceEnabled = on; }
  bool isPatienceEnabled() const { return mPatienceEnabled; }

  void showHearts();
  void hideHearts();
  bool isShowHearts() const;
  void setHeartsAlpha(float alpha);
  // Refills the patience; hearts count 0 to 5 in halves.
  void setHearts(float hearts);
  int getHalfHearts() const { return mHalfHearts; }
  void updateHeartFrame();

  void hideDialog();
  bool isShowDialog() const;
  void dialogFlip(bool flip);
  bool isDialogFlip() const;
  void dialogPosition(int x, int y);
  void setDialogColor(dtColors* colour);
  void setDialogAlpha(float alpha);
  // 3 or more full, 2 half, 1 a quarter, 0 none; a negative stage changes
  // nothing.
  void showDialogAnimation(int stage);
  int getDialogStage() const { return mDialogStage; }

  swtAnimation* getHearts() const { return mHearts; }
  swtAnimation* getBubble() const { return mBubble; }
  swtSprite* getBubbleContent() const { return mBubbleContent; }

 private:
  void openBubble();
  void placeBubbleContent(swtSprite* content);

  int32_t mWorkTimeLeft = 0;
  int32_t mWorkTime = 0;
  float mPatienceLeft = 0;
  int32_t mPatience = 0;
  float mPatienceRate = 1.0f;
  bool mPatienceWithoutDialog = false;
  bool mPatienceEnabled = true;
  swtAnimation* mHearts = nullptr;
  swtSprite* mBubbleContent = nullptr;
  int32_t mHeartsX = 0;
  int32_t mHeartsY = 0;
  int32_t mPreviousHalfHearts = -1;
  int32_t mHalfHearts = 0;
  swtAnimation* mBubble = nullptr;
  int32_t mBubbleX = 0;
  int32_t mBubbleY = 0;
  int32_t mDialogStage = 0;
};
