#pragma once
// The four bonus levels: short timed rounds on a studio floor, each scoring
// one kind of service. The game's bonus flow makes the kind the location's
// bonus record names, with the record's duration and the bonus index; the
// level screen shows the time bar the round fills. When time runs out (or a
// drinks round is lost early) the heroine takes her end, and after three
// seconds the bonus score card opens over the floor.
//
// Everything else (touch, the heroine's actions, drawing, scoring) is the
// level's own; each kind changes the start, the frame, and for three of them
// the booking of score events.

#include "game/level/cls_level.h"

class clsBonusLevel : public clsLevel {
 public:
  // The time after which the score card opens, from the round's end.
  static constexpr int kEndDelay = 3000;

  // A duration of 0 or less makes a round that is over at its first frame;
  // the line names it.
  clsBonusLevel(gmSpindrell* game, int duration, int bonus);

  void onStart() override;
  void update(int ms) override;
  // Escape pauses (after two seconds of play, while "pause" reads "0");
  // with cheats on, W and E end the round with the goal or expert score.
  bool onKeyDown(char key, unsigned int flags) override;
  // A round's developer end is its own: its time runs out with the goal's
  // score (end state 1) or the expert goal's (0 and 2).
  void endAsDeveloper(int endState) override;
  // The drink rule: an actor that waited for a drink until its patience ran
  // out ends the round at once; the score card still judges the score.
  void onActorPatienceOut(clsSceneActor* actor) override;

  int getTimeLeft() const { return mTimeLeft; }
  int getDuration() const { return mDuration; }
  // The share of the round played, 0 to 1, for the time bar; a round
  // without duration counts as played.
  float playedShare() const;

 protected:
  // Steps a kind adds to the common start and frame.
  virtual void onStartBeforeHud() {}
  virtual void onStartAfterHud() {}
  virtual void onStartAfterSummary() {}
  virtual void applyClassRules() {}
  virtual void spawn(int) {}
  // After the floor's own update, and at the frame's end.
  virtual void afterFloor(int) {}
  virtual void atFrameEnd(int) {}
  virtual bool clearsActorsAtTimeOut() const { return true; }
  // Whether the round ends, lost, as soon as an actor waiting for a drink
  // runs out of patience (the drinks and the fans rounds).
  virtual bool endsOnDrinkPatience() const { return false; }
  void endRound(bool won);

  int mTimeLeft = 0;
  int mDuration = 0;
};

// Drinks for actors: scripts become drink requests, each drink is worth 250.
class clsBonusLevel1 : public clsBonusLevel {
 public:
  using clsBonusLevel::clsBonusLevel;
  int selectScoreEvent(eScoreEvents event, float factor, int value) override;
  using clsLevel::selectScoreEvent;
  void addJuiceDelivered() override;

 protected:
  void applyClassRules() override;
  bool endsOnDrinkPatience() const override { return true; }
};

// Fans sent to actors: fans come in pairs, only they can be picked up.
class clsBonusLevel2 : public clsBonusLevel {
 public:
  using clsBonusLevel::clsBonusLevel;
  int selectScoreEvent(eScoreEvents event, float factor, int value) override;
  using clsLevel::selectScoreEvent;
  bool onMouseDown(int x, int y) override;
  int getFanSlot() const { return mFanSlot; }

 protected:
  void onStartBeforeHud() override;
  void applyClassRules() override;
  void spawn(int ms) override;
  bool clearsActorsAtTimeOut() const override { return false; }
  bool endsOnDrinkPatience() const override { return true; }

 private:
  int mFanSlot = 0;
};

// Critics: one critic per random interval, no limit but eight at a time.
class clsBonusLevel3 : public clsBonusLevel {
 public:
  using clsBonusLevel::clsBonusLevel;
  int selectScoreEvent(eScoreEvents event, float factor, int value) override;
  using clsLevel::selectScoreEvent;
  int getCriticSlot() const { return mCriticSlot; }
  int getBonusCriticTimer() const { return mBonusCriticTimer; }

 protected:
  void onStartAfterSummary() override;
  void spawn(int ms) override;

 private:
  int mBonusCriticTimer = 0;
  int mCriticSlot = 0;
};

// Star actors on set: every actor and station is a star one, and the scenes
// are filmed as in a level.
class clsBonusLevel4 : public clsBonusLevel {
 public:
  using clsBonusLevel::clsBonusLevel;

 protected:
  void onStartAfterHud() override;
  void afterFloor(int ms) override;
  void atFrameEnd(int ms) override;
};
