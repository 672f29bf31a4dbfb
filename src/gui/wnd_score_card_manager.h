#pragma once
// The root window of the end-of-level screen of a story level, which
// "scripts/score_card.lua" builds around the score card (wndScoreCard) and
// the meta goal (wndMetaGoal). It decides once, when made, from the level's
// result block in the game object, whether the level was won and whether the
// expert goal was reached; the card reads these decisions. On the first
// level of the first location it plays the judges' panel over the disabled,
// frozen card until the player presses the panel's button. It consumes the
// messages of the card protocol (types 1001 and 1002) so that they never
// reach the modal's script. Its Lua functions are taken back when it goes.

#include <boost/shared_ptr.hpp>

#include "razu5/application/swt_lua_globals.h"
#include "razu5/application/swt_string.h"
#include "zv/window.h"

namespace QL51 {
class TClock;
}  // namespace QL51

class swtAnimation;
class swtCustomButton;
class swtCustomText;
class wndScoreCard;
struct gmLevelResult;

// Won: score >= goal; expert: won and score >= expert goal (signed,
// inclusive). A score below the goal is never expert.
struct wndScoreCardDecision {
  bool won = false;
  bool expert = false;
};
wndScoreCardDecision wndDecideScoreCard(const gmLevelResult& result);

class wndScoreCardManager : public QL51::TWindow {
  ZV_CLASS_IDENTITY(wndScoreCardManager)

 public:
  // The message names of the card protocol.
  static const swtString REGISTER_WINDOW;
  static const swtString SHOW_MSG_DOROV;
  static const swtString HIDE_MSG_DOROV;
  // The message types: a child announcing itself, and the meta goal's news.
  static const int kMessageRegister = 1001;
  static const int kMessageMetaGoal = 1002;

  // Judges' intro steps.
  enum { JUDGES_NONE = 0, JUDGES_APPEARING, JUDGES_MESSAGE, JUDGES_LEAVING, JUDGES_DONE };

  wndScoreCardManager();
  ~wndScoreCardManager() override;

  void PostChildrenInit(QL51::TWindowStyle& style) override;
  void PostDraw() override;
  bool OnMessage(QL51::TMessage* message) override;
  bool OnTaskAnimate() override;

  void playTransitionMetaGoal();
  void onMessageJudgeContinue();

  bool isWon() const { return mWon; }
  bool isExpert() const { return mExpert; }
  bool isSeasonFinaleEnable() const { return mSeasonFinaleEnable; }
  int getSeasonFinaleScore() const { return mSeasonFinaleScore; }
  bool isShowJudgesIntro() const { return mShowJudgesIntro; }
  int getJudgesState() const { return mJudgesState; }
  wndScoreCard* getScoreCard() const { return mScoreCard; }
  const swtAnimation* getJudgesPanel() const { return mJudgesPanel; }

 private:
  boost::shared_ptr<QL51::TClock> mClock;
  unsigned mLastTime = 0;
  bool mWon = false;
  bool mExpert = false;
  bool mSeasonFinaleEnable = false;
  int mSeasonFinaleScore = 0;
  wndScoreCard* mScoreCard = nullptr;
  bool mShowJudgesIntro = false;
  swtAnimation* mJudgesPanel = nullptr;
  int mJudgesState = JUDGES_NONE;
  swtCustomButton* mBtnMessageJudge = nullptr;
  swtCustomText* mLblMessageJudge = nullptr;
  swtLuaGlobals mLuaGlobals;
};

QL51::TWindow* wndScoreCardManagerDynamicCreate();
