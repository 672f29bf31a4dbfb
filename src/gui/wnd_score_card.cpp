#include "gui/wnd_score_card.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/profile/cls_player.h"
#include "game/ui_lua_state.h"
#include "gui/screen_services.h"
#include "gui/wnd_score_card_manager.h"
#include "gui/wnd_score_card_support.h"
#include "razu5/display/swt_sprite.h"
#include "razu5/gui/swt_custom_button.h"
#include "razu5/gui/swt_custom_image.h"
#include "razu5/gui/swt_custom_text.h"
#include "razu5/sound/swt_sound_manager.h"
#include "zv/diagnostic.h"
#include "zv/message.h"
#include "zv/modal_window.h"
#include "zv/number_conversion.h"

ZV_IMPLEMENT_IDENTITY(wndScoreCard, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndScoreCardDynamicCreate))

QL51::TWindow* wndScoreCardDynamicCreate() { return new wndScoreCard(); }

namespace {

// The pairs counted for the expert trophies.
const int kTrophyLocations = 5, kTrophyLevels = 10;
// The gauge's frames: below the goal 0 to 18, between the goals 18 to 36.
const double kGaugeLostFrames = 19.0, kGaugeGoalFrame = 18.0;

}  // namespace

bool wndScoreCard::clsBufferTextSpider::Process(QL51::TWindow* child) {
  mText = child ? child->GetCast<swtCustomText>() : nullptr;
  if (mText) mOwner->mLabels[swtString(child->GetName())] = mText;
  return true;
}

wndScoreCard::wndScoreCard() {
  // Focusable: a bit only the constructor may set.
  mFlags |= kTakesFocus;
  if (lua_State* L = gmUiLuaState()) {
    mLuaGlobals.setFunction(L, "gfn_onScoreCardResume", this, &wndScoreCard::resumeButton);
  }
  wndSetGameState("StatsScreenTime", 1);
  wndMakeCardAnimations(kScoreCardFile, kScoreCardTvFile, mAnimCard, mAnimGauge, mAnimStar, mAnimTv);
}

wndScoreCard::~wndScoreCard() {
  mLuaGlobals.clear();
  wndSetGameState("StatsScreenTime", 0);
  delete mAnimCard;
  delete mAnimGauge;
  delete mAnimStar;
  delete mAnimTv;
  for (clsControlFrame* frame : mControlFrames) delete frame;
  for (clsJudge* judge : mJudges) delete judge;
  deleteClimaxScene();
}

void wndScoreCard::resumeButton() {
  gmSpindrell* game = gmSpindrell::current();
  if (!game) return;
  if (mWon) {
    game->nextLevel();
  } else {
    game->restartLevel();
  }
}

void wndScoreCard::sendMessageToManager(const swtString& name) {
  SendWindowMessage(new QL51::TMessage(wndScoreCardManager::kMessageRegister, name, this));
}

bool wndScoreCard::setLabelText(const swtString& name, const swtString& text) {
  const auto found = mLabels.find(name);
  if (found == mLabels.end() || !found->second) return false;
  found->second->setText(text);
  return true;
}

int wndScoreCard::gaugeTarget(int score, int goal, int expertGoal, bool won, bool expert) {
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

void wndScoreCard::PostChildrenInit(QL51::TWindowStyle& style) {
  QL51::TWindow::PostChildrenInit(style);
  swtApplication* application = swtApplication::mInstance;
  wndSetArrowCursor();
  // The modal hands its focus on to the card, so that the first touch of a
  // button is not taken for focusing the card.
  if (QL51::TModalWindow* modal = FindParentModal()) modal->SetDefaultFocus(this);
  mManager = GetParent() ? GetParent()->GetCast<wndScoreCardManager>() : nullptr;
  sendMessageToManager(wndScoreCardManager::REGISTER_WINDOW);
  const gmLevelResult& result = wndLevelResult();
  if (mManager) {
    mWon = mManager->isWon();
    mExpert = mManager->isExpert();
  } else {
    QL51::zvWriteWarning("the score card has no \"wndScoreCardManager\" above it; it decides from the level's result");
    const wndScoreCardDecision decision = wndDecideScoreCard(result);
    mWon = decision.won;
    mExpert = decision.expert;
  }

  clsBufferTextSpider spider(this);
  ForEachChild(spider);
  for (const auto& label : mLabels) wndSetVisible(label.second, false);

  for (int i = 0; i < 3; ++i) {
    mButtons[i] = application ? application->getChild<swtCustomButton>(
                                    this, QL51::str::getFormatted("bntScoreCardButton%i", i + 1), -1)
                              : nullptr;
    wndSetVisible(mButtons[i], false);
  }

  fillRows();
  if (application) {
    // A level Aunt Dodir shut down has a title of its own among the lost.
    const char* title = mWon ? "lblScoreCardWin" : result.cancelled ? "lblScoreCardCancelled" : "lblScoreCardLose";
    setLabelText("lblScoreCardTitle", application->getStringFromTable(title));
  }
  const auto subtitle = mLabels.find(swtString("lblScoreCardSubtitle"));
  if (subtitle != mLabels.end()) {
    swtString text = wndReplaceFirst(subtitle->second->getText(), "$c", wndNumber(wndLocationIndex() + 1));
    text = wndReplaceFirst(text, "$s", wndNumber(wndLevelIndex() + 1));
    setLabelText("lblScoreCardSubtitle", text);
  }
  setGoalLabels();

  mAnimCard->setCurrentAnimation(swtString(mWon ? "screen" : "screen_loose"));
  mAnimCard->play(false);
  mControlFrames.push_back(new clsControlFrame{mWon ? kFrameWon : kFrameLost, false});

  buildJudges(style);
  mClock = wndAnimationClock(this);
  mLastTime = wndClockTime(mClock);
  storeProgress(wndLocationIndex(), wndLevelIndex(), result.score, mWon, mExpert);
  generateClimaxScene();
  mReady = true;
}

void wndScoreCard::fillRows() {
  swtApplication* application = swtApplication::mInstance;
  if (!application) return;
  const gmLevelResult& r = wndLevelResult();
  auto find = [&](const char* name) { return application->getChild<swtCustomText>(this, name, -1); };
  std::vector<std::string> missing = wndFillStoryRows(r, find);
  if (swtCustomText* total = find("txtTotalScore")) {
    total->setText(wndNumber(r.score));
  } else {
    missing.push_back("txtTotalScore");
  }
  if (!missing.empty()) {
    std::string names;
    for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
    QL51::zvWriteWarning(QL51::str::getFormatted("the score card has no %s; those rows are left out", names.c_str()));
  }
}

void wndScoreCard::setGoalLabels() {
  swtApplication* application = swtApplication::mInstance;
  if (!application) return;
  mLblGoal = application->getChild<swtCustomText>(this, "lblScoreCardGoal", -1);
  mLblExpert = application->getChild<swtCustomText>(this, "lblScoreCardExpert", -1);
  wndSetVisible(mLblGoal, false);
  wndSetVisible(mLblExpert, false);
  if (mExpert) {
    wndMoveOffScreen(mLblGoal);
  } else if (mWon) {
    wndMoveOffScreen(mLblExpert);
  } else {
    wndMoveOffScreen(mLblGoal);
    wndMoveOffScreen(mLblExpert);
  }
  swtCustomText* finale = application->getChild<swtCustomText>(this, "lblScoreCardSeasonFinale", -1);
  const bool finaleShown = mManager && mManager->isSeasonFinaleEnable();
  if (finale && !finaleShown) {
    wndMoveOffScreen(finale);
  } else if (finale) {
    finale->setText(finale->getText() + QL51::str::getFormatted(" %i", mManager->getSeasonFinaleScore()));
    wndSetVisible(finale, false);
  }
  if (!mLblGoal || !mLblExpert || !finale || mLabels.find(swtString("lblScoreCardSubtitle")) == mLabels.end()) {
    QL51::zvWriteWarning(
        "the score card lacks one of \"lblScoreCardSubtitle\", \"lblScoreCardGoal\", \"lblScoreCardExpert\", "
        "\"lblScoreCardSeasonFinale\"; it shows what it has");
  }
}

void wndScoreCard::storeProgress(int location, int level, int score, bool won, bool expert) {
  gmSpindrell* game = gmSpindrell::current();
  clsPlayer* player = game ? game->getPlayer() : nullptr;
  if (!player) return;
  player->setScoreLocationLevel(location, level, score);
  // The next level opens whether this one was won or lost.
  int nextLocation = 0, nextLevel = 0;
  game->getFollowingLevel(location, level, nextLocation, nextLevel);
  if (nextLocation < gmSpindrell::STORY_LOCATIONS) {
    player->setMaxLevel(nextLocation, nextLevel);
  } else if (won && nextLocation == gmSpindrell::STORY_LOCATIONS) {
    // The last studio's last level won: the story is over, which the map
    // and the flow after the card read from the furthest location. There
    // is no level left to open, so the map plays no unlock.
    player->setMaxLevel(nextLocation, 0);
    player->setUnlockNextLevel(false);
  }
  if (!expert) return;
  int count = 0;
  for (int l = 0; l < kTrophyLocations; ++l) {
    for (int v = 0; v < kTrophyLevels; ++v) {
      const dtLevelGoal* goal = game->getDataLevelGoal(l, v);
      if (goal && player->getHighScoreLocationLevel(l, v) >= goal->expert) ++count;
    }
  }
  player->setTrophieExpertCount(count);
}

bool wndScoreCard::OnTaskAnimate() {
  // Still until the card is ready.
  const int step = wndFrameStep(mClock, mLastTime);
  const int dt = mReady ? step : 0;
  if (mJudgesIntro) return true;
  mAnimCard->update(dt);
  mAnimStar->update(dt);
  if (mAnimGauge->isPlaying()) {
    mAnimGauge->update(dt);
    if (mAnimGauge->getCurrentFrame() >= mGaugeTarget || !wndAnimationRunning(mAnimGauge)) {
      mAnimGauge->stop();
      mAnimGauge->setCurrentFrame(mGaugeTarget);
      wndSetVisible(mExpert ? mLblExpert : mLblGoal, true);
      wndSetVisible(mButtons[0], true);
    }
  }
  mAnimTv->update(dt);
  const int cardFrame = mAnimCard->getCurrentFrame();
  // A card without its animation reveals at once.
  const bool cardMissing = mAnimCard->frameCount() <= 0;
  for (auto it = mControlFrames.rbegin(); it != mControlFrames.rend(); ++it) {
    clsControlFrame* frame = *it;
    if (!frame->reached && (frame->frame <= cardFrame || cardMissing)) {
      frame->reached = true;
      onFrameTargetReached(frame->frame);
    }
  }
  updateJudges(dt);
  return true;
}

void wndScoreCard::onFrameTargetReached(int frame) {
  if (frame != kFrameLost && frame != kFrameWon) return;
  for (const auto& label : mLabels) wndSetVisible(label.second, true);
  const gmLevelResult& r = wndLevelResult();
  mGaugeTarget = gaugeTarget(r.score, r.goal, r.expertGoal, mWon, mExpert);
  // Kept within the gauge's clip, which would otherwise end before it.
  if (mAnimGauge->frameCount() > 0) mGaugeTarget = std::min(mGaugeTarget, mAnimGauge->frameCount() - 1);
  if (!mWon) {
    mAnimGauge->setVisible(true);
    mAnimGauge->play(false);
    wndSetVisible(mButtons[1], true);
    wndSetVisible(mButtons[2], true);
    wndReport("LevelLost", wndLocationIndex() + wndLevelIndex());
    return;
  }
  if (!mFillSoundPlayed) {
    mFillSoundPlayed = true;
    swtApplication* application = swtApplication::mInstance;
    if (swtSoundManager* sounds = application ? application->getSoundManager() : nullptr) {
      sounds->play("snd_scorecard_fill", false);
    }
  }
  mAnimGauge->setVisible(true);
  mAnimGauge->play(false);
  mAnimStar->setCurrentAnimation(swtString(mExpert ? "expert_star" : "goal_star"));
  mAnimStar->setVisible(true);
  mAnimStar->play(false);
  if (mClimaxAvailable) {
    mAnimTv->setCurrentAnimation(swtString("screen_tv"));
    mAnimTv->setVisible(true);
    mAnimTv->play(false);
  }
}

void wndScoreCard::Draw() {
  wndDraw2d([this]() {
    mAnimCard->render();
    mAnimGauge->render();
    mAnimStar->render();
    mAnimTv->render();
    const int frames = mAnimTv->frameCount();
    renderClimaxScene(frames > 0 ? float(mAnimTv->getCurrentFrame()) / float(frames) : 0.0f);
    renderJudges();
  });
}
