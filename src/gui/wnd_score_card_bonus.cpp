#include "gui/wnd_score_card_bonus.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/level/cls_level.h"
#include "game/profile/cls_player.h"
#include "game/ui_lua_state.h"
#include "gui/screen_services.h"
#include "gui/wnd_score_card.h"
#include "gui/wnd_score_card_support.h"
#include "razu5/gui/swt_custom_text.h"
#include "razu5/sound/swt_sound_manager.h"
#include "zv/diagnostic.h"
#include "zv/modal_window.h"

ZV_IMPLEMENT_IDENTITY(wndScoreCardBonus, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndScoreCardBonusDynamicCreate))

QL51::TWindow* wndScoreCardBonusDynamicCreate() { return new wndScoreCardBonus(); }

namespace {

const char kScoreDorovFile[] = "animfx/screens_dorov/rure_screens_dorov_score.anibin";

// The labels of one row of the card, by row.
struct BonusRow {
  const char* name;
  std::initializer_list<const char*> labels;
};
const BonusRow kIceTea{"ice tea", {"lblIceTeadDelivers", "txtCountIceTeadDelivers", "txtScoreIceTeadDelivers"}};
const BonusRow kFans{"fans", {"lblFansServiced", "txtCountFansServiced", "txtScoreFansServiced"}};
const BonusRow kCritics{"critics", {"lblCriticsAttend", "txtCountCriticsAttend", "txtScoreCriticsAttend"}};
const BonusRow kScenesShot{"scenes shot", {"lblScenesShots", "txtCountScenesShots", "txtScoreScenesShots"}};
const BonusRow kColour{"colour", {"lblColorMatching", "txtCountColorMatching", "txtScoreColorMatching"}};
const BonusRow kChaining{"chaining", {"lblChaining", "txtScoreChaining"}};
const BonusRow kExtras{"extras", {"lblExtras", "txtScoreExtras"}};
const BonusRow kUnhappy{"unhappy", {"lblUnhappyActors", "txtCountUnhappyActors", "txtScoreUnhappyActors"}};
const BonusRow kLost{"lost", {"lblScenesLost", "txtCountScenesLost", "txtScoreScenesLost"}};

}  // namespace

wndScoreCardBonus::wndScoreCardBonus() {
  mFlags |= kTakesFocus;
  if (lua_State* L = gmUiLuaState()) {
    mLuaGlobals.setFunction(L, "gfn_onScoreCardBonusResume", this, &wndScoreCardBonus::resumeButton);
  }
  wndSetGameState("StatsScreenTime", 1);
  wndMakeCardAnimations(kScoreCardFile, kScoreCardTvFile, mAnimCard, mAnimGauge, mAnimStar, mAnimTv);
  mAnimDorov = wndCentredAnimation(kScoreDorovFile);
}

wndScoreCardBonus::~wndScoreCardBonus() {
  mLuaGlobals.clear();
  wndSetGameState("StatsScreenTime", 0);
  delete mAnimCard;
  delete mAnimGauge;
  delete mAnimStar;
  delete mAnimTv;
  delete mAnimDorov;
}

void wndScoreCardBonus::resumeButton() {
  if (gmSpindrell* game = gmSpindrell::current()) game->endLevelBonus();
}

bool wndScoreCardBonus::setLabelText(const swtString& name, const swtString& text) {
  const auto found = mLabels.find(name);
  if (found == mLabels.end() || !found->second) return false;
  found->second->setText(text);
  return true;
}

void wndScoreCardBonus::PostChildrenInit(QL51::TWindowStyle& style) {
  QL51::TWindow::PostChildrenInit(style);
  swtApplication* application = swtApplication::mInstance;
  wndSetArrowCursor();
  if (QL51::TModalWindow* modal = FindParentModal()) modal->SetDefaultFocus(this);
  class Collect : public QL51::TWindowSpider {
   public:
    explicit Collect(std::map<swtString, swtCustomText*>& labels) : mLabels(labels) {}
    bool Process(QL51::TWindow* child) override {
      if (swtCustomText* text = child ? child->GetCast<swtCustomText>() : nullptr) mLabels[swtString(child->GetName())] = text;
      return true;
    }

   private:
    std::map<swtString, swtCustomText*>& mLabels;
  } spider(mLabels);
  ForEachChild(spider);

  const int score = clsLevel::getLevelScore();
  const int goal = clsLevel::getLevelGoal();
  const int expert = clsLevel::getLevelExpert();
  mWon = score >= goal;
  mAnimDorov->setCurrentAnimation(swtString(mWon ? "scorewin" : "scorelose"));
  mAnimDorov->play(false);
  for (auto& label : mLabels) wndSetVisible(label.second, false);

  gmSpindrell* game = gmSpindrell::current();
  const int location = wndLocationIndex(), level = wndLevelIndex();
  const dtBonusLevel* record = game ? game->getLocationDataBonusLevel(level) : nullptr;
  if (!record) {
    QL51::zvWriteWarning(QL51::str::getFormatted(
        "wndScoreCardBonus: location %i has no bonus level %i; the card shows no rows", location, level));
  }
  mLblMessageDorov = application ? application->getChild<swtCustomText>(this, "lblScorecardMessageDorov", -1) : nullptr;
  if (mLblMessageDorov && record) mLblMessageDorov->setText(mWon ? record->winText : record->loseText);
  wndSetVisible(mLblMessageDorov, false);

  fillRows(record ? record->type : 0);
  if (application) {
    setLabelText("txtTotalScore", wndNumber(score));
    setLabelText("lblScoreCardTitle", application->getStringFromTable(mWon ? "lblScoreCardWin" : "lblScoreCardLose"));
    const auto subtitle = mLabels.find("lblScoreCardBonusSubtitle");
    if (subtitle != mLabels.end() && subtitle->second) {
      swtString text = wndReplaceFirst(subtitle->second->getText(), "$c", wndNumber(location + 1));
      subtitle->second->setText(wndReplaceFirst(text, "$s", wndNumber(level + 1)));
    }
  }
  setGoalLabels(score, goal, expert);
  mAnimCard->setCurrentAnimation(swtString(mWon ? "screen_bonus" : "screen_loose_bonus"));
  mAnimCard->play(false);
  mControlFrames.push_back(clsControlFrame{mWon ? kFrameWon : kFrameLost, false});
  mClock = wndAnimationClock(this);
  mLastTime = wndClockTime(mClock);
  if (clsPlayer* player = game ? game->getPlayer() : nullptr) {
    player->setScoreLocationBonusLevel(location, level, score);
  }
  mReady = true;
}

void wndScoreCardBonus::fillRows(int type) {
  swtApplication* application = swtApplication::mInstance;
  if (!application) return;
  const gmLevelResult& r = wndLevelResult();
  gmSpindrell* game = gmSpindrell::current();
  const int count = game ? game->bonusCount : 0, points = game ? game->bonusScore : 0;
  auto find = [&](const char* name) { return application->getChild<swtCustomText>(this, name, -1); };
  auto set = [&](const char* name, int value) {
    if (swtCustomText* text = find(name)) text->setText(wndNumber(value));
  };
  swtCustomText* penalty = find("txtScoreScenesLost");
  auto moveOff = [&](std::initializer_list<BonusRow> rows) {
    for (const BonusRow& row : rows) {
      for (const char* name : row.labels) wndMoveOffScreen(application->getChild<QL51::TWindow>(this, name, -1));
    }
  };
  auto extrasAs = [&](int value, const char* caption) {
    set("txtScoreExtras", value);
    if (swtCustomText* label = find("lblExtras")) label->setText(application->getStringFromTable(caption));
    if (value < 0) wndCopyTextColour(penalty, {"lblExtras", "txtScoreExtras"}, find);
  };
  switch (type) {
    case 1:
      set("txtCountIceTeadDelivers", count);
      set("txtScoreIceTeadDelivers", points);
      extrasAs(clsLevel::getLevelScoreUnhappyActors(), "lblScoreCardUnhappyActors");
      moveOff({kFans, kCritics, kScenesShot, kColour, kChaining, kUnhappy, kLost});
      break;
    case 2:
      set("txtCountFansServiced", count);
      set("txtScoreFansServiced", points);
      set("txtScoreChaining", clsLevel::getLevelScoreChaining());
      moveOff({kIceTea, kCritics, kScenesShot, kColour, kExtras, kUnhappy, kLost});
      break;
    case 3:
      set("txtCountCriticsAttend", count);
      set("txtScoreCriticsAttend", points);
      set("txtScoreChaining", clsLevel::getLevelScoreChaining());
      extrasAs(clsLevel::getLevelScoreExtras() - points, "lblScoreCardUnhappyCritics");
      moveOff({kIceTea, kFans, kScenesShot, kColour, kUnhappy, kLost});
      break;
    case 4:
      // A missing row is passed over: the rows absent here are off screen.
      wndFillStoryRows(r, find);
      moveOff({kIceTea, kFans, kCritics});
      break;
    default:
      break;
  }
}

void wndScoreCardBonus::setGoalLabels(int score, int goal, int expert) {
  swtApplication* application = swtApplication::mInstance;
  mLblGoal = application ? application->getChild<swtCustomText>(this, "lblScoreCardGoal", -1) : nullptr;
  mLblExpert = application ? application->getChild<swtCustomText>(this, "lblScoreCardExpert", -1) : nullptr;
  wndSetVisible(mLblGoal, false);
  wndSetVisible(mLblExpert, false);
  if (score >= expert) {
    wndMoveOffScreen(mLblGoal);
  } else {
    wndMoveOffScreen(mLblExpert);
    if (score < goal) wndMoveOffScreen(mLblGoal);
  }
}

bool wndScoreCardBonus::OnTaskAnimate() {
  const int step = wndFrameStep(mClock, mLastTime);
  const int dt = mReady ? step : 0;
  mAnimCard->update(dt);
  mAnimDorov->update(dt);
  if (!wndAnimationRunning(mAnimDorov)) wndSetVisible(mLblMessageDorov, true);
  mAnimStar->update(dt);
  if (mAnimGauge->isPlaying()) {
    mAnimGauge->update(dt);
    if (mAnimGauge->getCurrentFrame() >= mGaugeTarget || !wndAnimationRunning(mAnimGauge)) {
      mAnimGauge->stop();
      mAnimGauge->setCurrentFrame(mGaugeTarget);
      wndSetVisible(clsLevel::getLevelScore() >= clsLevel::getLevelExpert() ? mLblExpert : mLblGoal, true);
    }
  }
  for (auto it = mControlFrames.rbegin(); it != mControlFrames.rend(); ++it) {
    // A card whose clip ends before the frame (or is missing) acts once it
    // has stopped.
    if (it->reached || (it->frame > mAnimCard->getCurrentFrame() && wndAnimationRunning(mAnimCard))) continue;
    it->reached = true;
    onFrameTargetReached(it->frame);
  }
  return true;
}

void wndScoreCardBonus::onFrameTargetReached(int frame) {
  if (frame != kFrameWon && frame != kFrameLost) return;
  for (auto& label : mLabels) wndSetVisible(label.second, true);
  const int score = clsLevel::getLevelScore(), goal = clsLevel::getLevelGoal(), expert = clsLevel::getLevelExpert();
  if (score < goal) return;
  if (!mFillSoundPlayed) {
    mFillSoundPlayed = true;
    swtApplication* application = swtApplication::mInstance;
    if (application && application->getSoundManager()) application->getSoundManager()->play("snd_scorecard_fill", false);
  }
  mAnimGauge->setVisible(true);
  mAnimGauge->play(false);
  const bool isExpert = score >= expert;
  mAnimStar->setCurrentAnimation(swtString(isExpert ? "expert_star" : "goal_star"));
  mAnimStar->setVisible(true);
  mAnimStar->play(false);
  // The ordinary card's gauge rule, guarded against goals without a span.
  mGaugeTarget = wndScoreCard::gaugeTarget(score, goal, expert, true, isExpert);
  if (mAnimGauge->frameCount() > 0) mGaugeTarget = std::min(mGaugeTarget, mAnimGauge->frameCount() - 1);
}

void wndScoreCardBonus::Draw() {
  wndDraw2d([this]() {
    mAnimCard->render();
    mAnimGauge->render();
    mAnimStar->render();
    mAnimTv->render();
    mAnimDorov->render();
  });
}
