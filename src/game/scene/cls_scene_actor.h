#pragma once
// Folder game/scene: the floor's characters (actors, heroine, Aunt Dodir, helpers, visitors, writer) and stations.
// An actor of the studio floor: one cast member playing a role in a level.
// It arrives, works through a stack of needs (its script, hair, clothes,
// makeup, its scene set, with hunger, onions, drinks and fans in between),
// loses patience and hearts while it waits, is filmed and leaves. Its looks
// (cloth, hair, head, body, beard, props, glasses) are groups of the shared
// animation set of its genre, tinted by the game's colours.
//
// Without an animation as its display object an actor has no looks and
// plays nothing. It reaches the level through `clsActorLevel::current()`.

#include <array>
#include <cstdint>
#include <vector>

#include "game/base/cls_person.h"
#include "game/scene/actor_floor_services.h"

struct dtActors;
struct dtColors;
struct dtRoles;
class swtAnimation;
class swtClip;
class clsObjectColor;

class clsSceneActor : public clsPerson {
 public:
  enum eStates : int32_t {
    STATE_NONE = 0,
    STATE_OUTSIDE = 1,
    STATE_CHAIR = 2,
    STATE_SCRIPT = 3,
    STATE_HAIR = 4,
    STATE_WARDROBE = 5,
    STATE_MAKEUP = 6,
    STATE_SCENE = 7,
    STATE_FOOD = 8,
    STATE_WAITING_SCENE = 9,
    STATE_DRINK = 10,
    STATE_ONION = 11,
    STATE_READY = 12,
    STATE_FILMING = 13,
    STATE_QUITSCENE = 14,
    STATE_FAN = 15,
    STATE_END_LEVEL = 16,
    STATE_GONE = 17,
  };
  // The animation kinds of `playActorAnimation`.
  enum eAnimation : int32_t {
    ANIM_IDLE = 0,
    ANIM_HELLO,
    ANIM_EATING,
    ANIM_DRINKING,
    ANIM_ANGRY,
    ANIM_VERYANGRY,
    ANIM_HAPPY,
    ANIM_READING,
    ANIM_ACTING,
    ANIM_WARDROBE,
    ANIM_LEAVE,
    ANIM_AUTOGRAPH,
    ANIM_ACTING_SAD,
    ANIM_APPEARANCE,
    ANIM_LEAVE_ANGRY,
  };
  static constexpr int MOVE_VALUES = 22;

  static const char* const FILE_HEART_BONUS;
  static const char* const FILE_SLATE_ICON;
  static const char* const FILE_STAR_MARKER;
  static const char* const ASSET_BONUS_STARS;

  // Every how many actors seated at a station a mini-game is offered (0 or
  // less: never), and how long the offer stands, in milliseconds.
  static int32_t mMinigameHairActorsCount;
  static int32_t mMinigameWardrobeActorsCount;
  static int32_t mMinigameMakeupActorsCount;
  static int32_t mMinigameHairActors;
  static int32_t mMinigameHairTime;
  static int32_t mMinigameWardrobeActors;
  static int32_t mMinigameWardrobeTime;
  static int32_t mMinigameMakeupActors;
  static int32_t mMinigameMakeupTime;
  static void resetActorsPerMinigame();
  // The offers a level's data gives ("minigame_*" value and time); a level
  // without them offers none.
  static void setMinigameOffers(const dtLevel* level);

  clsSceneActor(dtRoles* role, dtActors* actor, int castIndex, bool star);
  ~clsSceneActor() override;

  void render() override;
  void update(int ms) override;
  void setAlpha(float alpha) override;
  bool isInsideOval(int x, int y) override;
  void grab() override;
  virtual void renderExtra();

  // ---- Data and looks
  void reset();
  void prepareToDelete();
  using clsObject::setColor;
  void setColor(dtColors* colour);
  dtColors* getColor() const { return mColor; }
  void setAssignedSceneId(int id);
  int getAssignedSceneId() const { return mAssignedSceneId; }
  bool isStarActor() const { return mStar; }
  void setStarActor(bool on);
  int getActorPatience() const { return mActorPatience; }
  void setActorPatience(int ms) { mActorPatience = ms; }
  void resetActorPatience();
  void setCloth(swtString name);
  void setHair(int i);
  void setHairColor(int i);
  void setBeard(int i);
  void setLipsColor(int i);
  void setEyesColor(int i);
  void setAnimationSpeed(float f);
  void setCustomBehavior(swtString list);
  const swtString& getClothName() const { return mClothName; }
  int getHairIndex() const { return mHairIndex; }
  int getHairColorIndex() const { return mHairColorIndex; }
  int getBeardIndex() const { return mBeardIndex; }
  int getLipsColorIndex() const { return mLipsColorIndex; }
  int getEyesColorIndex() const { return mEyesColorIndex; }
  const std::vector<eStates>& getCustomBehavior() const { return mCustomBehaviorList; }
  dtActors* getDataActor() const { return mActor; }
  dtRoles* getDataRol() const { return mRole; }
  swtAnimation* getActorAnimation() const { return mActorAnimation; }
  swtAnimation* getStarMarker() const { return mStarMarker; }
  swtAnimation* getSlateIcon() const { return mSlateIcon; }
  swtAnimation* getHeartBonus() const { return mHeartBonus; }
  swtClip* getBonusStars() const { return mBonusStars; }

  // ---- Animations
  void playActorAnimation(int kind, bool standUp, bool loop, bool queued);
  bool isActorAnimationPlaying(int kind);
  void actorMouseHover(int x, int y);
  void playHearBonus();
  int getBubbleX() const { return mBubbleX; }
  int getBubbleY() const { return mBubbleY; }
  bool isHovered() const { return mHovered; }

  // ---- Needs
  void setState(eStates s);
  eStates getState() const { return mStates.empty() ? STATE_NONE : mStates.back(); }
  const std::vector<eStates>& getStates() const { return mStates; }
  static swtString getStateName(eStates s);
  bool rollChance();
  void forceNoneState();
  void forceAskForOnion();
  void forceAskForFood();
  void forceAskForDrink();
  void moveToScene();
  bool waitingForHelp();
  bool isInSceneSet();
  void startFilming();
  void quitScene(bool angry);
  void setEndLevelMode();
  void setStuck();
  bool isServed() const { return mServed; }
  bool isGoingToScene() const { return mGoingToScene; }
  void setFoodChance(int percent) { mFoodChance = percent; }
  void setOnionChance(int percent) { mOnionChance = percent; }

  // ---- Services and metrics
  void setCurrentPlace(clsActorPlace* place);
  clsActorPlace* getCurrentPlace() const { return mCurrentPlace; }
  void outFromCurrentPlace();
  void gotoChair(int x, int y);
  // At the door, touched before its turn: its bubble shows the hourglass
  // (it waits to be called in) for `ms`.
  void showWaitingForTurn(int ms);
  int useFurniture();
  void giveScript(clsObjectColor* script);
  void giveFood();
  void giveOnion();
  void giveDrink(clsObject* drink);
  void attendFan(int ms);
  void saveActorMove();
  void setMetricsScriptColorCorrect(bool right);
  void setAngry(int mood);
  void setMetricsHairColorCorrect(bool right);
  void setMetricsHairStyleCorrect(bool right);
  void setMetricsEyeColorCorrect(bool right);
  void setMetricsLipColorCorrect(bool right);
  bool isMinigamePending() const { return mMinigamePending; }
  int getOfferTimeLeft() const { return mOfferTimeLeft; }
  // The player sent the heroine to serve the actor while a special look
  // was offered: the offer holds until she gets there.
  void claimMinigameOffer() { mOfferClaimed = mMinigamePending; }
  bool isMinigameOfferClaimed() const { return mOfferClaimed; }
  // Values 1 to 22 of the move record, counted from 0.
  const std::array<int32_t, MOVE_VALUES>& getMoveRecord() const { return mMove; }
  bool hasHairEffect() const { return mHairEffect; }
  bool hasMakeupEffect() const { return mMakeupEffect; }
  bool hasWardrobeEffect() const { return mWardrobeEffect; }

 private:
  // Shows the texture group named exactly `group` in the layer group
  // `list` (so that "mara" never shows "mara_mask"); a missing one keeps the
  // group shown, with a line unless `quietly`.
  void selectLook(const char* list, const swtString& group, bool quietly = false);
  void tint(const char* list, float r, float g, float b);
  void tintColour(const char* list, const dtColors* colour);
  float hearts() const { return float(getHalfHearts()) * 0.5f; }
  eSceneItem placeKind() const;
  // The clothes the level's current scene set lists for the actor's genre;
  // null when no set record is in play.
  const std::vector<swtString>* setClothes() const;
  // Whether the wardrobe's mini-game has a choice to offer: the set lists at
  // least two clothes for the actor.
  bool wardrobeHasChoice() const;
  void startDialog(int x, int y, const swtString& wish);
  void scoreText();
  bool score(int event, float factor, int points);
  void nextNeed();
  void enterNeed();
  bool updateGlideBack(int ms);
  void updatePatience(int ms);
  void updateWaitingForSet(bool* skipLeaving);
  void updateLeaving(int ms);
  void addStationTime(int ms);
  void playSound(int effect);
  void offerMinigame(bool tutorialWants);
  swtString idleName(int posture);
  swtString actingName();

  swtAnimation* mActorAnimation = nullptr;
  dtActors* mActor;
  dtRoles* mRole;
  int32_t mAssignedSceneId = -1;
  int32_t mActorPatience = 0;
  clsActorPlace* mCurrentPlace = nullptr;
  dtColors* mColor = nullptr;
  swtClip* mBonusStars = nullptr;
  float mStarsAngle = 0;
  swtString mClothName;
  int32_t mBeardIndex = 4;
  int32_t mHairIndex = 5;
  int32_t mHairColorIndex = 5;
  int32_t mLipsColorIndex = 0;
  int32_t mEyesColorIndex = 0;
  bool mStar;
  float mStarPulseAngle = 0;
  swtAnimation* mStarMarker = nullptr;
  bool mCustomBehavior = false;
  std::vector<eStates> mCustomBehaviorList;
  swtAnimation* mHeartBonus = nullptr;
  swtAnimation* mSlateIcon = nullptr;
  bool mGoingToScene = false;
  bool mStuck = false;
  std::vector<eStates> mStates{STATE_OUTSIDE};
  int32_t mBubbleX;
  int32_t mBubbleY;
  bool mHairEffect = false;
  bool mMakeupEffect = false;
  bool mWardrobeEffect = false;
  bool mFoodRolled = false;
  bool mOnionRolled = false;
  int32_t mHeartLossCountdown = 0;
  int32_t mReminderCountdown = 0;
  int32_t mReadyBubbleCountdown = 0;
  // The hourglass shown at the door, touched before the actor's turn.
  int32_t mTurnBubbleCountdown = 0;
  int32_t mLeaveCountdown = 0;
  int32_t mOnionChance = 0;
  int32_t mFoodChance = 0;
  bool mServed = false;
  bool mMinigamePending = false;
  bool mOfferClaimed = false;
  int32_t mOfferTimeLeft = 0;
  int32_t mOfferTime = 0;
  bool mHovered = false;
  bool mRemindersOff = false;
  int32_t mRemindersPlayed = 0;
  // The rate the place gives the patience; halved for an actor down to its
  // last heart.
  float mPatienceRate = 1.0f;
  // The last heart is gone: the patience counts as run out until a new wish.
  bool mPatienceDrained = false;
  bool mCustomListReported = false;
  std::array<int32_t, MOVE_VALUES> mMove{};
};
