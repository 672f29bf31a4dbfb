#include "gui/wnd_score_card_base.h"

#include <algorithm>

#include "game/ui_lua_state.h"
#include "gui/screen_services.h"
#include "gui/wnd_score_card_support.h"
#include "razu5/gui/swt_custom_text.h"
#include "razu5/sound/swt_sound_manager.h"
#include "zv/modal_window.h"
#include "zv/number_conversion.h"

namespace {

// The gauge's frames: below the goal 0 to 18, between the goals 18 to 36.
const double kGaugeLostFrames = 19.0, kGaugeGoalFrame = 18.0;

}  // namespace

bool wndScoreCardBase::clsBufferTextSpider::Process(QL51::TWindow* child) {
  if (swtCustomText* text = child ? child->GetCast<swtCustomText>() : nullptr) {
    mOwner->mLabels[swtString(child->GetName())] = text;
  }
  return true;
}

void wndScoreCardBase::construct() {
  // Focusable: a bit only the constructor may set.
  mFlags |= kTakesFocus;
  wndSetGameState("StatsScreenTime", 1);
  wndMakeCardAnimations(kScoreCardFile, kScoreCardTvFile, mAnimCard, mAnimGauge, mAnimStar, mAnimTv);
}

lua_State* wndScoreCardBase::uiLuaState() { return gmUiLuaState(); }

wndScoreCardBase::~wndScoreCardBase() {
  mLuaGlobals.clear();
  wndSetGameState("StatsScreenTime", 0);
  delete mAnimCard;
  delete mAnimGauge;
  delete mAnimStar;
  delete mAnimTv;
}

bool wndScoreCardBase::setLabelText(const swtString& name, const swtString& text) {
  const auto found = mLabels.find(name);
  if (found == mLabels.end() || !found->second) return false;
  found->second->setText(text);
  return true;
}

int wndScoreCardBase::gaugeTarget(int score, int goal, int expertGoal, bool won, bool expert) {
  if (expert) return kGaugeExpert;
  double target;
  if (!won) {
    // A goal of 0 or less cannot be missed by a score of 0 or more; the
    // gauge then stays empty instead of dividing by it.
    target = goal > 0 ? double(score) * kGaugeLostFrames / goal : 0.0;
    target = std::min(std::max(target, 0.0), kGaugeGoalFrame);
  } else {
    // An expert goal at or below the goal leaves no span to fill.
    const double span = double(expertGoal) - double(goal);
    target = span > 0 ? (double(score) - goal) * kGaugeGoalFrame / span + kGaugeGoalFrame : kGaugeGoalFrame;
    target = std::min(std::max(target, kGaugeGoalFrame), double(kGaugeExpert));
  }
  return QL51::SaturateToInteger<int>(target);
}

void wndScoreCardBase::collectLabels(QL51::TWindowStyle& style) {
  QL51::TWindow::PostChildrenInit(style);
  wndSetArrowCursor();
  // The modal hands its focus on to the card, so that the first touch of a
  // button is not taken for focusing the card.
  if (QL51::TModalWindow* modal = FindParentModal()) modal->SetDefaultFocus(this);
  clsBufferTextSpider spider(this);
  ForEachChild(spider);
  for (const auto& label : mLabels) wndSetVisible(label.second, false);
}

void wndScoreCardBase::setTitles(const char* subtitleName, const char* lostTitle) {
  swtApplication* application = swtApplication::mInstance;
  if (!application) return;
  setLabelText("lblScoreCardTitle", application->getStringFromTable(mWon ? "lblScoreCardWin" : lostTitle));
  const auto subtitle = mLabels.find(swtString(subtitleName));
  if (subtitle == mLabels.end() || !subtitle->second) return;
  const swtString text = wndReplaceFirst(subtitle->second->getText(), "$c", wndNumber(wndLocationIndex() + 1));
  subtitle->second->setText(wndReplaceFirst(text, "$s", wndNumber(wndLevelIndex() + 1)));
}

void wndScoreCardBase::placeGoalLabels() {
  swtApplication* application = swtApplication::mInstance;
  mLblGoal = application ? application->getChild<swtCustomText>(this, "lblScoreCardGoal", -1) : nullptr;
  mLblExpert = application ? application->getChild<swtCustomText>(this, "lblScoreCardExpert", -1) : nullptr;
  wndSetVisible(mLblGoal, false);
  wndSetVisible(mLblExpert, false);
  if (mExpert) {
    wndMoveOffScreen(mLblGoal);
  } else {
    wndMoveOffScreen(mLblExpert);
    if (!mWon) wndMoveOffScreen(mLblGoal);
  }
}

void wndScoreCardBase::startCard(const char* wonClip, const char* lostClip) {
  mAnimCard->setCurrentAnimation(swtString(mWon ? wonClip : lostClip));
  mAnimCard->play(false);
  mControlFrames.push_back(clsControlFrame{mWon ? kFrameWon : kFrameLost, false});
  mClock = wndAnimationClock(this);
  mLastTime = wndClockTime(mClock);
}

bool wndScoreCardBase::OnTaskAnimate() {
  // Still until the card is ready.
  const int step = wndFrameStep(mClock, mLastTime);
  const int dt = mReady ? step : 0;
  if (holdsStill()) return true;
  mAnimCard->update(dt);
  mAnimStar->update(dt);
  if (mAnimGauge->isPlaying()) {
    mAnimGauge->update(dt);
    if (mAnimGauge->getCurrentFrame() >= mGaugeTarget || !wndAnimationRunning(mAnimGauge)) {
      mAnimGauge->stop();
      mAnimGauge->setCurrentFrame(mGaugeTarget);
      wndSetVisible(mExpert ? mLblExpert : mLblGoal, true);
      onGaugeFilled();
    }
  }
  mAnimTv->update(dt);
  for (auto it = mControlFrames.rbegin(); it != mControlFrames.rend(); ++it) {
    // A card whose clip ends before the frame (or is missing) acts once it
    // has stopped.
    if (it->reached || (it->frame > mAnimCard->getCurrentFrame() && wndAnimationRunning(mAnimCard))) continue;
    it->reached = true;
    onFrameTargetReached(it->frame);
  }
  animateMore(dt);
  return true;
}

void wndScoreCardBase::startGauge() {
  const gmLevelResult& r = wndLevelResult();
  mGaugeTarget = gaugeTarget(r.score, r.goal, r.expertGoal, mWon, mExpert);
  // Kept within the gauge's clip, which would otherwise end before it.
  if (mAnimGauge->frameCount() > 0) mGaugeTarget = std::min(mGaugeTarget, mAnimGauge->frameCount() - 1);
  mAnimGauge->setVisible(true);
  mAnimGauge->play(false);
}

void wndScoreCardBase::onFrameTargetReached(int frame) {
  if (frame != kFrameLost && frame != kFrameWon) return;
  for (const auto& label : mLabels) wndSetVisible(label.second, true);
  if (!mWon) {
    onLostRevealed();
    return;
  }
  if (!mFillSoundPlayed) {
    mFillSoundPlayed = true;
    swtApplication* application = swtApplication::mInstance;
    if (swtSoundManager* sounds = application ? application->getSoundManager() : nullptr) {
      sounds->play("snd_scorecard_fill", false);
    }
  }
  startGauge();
  mAnimStar->setCurrentAnimation(swtString(mExpert ? "expert_star" : "goal_star"));
  mAnimStar->setVisible(true);
  mAnimStar->play(false);
  onWonRevealed();
}

void wndScoreCardBase::Draw() {
  wndDraw2d([this]() {
    mAnimCard->render();
    mAnimGauge->render();
    mAnimStar->render();
    mAnimTv->render();
    drawMore();
  });
}
