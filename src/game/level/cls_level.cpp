#include "game/level/cls_level.h"

#include "game/gm_spindrell.h"
#include "zv/game_state.h"

swtString clsLevel::tutorialGarbage;
swtString clsLevel::tutorialHandsFull;
swtString clsLevel::tutorialHalfHeart;
swtString clsLevel::tutorialOnion;
swtString clsLevel::tutorialMinigame;

clsLevel::clsLevel(gmSpindrell* game, int levelIndex, bool storeMode) : mGame(game), mLevelIndex(levelIndex) {
  if (!game) return;
  // The level's end sets its result; until then it reads as not ended.
  if (QL51::TGameState* states = QL51::TGameState::GetInstance(); states && !storeMode) {
    states->SetState("EndState", -1);
    states->SetState("LevelNumber", game->getLocationData()->id * 10 + levelIndex + 1);
  }
  game->clearLevelData();
  if (const dtLevelGoal* goal = game->getDataLevelGoal(game->getLocationData()->id, levelIndex)) {
    game->getLevelResult().goal = goal->goal;
    game->getLevelResult().expertGoal = goal->expert;
  }
}

clsLevel::~clsLevel() = default;

dtLevel* clsLevel::getDataLevel() {
  gmSpindrell* game = gmSpindrell::current();
  return game ? game->getLocationDataLevel(game->levelIndex) : nullptr;
}

int clsLevel::getHelpersCount() {
  gmSpindrell* game = gmSpindrell::current();
  if (!game) return 0;
  const gmLevelResult& result = game->getLevelResult();
  return int(result.helperCook) + int(result.helperHair) + int(result.helperMakeup);
}

int clsLevel::getJudgeValue(int judgeId) {
  gmSpindrell* game = gmSpindrell::current();
  const dtJudgesGoals* judge = game ? game->getDataJudgeGoal(judgeId) : nullptr;
  if (!judge) return 0;
  const gmLevelResult& r = game->getLevelResult();
  const swtString& name = judge->name;
  if (name == "ChainCount") return r.chainCount;
  if (name == "MaxChain") return r.maxChain;
  if (name == "ColorComboCount") return r.colorCombos;
  if (name == "MaxColorCombo") return r.maxColorCombo;
  if (name == "UnhappyActors") return r.unhappyActors;
  if (name == "SceneLost") return r.scenesLost;
  if (name == "MinigamesGood") return r.minigamesGood;
  if (name == "MinigamesWrong") return r.minigamesWrong;
  if (name == "ScriptsDeliveredCorrectly") return r.scriptsDeliveredCorrectly;
  if (name == "JuiceDeliver") return r.juiceDelivered;
  if (name == "UsedTrashcan") return r.usedTrashCans;
  if (name == "HappyFans") return r.happyFans;
  if (name == "NoUnhappyCritics") return r.unhappyCritics;
  if (name == "GoalWithoutHelper") return getHelpersCount();
  if (name == "ExpertWithoutHelper") return r.score < r.expertGoal ? 1 : getHelpersCount();
  return 0;
}
