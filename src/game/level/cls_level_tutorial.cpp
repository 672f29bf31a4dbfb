// The level's tutorials and what they ask of it: the main tutorial named by
// the level's record, the first-time lessons, the skip button, the glowing,
// blinking and hiding of floor objects a script asks for, and what the
// mini-game screens ask of the level being played.
#include <algorithm>
#include <iterator>

#include "game/base/cls_furniture.h"
#include "game/base/cls_object.h"
#include "game/base/cls_object_color.h"
#include "game/base/cls_object_list.h"
#include "game/scene/cls_scene_critic.h"
#include "game/gm_spindrell.h"
#include "game/level/cls_level.h"
#include "game/level/cls_tutorial_level.h"
#include "game/level/level_screen.h"
#include "game/scene/cls_scene_chair_station.h"
#include "game/scene/cls_scene_hungryman.h"
#include "game/scene/cls_scene_wait_chair.h"
#include "game/scene/cls_scene_wardrobe.h"
#include "game/ui_lua_state.h"
#include "zv/game_state.h"

namespace {

// The order the lessons run in each frame.
const eTutorialLesson kLessonOrder[] = {eTutorialLesson::GARBAGE, eTutorialLesson::HANDS_FULL,
                                         eTutorialLesson::HALF_HEART, eTutorialLesson::ONION,
                                         eTutorialLesson::MINIGAME};

bool MinigameActorWaiting() {
  return clsActorMinigameSeats::female || clsActorMinigameSeats::male || clsActorMinigameSeats::wardrobe;
}

template <typename T>
void BreakFirstFree(const std::vector<T*>& stations) {
  for (T* station : stations) {
    if (station->isFreeToUse()) {
      station->setBreak();
      return;
    }
  }
}

}  // namespace

void clsLevel::registerTutorialFunctions() {
  if (lua_State* L = gmUiLuaState()) {
    mLuaGlobals.setFunction(L, "gfn_skipTutorialLevel", this, &clsLevel::skipTutorialButton);
  }
}

void clsLevel::makeTutorial() {
  const dtLevel* record = getDataLevel();
  delete mTutorial;
  mTutorial = new clsTutorialLevel(this, record ? record->tutorial : swtString(), false);
  if (!mTutorial->isEnable()) skipTutorial();
}

void clsLevel::releaseTutorials() {
  mLuaGlobals.clear();
  for (clsTutorialLevel*& lesson : mLessons) {
    delete lesson;
    lesson = nullptr;
  }
  delete mTutorial;
  mTutorial = nullptr;
}

bool clsLevel::tutorialHoldsWaiting() { return mTutorial && !mTutorial->canActorLoseHearts(); }

void clsLevel::skipTutorialButton() {
  if (QL51::TGameState* states = QL51::TGameState::GetInstance()) states->SetState("TutorialEnd", 1);
  skipTutorial();
}

void clsLevel::skipTutorial() {
  if (mTutorial && mTutorial->isEnable()) {
    if (QL51::TGameState* states = QL51::TGameState::GetInstance()) {
      if (swtString::toInt(states->GetState("TutorialEnd").get_utf8()) == -1) states->SetState("TutorialEnd", 0);
    }
    if (mGame) mGame->saveTutorialTextExit();
  }
  if (mTutorial) mTutorial->skip();
  if (clsLevelScreen* shown = screen()) shown->hideSkip();
}

void clsLevel::startLesson(eTutorialLesson lesson) {
  std::unique_ptr<clsTutorialLevel> made = startTutorialLesson(lesson, getPlayer(), this, lessonWindow());
  if (!made) return;
  delete mLessons[int(lesson)];
  mLessons[int(lesson)] = made.release();
}

const clsTutorialLevel* clsLevel::getLesson(eTutorialLesson lesson) const { return mLessons[int(lesson)]; }

void clsLevel::updateTutorials(int& ms) {
  // One panel at a time: the lesson up keeps the floor, whatever its place
  // in the order, until it has gone; a lesson due meanwhile waits its turn
  // (its clock held), and the next one due in the order runs once none is
  // up. The main script steps aside (its panel, pointer and buttons
  // hidden, its steps held) while a lesson is due or up.
  clsTutorialLevel* up = nullptr;
  for (clsTutorialLevel* lesson : mLessons) {
    if (!up && lesson && lesson->isShowing()) up = lesson;
  }
  if (up) {
    up->onUpdate(ms);
  } else {
    for (eTutorialLesson lesson : kLessonOrder) {
      clsTutorialLevel* due = mLessons[int(lesson)];
      if (!due || !due->isEnable()) continue;
      due->onUpdate(ms);
      if (due->isShowing()) break;
    }
  }
  // A lesson due but not up yet (one that waits for the actor's bubble to
  // open) goes before the main script's next words all the same.
  const bool lessonDue = std::any_of(std::begin(mLessons), std::end(mLessons),
                                     [](const clsTutorialLevel* lesson) { return lesson && lesson->isEnable(); });
  if (!mTutorial) return;
  mTutorial->stepAside(lessonDue);
  // A mini-game about to open holds the main script where it is.
  if (!lessonDue && !MinigameActorWaiting()) mTutorial->onUpdate(ms);
}

bool clsLevel::lessonHoldsFloor() const {
  if (mTutorial && mTutorial->holdsFloor()) return true;
  return std::any_of(std::begin(mLessons), std::end(mLessons),
                     [](const clsTutorialLevel* lesson) { return lesson && lesson->holdsFloor(); });
}

// ---- What a script does to the floor

void clsLevel::setPropBlink(int propId, bool blink) {
  const dtSet* set = getSetRecord();
  if (!set) return;
  for (const dtSetProp& entry : set->props) {
    if (entry.id != propId) continue;
    for (clsObject* prop : mProps) {
      if (prop->getName() == entry.name) prop->setBlink(blink);
    }
  }
}

void clsLevel::setScriptBlink(int colourId, bool blink) {
  for (clsObjectColor* script : mScripts) {
    const dtColors* colour = script->getColor();
    if (colourId == -1 || (colour && colour->id == colourId)) script->setBlink(blink);
  }
}

void clsLevel::setPropHide(bool hide) {
  for (clsObject* prop : mProps) prop->setVisible(!hide);
  if (!mProps.empty()) mPropsHidden = hide;
}

void clsLevel::setObjectGlow(eSceneItem kind, bool glow) {
  if (!mObjectList) return;
  for (int i = 0; i < mObjectList->getObjectCount(); ++i) {
    clsObject* object = mObjectList->getObject(i);
    if (object && object->getKind() == kind) object->setGlow(glow);
  }
}

void clsLevel::setObjectGlowStar(eSceneItem kind, bool glow) {
  if (!mObjectList) return;
  for (int i = 0; i < mObjectList->getObjectCount(); ++i) {
    clsFurniture* furniture = dynamic_cast<clsFurniture*>(mObjectList->getObject(i));
    if (furniture && furniture->getKind() == kind && furniture->isStarFurniture()) furniture->setGlow(glow);
  }
}

void clsLevel::breakFurniture(eSceneItem kind) {
  switch (kind) {
    case SCENE_ITEM_HAIR:
      BreakFirstFree(mHairStations);
      break;
    case SCENE_ITEM_WARDROBE:
      BreakFirstFree(mWardrobes);
      break;
    case SCENE_ITEM_MAKEUP:
      BreakFirstFree(mMakeupStations);
      break;
    case SCENE_ITEM_WAIT_CHAIR:
      BreakFirstFree(mWaitChairs);
      break;
    default:
      break;
  }
}

void clsLevel::enableFreeHelper(eSceneItem helper) {
  if (helper == SCENE_ITEM_HELPER_HAIR) HELPER_HAIR_ENABLE = true;
  if (helper == SCENE_ITEM_HELPER_MAKEUP) HELPER_MAKEUP_ENABLE = true;
  if (helper == SCENE_ITEM_HELPER_COOK) HELPER_COOK_ENABLE = true;
}

void clsLevel::setHungrymanRestPosition(int positionId) {
  if (mHungryman) mHungryman->setLastPositionId(positionId);
}

bool clsLevel::isPropOfCurrentSet(int propId, const swtString& name) {
  const dtSet* set = getSetRecord();
  if (!set) return false;
  return std::any_of(set->props.begin(), set->props.end(),
                     [&](const dtSetProp& entry) { return entry.id == propId && entry.name == name; });
}

int clsLevel::getCriticState(clsObject* critic) {
  const clsSceneCritic* own = dynamic_cast<const clsSceneCritic*>(critic);
  return own ? own->getState() : -1;
}

// ---- What the mini-game screens ask

bool clsLevel::checkMinigameFinish(clsSceneActor* actor) { return !mTutorial || mTutorial->checkMinigameFinish(actor); }

void clsLevel::onMinigameFinish(clsSceneActor* actor) {
  if (mTutorial) mTutorial->onMinigameFinish(actor);
}

clsMinigameTutorial* clsLevel::makeMinigameTutorial(const swtString& file, QL51::TWindow* parent) {
  return new clsTutorialLevel(nullptr, file, true, parent);
}

// ---- What the floor reports to the main tutorial

void clsLevel::onBrokenFurniture(clsFurniture* furniture) {
  if (mTutorial) mTutorial->onBrokenFurniture(furniture);
}

void clsLevel::onStartReparing(clsFurniture* furniture) {
  if (mTutorial) mTutorial->onStartReparing(furniture);
}
