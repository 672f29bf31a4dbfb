#pragma once
// The story level (least form until the level itself lands): a level object
// the game's flows can make, own and delete, which clears the game object's
// result block and takes the level's goals when made; the names of the
// tutorial scripts of its first-time hints, which the game data fills; and
// the getters the score cards read. Those read the game object, never the
// level object, so they answer also after the level object is deleted
// (which happens before the score card opens).

#include "razu5/application/swt_string.h"
#include "razu5/game/swt_game_level.h"

class gmSpindrell;
struct dtLevel;

class clsLevel : public swtGameLevel {
 public:
  clsLevel(gmSpindrell* game, int levelIndex, bool storeMode);
  ~clsLevel() override;

  void update(int) override {}

  int getLevelIndex() const { return mLevelIndex; }

  // The record of the level being played (the game object's level index in
  // the current location); null when there is no game or no such level.
  static dtLevel* getDataLevel();
  // The value the judge of that id compares, from the game object's result
  // block; 0 for an unknown judge or without a game.
  static int getJudgeValue(int judgeId);
  // How many of the cook, hair and makeup helpers the level had.
  static int getHelpersCount();

  static swtString tutorialGarbage;
  static swtString tutorialHandsFull;
  static swtString tutorialHalfHeart;
  static swtString tutorialOnion;
  static swtString tutorialMinigame;

 protected:
  gmSpindrell* mGame;
  int mLevelIndex;
};
