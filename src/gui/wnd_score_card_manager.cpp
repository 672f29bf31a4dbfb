/*
 * Judges the level's result once and then runs the judges' intro as a chain of steps over the
 * frozen score card. The constructor loads the panel and offers two functions to Lua;
 * PostChildrenInit starts the clock and freezes the card, which must have registered through
 * OnMessage by then. OnTaskAnimate leads from appearing to message and from leaving to done
 * whenever the panel's clip has stopped, while onMessageJudgeContinue makes the step between. The
 * end of the intro deletes the panel, and drawing and stepping both take a null panel to mean that
 * no intro runs.
 */
#include "gui/wnd_score_card_manager.h"

#include "game/ui_lua_state.h"
#include "gui/screen_services.h"
#include "gui/wnd_score_card.h"
#include "gui/wnd_score_card_support.h"
#include "razu5/gui/swt_custom_button.h"
#include "razu5/gui/swt_custom_text.h"
#include "razu5/sound/swt_sound_manager.h"
#include "zv/diagnostic.h"
#include "zv/message.h"

ZV_IMPLEMENT_IDENTITY(wndScoreCardManager, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndScoreCardManagerDynamicCreate))

QL51::TWindow* wndScoreCardManagerDynamicCreate() { return new wndScoreCardManager(); }

const swtString wndScoreCardManager::REGISTER_WINDOW = "1";
const swtString wndScoreCardManager::SHOW_MSG_DOROV = "2";
const swtString wndScoreCardManager::HIDE_MSG_DOROV = "3";

namespace {

const char kJudgesPanelFile[] = "animfx/scorecard/rure_intro_judge.anibin";
const char kMetaGoalMusic[] = "mus_metagoal";

}  // namespace

// The expert test sits inside the won test, so a low expert goal cannot make a lost level expert.
// With goal 1000 and expert goal 1500, a score of 999 gives neither, 1000 gives won only and 1500
// gives both.
wndScoreCardDecision wndDecideScoreCard(const gmLevelResult& result) {
  wndScoreCardDecision decision;
  if (result.score >= result.goal) {
    decision.won = true;
    decision.expert = result.score >= result.expertGoal;
  }
  return decision;
}

wndScoreCardManager::wndScoreCardManager() {
  // Decided once: the card reads these even if the block changes later.
  const gmLevelResult& result = wndLevelResult();
  const wndScoreCardDecision decision = wndDecideScoreCard(result);
  mWon = decision.won;
  mExpert = decision.expert;
  mSeasonFinaleEnable = result.seasonFinale;
  mSeasonFinaleScore = result.scoreSeasonFinale;
  // The first level of the first location plays the intro every time.
  mShowJudgesIntro = wndLocationIndex() == 0 && wndLevelIndex() == 0;
  if (mShowJudgesIntro) {
    mJudgesPanel = wndCentredAnimation(kJudgesPanelFile);
    mJudgesPanel->setCurrentAnimation(swtString("judgespanel_appear"));
    mJudgesPanel->setVisible(true);
    // OnTaskAnimate waits for this clip to stop before it shows the message.
    mJudgesPanel->play(false);
    mJudgesState = JUDGES_APPEARING;
  }
  // Both functions are bound to this object, so they may not outlive it; the destructor takes them
  // back before anything else.
  if (lua_State* L = gmUiLuaState()) {
    mLuaGlobals.setFunction(L, "gfn_playTransitionMetaGoal", this, &wndScoreCardManager::playTransitionMetaGoal);
    mLuaGlobals.setFunction(L, "gfn_onMessageJudgeContinue", this, &wndScoreCardManager::onMessageJudgeContinue);
  }
}

wndScoreCardManager::~wndScoreCardManager() {
  mLuaGlobals.clear();
  delete mJudgesPanel;
}

void wndScoreCardManager::PostChildrenInit(QL51::TWindowStyle& style) {
  QL51::TWindow::PostChildrenInit(style);
  mClock = wndAnimationClock(this);
  mLastTime = wndClockTime(mClock);
  if (mShowJudgesIntro) {
    // The pointer is set only by the card's register message, so it is null here if that message
    // has not come.
    if (mScoreCard) {
      mScoreCard->onInitAnimationJudgesStarted();
      wndSetEnabled(mScoreCard, false);
    } else {
      // Nothing to freeze or release: the intro plays over the screen alone.
      QL51::zvWriteWarning("the score card screen has no \"wndScoreCard\"; the judges' intro plays without it");
    }
  }
  // These tooltips, numbered 0 to 4, are looked up from the parent rather than from this window.
  if (swtApplication* application = swtApplication::mInstance) {
    for (int i = 0; i <= 4; ++i) {
      wndSetVisible(application->getChild<QL51::TWindow>(GetParent(), QL51::str::getFormatted("bmpTooltip%i", i), -1),
                    false);
    }
  }
}

// A register message is consumed whatever its name; the name only decides whether the card is
// looked up. The card is fetched from the window tree by its own name, not taken from the message.
bool wndScoreCardManager::OnMessage(QL51::TMessage* message) {
  if (!message) return false;
  if (message->GetType() == kMessageRegister) {
    if (message->GetName() == REGISTER_WINDOW) {
      if (swtApplication* application = swtApplication::mInstance) {
        mScoreCard = application->getChild<wndScoreCard>(this, "wndScoreCard", -1);
      }
    }
    return true;
  }
  return message->GetType() == kMessageMetaGoal;
}

void wndScoreCardManager::playTransitionMetaGoal() {
  swtApplication* application = swtApplication::mInstance;
  if (swtSoundManager* sounds = application ? application->getSoundManager() : nullptr) {
    // A repeated call leaves music that already plays alone. The fade-out comes before the
    // fade-in, as the other order would catch the new music too. The card is disabled in either
    // case, even without sound.
    if (!sounds->isPlaying(kMetaGoalMusic)) {
      sounds->fadeoutAll(2.0f);
      sounds->fadein(kMetaGoalMusic, 2.0f, true);
    }
  }
  wndSetEnabled(mScoreCard, false);
}

void wndScoreCardManager::onMessageJudgeContinue() {
  // Only the message step leads on: earlier, the panel would stop in a step
  // that never ends and the card would stay frozen.
  if (mJudgesState != JUDGES_MESSAGE) return;
  wndSetVisible(mBtnMessageJudge, false);
  wndSetVisible(mLblMessageJudge, false);
  if (mJudgesPanel) {
    mJudgesPanel->setCurrentAnimation(swtString("judgespanel_desappear"));
    mJudgesPanel->play(false);
  }
  // Goes from JUDGES_MESSAGE to JUDGES_LEAVING. The leaving clip is started first, so the next
  // frame does not mistake the stopped appearing clip for the end of the intro.
  ++mJudgesState;
}

void wndScoreCardManager::PostDraw() {
  if (!mJudgesPanel) return;
  wndDraw2d([this]() { mJudgesPanel->render(); });
}

bool wndScoreCardManager::OnTaskAnimate() {
  const int dt = wndFrameStep(mClock, mLastTime);
  swtApplication* application = swtApplication::mInstance;
  // The button and label are searched again each frame until found, and hidden as soon as they
  // are, ahead of the step below that may show them.
  if (!mBtnMessageJudge && application) {
    mBtnMessageJudge = application->getChild<swtCustomButton>(GetParent(), "btnScoreCardMessageJudge", -1);
    wndSetVisible(mBtnMessageJudge, false);
  }
  if (!mLblMessageJudge && application) {
    mLblMessageJudge = application->getChild<swtCustomText>(GetParent(), "lblScorecardMessageJudge", -1);
    wndSetVisible(mLblMessageJudge, false);
  }
  if (!mJudgesPanel) return true;
  mJudgesPanel->update(dt);
  if (mJudgesState == JUDGES_APPEARING && !mJudgesPanel->isPlaying()) {
    mJudgesState = JUDGES_MESSAGE;
    if (mBtnMessageJudge) {
      wndSetVisible(mBtnMessageJudge, true);
      wndSetVisible(mLblMessageJudge, true);
    }
  } else if (mJudgesState == JUDGES_LEAVING && !mJudgesPanel->isPlaying()) {
    // The pointer must be cleared with the delete, since PostDraw and the next frames test it. The
    // card is enabled before it is told that the intro has finished.
    delete mJudgesPanel;
    mJudgesPanel = nullptr;
    mJudgesState = JUDGES_DONE;
    if (mScoreCard) {
      wndSetEnabled(mScoreCard, true);
      mScoreCard->onInitAnimationJudgesFinished();
    }
  }
  return true;
}
