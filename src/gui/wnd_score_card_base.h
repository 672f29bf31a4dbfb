#pragma once
// What the story card and the bonus card share: the labels collected by
// name and revealed at a card frame, the card, gauge, star and TV
// animations on the window's clock, the title and subtitle, the goal and
// expert labels, and the steps of the reveal (the fill sound, the gauge
// filling to a frame given by the score, the goal or expert star). A card
// decides won and expert, fills its rows and starts with startCard(); the
// hooks below add what only one card does.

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

class wndScoreCardBase : public QL51::TWindow {
 public:
  // A frame of the card animation at which the card acts once.
  struct clsControlFrame {
    int frame = 0;
    bool reached = false;
  };

  // Collects every direct text child under its window name.
  class clsBufferTextSpider : public QL51::TWindowSpider {
   public:
    explicit clsBufferTextSpider(wndScoreCardBase* owner) : mOwner(owner) {}
    bool Process(QL51::TWindow* child) override;

   private:
    wndScoreCardBase* mOwner;
  };

  // The card frames at which the labels appear.
  static const int kFrameWon = 45;
  static const int kFrameLost = 39;
  // The gauge frame of an expert result; the goal is frame 18.
  static const int kGaugeExpert = 64;

  ~wndScoreCardBase() override;

  void Draw() override;
  bool OnTaskAnimate() override;

  bool setLabelText(const swtString& name, const swtString& text);

  // The gauge's stopping frame for a score against its goals (lost, won, or
  // expert), kept within 0 to 64 whatever the goals are.
  static int gaugeTarget(int score, int goal, int expertGoal, bool won, bool expert);

  bool isWon() const { return mWon; }
  bool isExpert() const { return mExpert; }
  bool isReady() const { return mReady; }
  int getGaugeTarget() const { return mGaugeTarget; }
  const swtAnimation* getAnimCard() const { return mAnimCard; }
  const swtAnimation* getAnimGauge() const { return mAnimGauge; }
  const swtAnimation* getAnimStar() const { return mAnimStar; }
  const swtAnimation* getAnimTv() const { return mAnimTv; }
  const std::map<swtString, swtCustomText*>& getLabels() const { return mLabels; }

 protected:
  // Binds the card's resume function under `resumeName`, marks the stats
  // screen open and makes the animations.
  template <class Card>
  wndScoreCardBase(const char* resumeName, Card* card, void (Card::*resume)()) {
    construct();
    if (lua_State* L = uiLuaState()) mLuaGlobals.setFunction(L, resumeName, card, resume);
  }

  // The first steps of PostChildrenInit: the cursor, the modal's focus, the
  // labels collected and hidden.
  void collectLabels(QL51::TWindowStyle& style);
  // The title by the result (`lostTitle`'s text when lost), and "$c" and
  // "$s" of the subtitle of that name replaced by the location's and the
  // level's number.
  void setTitles(const char* subtitle, const char* lostTitle = "lblScoreCardLose");
  // The goal and expert labels hidden, and the one that does not apply to
  // the result moved off the screen (both when lost).
  void placeGoalLabels();
  // Plays the card's clip for the result and waits for its reveal frame on
  // the window's clock.
  void startCard(const char* wonClip, const char* lostClip);
  // Shows the gauge and starts it towards the frame of the level's score
  // against its goals.
  void startGauge();

  // Still while it answers true (the clock still runs).
  virtual bool holdsStill() const { return false; }
  // After the common animations have stepped.
  virtual void animateMore(int dt) { (void)dt; }
  // Over the card, gauge, star and TV.
  virtual void drawMore() {}
  // The gauge has reached its frame and the goal or expert label shows.
  virtual void onGaugeFilled() {}
  // The labels show on a lost card.
  virtual void onLostRevealed() {}
  // The labels show on a won card; the gauge and the star are started.
  virtual void onWonRevealed() {}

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
  bool mExpert = false;
  swtLuaGlobals mLuaGlobals;

 private:
  void construct();
  static lua_State* uiLuaState();
  void onFrameTargetReached(int frame);
};
