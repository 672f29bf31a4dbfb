#pragma once
// The results card of a bonus round, made directly by
// "scripts/score_card_bonus.lua". It decides won and expert from the
// level's result block, fills the rows the round's kind scores (drinks,
// fans, critics, or the ordinary card's rows for the star round), moves the
// others off screen, lets the heroine comment on the result, stores the
// round's last and high score, and animates like the ordinary card (labels
// at a card frame, gauge and star when won). gfn_onScoreCardBonusResume ends
// the bonus round.

#include <boost/shared_ptr.hpp>
#include <list>
#include <map>

#include "razu5/application/swt_lua_globals.h"
#include "razu5/application/swt_string.h"
#include "zv/window.h"

namespace QL51 {
class TClock;
}  // namespace QL51

class swtAnimation;
class swtCustomText;

class wndScoreCardBonus : public QL51::TWindow {
  ZV_CLASS_IDENTITY(wndScoreCardBonus)

 public:
  struct clsControlFrame {
    int frame = 0;
    bool reached = false;
  };

  static const int kFrameWon = 45;
  static const int kFrameLost = 39;

  wndScoreCardBonus();
  ~wndScoreCardBonus() override;

  void PostChildrenInit(QL51::TWindowStyle& style) override;
  void Draw() override;
  bool OnTaskAnimate() override;

  void resumeButton();
  bool setLabelText(const swtString& name, const swtString& text);

  // ---- What tests read
  bool isWon() const { return mWon; }
  bool isReady() const { return mReady; }
  int getGaugeTarget() const { return mGaugeTarget; }
  const swtAnimation* getAnimGauge() const { return mAnimGauge; }
  const swtAnimation* getAnimStar() const { return mAnimStar; }
  const std::map<swtString, swtCustomText*>& getLabels() const { return mLabels; }

 private:
  void fillRows(int type);
  void setGoalLabels(int score, int goal, int expert);
  void onFrameTargetReached(int frame);

  std::map<swtString, swtCustomText*> mLabels;
  std::list<clsControlFrame> mControlFrames;
  swtCustomText* mLblGoal = nullptr;
  swtCustomText* mLblExpert = nullptr;
  boost::shared_ptr<QL51::TClock> mClock;
  unsigned mLastTime = 0;
  swtAnimation* mAnimCard = nullptr;
  swtAnimation* mAnimGauge = nullptr;
  swtAnimation* mAnimStar = nullptr;
  swtAnimation* mAnimTv = nullptr;
  int mGaugeTarget = 0;
  bool mFillSoundPlayed = false;
  bool mReady = false;
  bool mWon = false;
  swtAnimation* mAnimDorov = nullptr;
  swtCustomText* mLblMessageDorov = nullptr;
  swtLuaGlobals mLuaGlobals;
};

QL51::TWindow* wndScoreCardBonusDynamicCreate();
