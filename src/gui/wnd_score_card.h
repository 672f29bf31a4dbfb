#pragma once
// The results card of a story level, the story variant of the card base and
// the direct child of the score card manager in "scripts/score_card.lua".
// When its children exist it fills the rows from the level's result block in the game object (never the level
// object, which is gone by then), sets the title, subtitle and goal labels,
// builds the judges' panel and stores their votes, writes the player's
// progress (scores, the next level unlocked, the expert count) and builds
// the picture of the level's climax scene for its TV. Then it animates: the
// card slides in, the labels appear at a fixed card frame, the gauge fills to
// a frame given by the score, the star and the TV play and the buttons
// appear. Once it has come to rest on a location's last level it reads the
// pictures of the meta goal that its Continue shows, into the pictures kept.
// gfn_onScoreCardResume leads to the next level when the level was
// won and restarts it otherwise; it is taken back when the card goes.

#include <list>
#include <map>

#include "gui/wnd_score_card_base.h"
#include "zv/geometry.h"

class swtAnimation;
class swtCustomButton;
class swtCustomImage;
class swtCustomText;
class swtSprite;
class wndScoreCardManager;
struct dtLevelJugdes;

class wndScoreCard : public wndScoreCardBase {
  ZV_CLASS_IDENTITY(wndScoreCard)

 public:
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

  wndScoreCard();
  ~wndScoreCard() override;

  void PostChildrenInit(QL51::TWindowStyle& style) override;
  bool OnMouseDown(QL51::TPoint point) override;

  void resumeButton();
  void onInitAnimationJudgesStarted() { mJudgesIntro = true; }
  void onInitAnimationJudgesFinished() { mJudgesIntro = false; }

  // Writes the player's progress for a finished level of the current
  // location: last and high score, the next level unlocked (won or lost,
  // while its location is below 3; the last studio's last level, won,
  // records the story finished), and on an expert result the count of
  // expert scores of every location and level.
  static void storeProgress(int location, int level, int score, bool won, bool expert);
  // Whether a judge in that mode votes yes for the value against the
  // threshold.
  static bool judgeVotes(int mode, int value, int threshold);

  bool isJudgesIntro() const { return mJudgesIntro; }
  const std::list<clsJudge*>& getJudges() const { return mJudges; }
  int getTooltipJudge() const { return mTooltipJudge; }
  bool isClimaxAvailable() const { return mClimaxAvailable; }

 private:
  bool holdsStill() const override { return mJudgesIntro; }
  void animateMore(int dt) override;
  void drawMore() override;
  void onGaugeFilled() override;
  void onLostRevealed() override;
  void onWonRevealed() override;

  void sendMessageToManager(const swtString& name);
  // Whether nothing on the card moves any more: its clips, gauge, star, TV
  // and judges have all come to rest.
  bool settled() const;
  // Takes the pictures of the meta goal that this card leads to into the
  // pictures kept, so that the meta goal finds them uploaded.
  void takeMetaGoalPictures();
  void fillRows();
  void setGoalLabels();
  // The judges (wnd_score_card_judges.cpp).
  void buildJudges(QL51::TWindowStyle& style);
  void updateJudges(int dt);
  void renderJudges();
  // Where the tooltip of a judge stands, in the card's coordinates.
  QL51::TPoint tooltipPosition(const clsJudge& judge) const;
  // The climax picture (wnd_score_card_climax.cpp).
  void generateClimaxScene();
  void renderClimaxScene(float alpha);
  void deleteClimaxScene();

  swtCustomButton* mButtons[3] = {nullptr, nullptr, nullptr};
  std::list<clsJudge*> mJudges;
  int mTooltipJudge = -1;
  swtCustomImage* mTooltip = nullptr;
  swtCustomText* mTooltipText = nullptr;
  wndScoreCardManager* mManager = nullptr;
  bool mClimaxAvailable = false;
  int mClimaxRoleA = -1, mClimaxRoleB = -1, mClimaxGift = -1, mClimaxSet = -1;
  swtAnimation* mClimaxActorA = nullptr;
  swtAnimation* mClimaxActorB = nullptr;
  swtSprite* mClimaxSetSprite = nullptr;
  swtSprite* mClimaxGiftSprite = nullptr;
  bool mJudgesIntro = false;
  bool mMetaGoalPicturesTaken = false;
};

QL51::TWindow* wndScoreCardDynamicCreate();
