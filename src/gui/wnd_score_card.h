#pragma once
// The results card of a story level, the direct child of the score card
// manager in "scripts/score_card.lua". When its children exist it fills the
// rows from the level's result block in the game object (never the level
// object, which is gone by then), sets the title, subtitle and goal labels,
// builds the judges' panel and stores their votes, writes the player's
// progress (scores, the next level unlocked, the expert count) and builds
// the picture of the level's climax scene for its TV. Then it animates: the
// card slides in, the labels appear at a fixed card frame, the gauge fills to
// a frame given by the score, the star and the TV play and the buttons
// appear. gfn_onScoreCardResume leads to the next level when the level was
// won and restarts it otherwise; it is taken back when the card goes.

#include <boost/shared_ptr.hpp>
#include <list>
#include <map>

#include "razu5/application/swt_lua_globals.h"
#include "razu5/application/swt_string.h"
#include "zv/geometry.h"
#include "zv/window.h"

namespace QL51 {
class TClock;
}  // namespace QL51

class swtAnimation;
class swtCustomButton;
class swtCustomImage;
class swtCustomText;
class swtSprite;
class wndScoreCardManager;
struct dtLevelJugdes;

class wndScoreCard : public QL51::TWindow {
  ZV_CLASS_IDENTITY(wndScoreCard)

 public:
  // A frame of the card animation at which the card acts once.
  struct clsControlFrame {
    int frame = 0;
    bool reached = false;
  };

  // Collects every direct text child under its window name.
  class clsBufferTextSpider : public QL51::TWindowSpider {
   public:
    explicit clsBufferTextSpider(wndScoreCard* owner) : mOwner(owner) {}
    bool Process(QL51::TWindow* child) override;

   private:
    wndScoreCard* mOwner;
    swtCustomText* mText = nullptr;
  };

  // One judge figure of the panel.
  class clsJudge {
   public:
    clsJudge(const swtString& file, const dtLevelJugdes* data);
    ~clsJudge();
    clsJudge(const clsJudge&) = delete;
    clsJudge& operator=(const clsJudge&) = delete;

    swtAnimation* mAnim = nullptr;
    const dtLevelJugdes* mData = nullptr;
    QL51::TRect mRect;
    int mDelay = 10;
    bool mSpecial = false;
  };

  // The card frames at which the labels appear.
  static const int kFrameWon = 45;
  static const int kFrameLost = 39;
  // The gauge frame of an expert result; the goal is frame 18.
  static const int kGaugeExpert = 64;

  wndScoreCard();
  ~wndScoreCard() override;

  void PostChildrenInit(QL51::TWindowStyle& style) override;
  void Draw() override;
  bool OnTaskAnimate() override;
  bool OnMouseDown(QL51::TPoint point) override;

  void resumeButton();
  bool setLabelText(const swtString& name, const swtString& text);
  void onInitAnimationJudgesStarted() { mJudgesIntro = true; }
  void onInitAnimationJudgesFinished() { mJudgesIntro = false; }

  // The gauge's stopping frame for a score against its goals (lost, won, or
  // expert), kept within 0 to 64 whatever the goals are.
  static int gaugeTarget(int score, int goal, int expertGoal, bool won, bool expert);
  // Writes the player's progress for a finished level of the current
  // location: last and high score, the next level unlocked (won or lost,
  // while its location is below 3; the last studio's last level, won,
  // records the story finished), and on an expert result the count of
  // expert scores of every location and level.
  static void storeProgress(int location, int level, int score, bool won, bool expert);
  // Whether a judge in that mode votes yes for the value against the
  // threshold.
  static bool judgeVotes(int mode, int value, int threshold);

  bool isWon() const { return mWon; }
  bool isExpert() const { return mExpert; }
  bool isReady() const { return mReady; }
  bool isJudgesIntro() const { return mJudgesIntro; }
  int getGaugeTarget() const { return mGaugeTarget; }
  const swtAnimation* getAnimCard() const { return mAnimCard; }
  const swtAnimation* getAnimGauge() const { return mAnimGauge; }
  const swtAnimation* getAnimStar() const { return mAnimStar; }
  const swtAnimation* getAnimTv() const { return mAnimTv; }
  const std::list<clsJudge*>& getJudges() const { return mJudges; }
  int getTooltipJudge() const { return mTooltipJudge; }
  bool isClimaxAvailable() const { return mClimaxAvailable; }
  const std::map<swtString, swtCustomText*>& getLabels() const { return mLabels; }

 private:
  friend class clsBufferTextSpider;

  void sendMessageToManager(const swtString& name);
  void fillRows();
  void setGoalLabels();
  void onFrameTargetReached(int frame);
  // The judges (wnd_score_card_judges.cpp).
  void buildJudges(QL51::TWindowStyle& style);
  void updateJudges(int dt);
  void renderJudges();
  // The climax picture (wnd_score_card_climax.cpp).
  void generateClimaxScene();
  void renderClimaxScene(float alpha);
  void deleteClimaxScene();

  std::map<swtString, swtCustomText*> mLabels;
  swtCustomButton* mButtons[3] = {nullptr, nullptr, nullptr};
  std::list<clsControlFrame*> mControlFrames;
  std::list<clsJudge*> mJudges;
  int mTooltipJudge = -1;
  swtCustomImage* mTooltip = nullptr;
  swtCustomText* mTooltipText = nullptr;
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
  wndScoreCardManager* mManager = nullptr;
  bool mClimaxAvailable = false;
  int mClimaxRoleA = -1, mClimaxRoleB = -1, mClimaxGift = -1, mClimaxSet = -1;
  swtAnimation* mClimaxActorA = nullptr;
  swtAnimation* mClimaxActorB = nullptr;
  swtSprite* mClimaxSetSprite = nullptr;
  swtSprite* mClimaxGiftSprite = nullptr;
  bool mReady = false;
  bool mJudgesIntro = false;
  // The manager's decisions (or the card's own from the result block when
  // the layout has no manager above it).
  bool mWon = false;
  bool mExpert = false;
  swtLuaGlobals mLuaGlobals;
};

QL51::TWindow* wndScoreCardDynamicCreate();
