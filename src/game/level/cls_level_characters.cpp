// The floor's characters as the level makes and calls them: the heroine,
// Aunt Dodir, the writer, the cook, hair, makeup and cleaning helpers, and
// the fans and critics that visit. Nothing else in the level names them;
// what they ask of the level comes back through `clsCharacterLevel`.
#include <memory>

#include "game/base/cls_object_list.h"
#include "game/scene/cls_scene_aunt_dodir.h"
#include "game/scene/cls_scene_critic.h"
#include "game/scene/cls_scene_dorov.h"
#include "game/scene/cls_scene_fan.h"
#include "game/scene/cls_scene_helper_cleaner.h"
#include "game/scene/cls_scene_helper_cook.h"
#include "game/scene/cls_scene_helper_hair.h"
#include "game/scene/cls_scene_helper_makeup.h"
#include "game/scene/cls_scene_writer.h"
#include "game/gm_spindrell.h"
#include "game/level/cls_level.h"
#include "game/level/cls_tutorial_level.h"
#include "game/scene/cls_object_maker.h"
#include "game/scene/cls_scene_actor.h"
#include "game/scene/cls_scene_chair_station.h"
#include "game/scene/cls_scene_wait_chair.h"
#include "razu5/application/swt_application.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/display/swt_clip.h"
#include "razu5/display/swt_sprite.h"
#include "razu5/math/units.h"

namespace {

// The main tutorial's hooks as the characters call them. The level makes
// it once; it asks for the tutorial on every call, so a tutorial made or
// ended later is seen at once.
class LevelCharacterTutorial : public clsCharacterTutorial {
 public:
  // Takes the address of the level's tutorial pointer, not the tutorial itself. The pointer may be
  // null now and change later, but the level that holds it must outlive this object.
  explicit LevelCharacterTutorial(clsTutorialLevel* const* tutorial) : mTutorial(tutorial) {}
  void onDorovPickUpFood() override {
    if (*mTutorial) (*mTutorial)->onDorovPickUpFood();
  }
  void onDorovPickUpDrink() override {
    if (*mTutorial) (*mTutorial)->onDorovPickUpDrink();
  }
  void onCleanScene() override {
    if (*mTutorial) (*mTutorial)->onCleanScene();
  }
  void onAuntDodirAskForProps() override {
    if (*mTutorial) (*mTutorial)->onAuntDodirAskForProps();
  }
  void onAuntDodirAskForCamera() override {
    if (*mTutorial) (*mTutorial)->onAuntDodirAskForCamera();
  }
  void onAuntDodirAskForClean() override {
    if (*mTutorial) (*mTutorial)->onAuntDodirAskForClean();
  }
  void onAuntDodirAskForAttention() override {
    if (*mTutorial) (*mTutorial)->onAuntDodirAskForAttention();
  }
  // With no tutorial the answer is true, so her patience runs as usual; a running tutorial can
  // hold it back.
  bool canAuntDodirLosePatience() override { return !*mTutorial || (*mTutorial)->canAuntDodirLosePatience(); }
  void onCriticAskFor(int code) override {
    if (*mTutorial) (*mTutorial)->onCriticAskFor(code);
  }
  void onCriticMoveTo(int code) override {
    if (*mTutorial) (*mTutorial)->onCriticMoveTo(code);
  }
  void onCriticReceiveFood() override {
    if (*mTutorial) (*mTutorial)->onCriticReceiveFood();
  }
  void onFanTimeOut() override {
    if (*mTutorial) (*mTutorial)->onFanTimeOut();
  }

 private:
  // Points at the level's own member, so each hook dereferences twice and tests the inner pointer
  // for null before the call.
  clsTutorialLevel* const* mTutorial;
};

}  // namespace

// A character's walk graph from the location data: both ends of every path
// are points of their group, and the path joins them. The reader gave the
// points in pixels already.
static void BuildWalkGraph(clsWalkingPerson* walker, const dtSceneriesCharacters& record) {
  // The lone points go in first, then each path's two ends, then the path, so both ends are known
  // when addPath names them by coordinates alone. An end shared by two paths is handed to
  // addPathPoint once for each.
  for (const dtSceneriesPoints& point : record.points) walker->addPathPoint(point.x, point.y, point.group);
  for (const dtSceneriesPaths& path : record.paths) {
    walker->addPathPoint(path.p1.x, path.p1.y, path.p1.group);
    walker->addPathPoint(path.p2.x, path.p2.y, path.p2.group);
    walker->addPath(path.p1.x, path.p1.y, path.p2.x, path.p2.y);
  }
}

// Only puts the cook on the floor. The food maker, the result flag and the change to the heroine's
// paths are left to makeCharacters, so a caller that needs those must see to them itself.
void clsLevel::makeHelperCook() {
  const dtSceneriesCharacters& at = mLocation->scenery.helperCook;
  mHelperCook = new clsSceneHelperCook(true);
  mHelperCook->setKind(SCENE_ITEM_HELPER_COOK);
  BuildWalkGraph(mHelperCook, at);
  addToObjectList(mHelperCook);
  mHelperCook->setPosition(float(at.x), float(at.y));
  applyDepthRule(mHelperCook, 0);
}

// Must run after makeScenery: it searches the object list for a laptop and reads the writer's
// scripts, the makers, the stations and the scene set. Within it the heroine comes before the
// cook, and Aunt Dodir before the cleaner, because the later one uses the earlier.
void clsLevel::makeCharacters(dtLevel* record) {
  dtSceneries& scenery = mLocation->scenery;
  auto place = [this](clsObject* character, const dtSceneriesCharacters& at) {
    addToObjectList(character);
    character->setPosition(float(at.x), float(at.y));
    applyDepthRule(character, 0);
  };
  // The adapter is made even when no tutorial exists yet; getCharacterTutorial hides it until one
  // does.
  mCharacterTutorial.reset(new LevelCharacterTutorial(&mTutorial));

  mDorov = new clsSceneDorov();
  mDorov->setKind(SCENE_ITEM_DOROV);
  BuildWalkGraph(mDorov, scenery.dorov);
  place(mDorov, scenery.dorov);

  mAuntDodir = new clsSceneAuntDodir();
  mAuntDodir->setKind(SCENE_ITEM_AUNT_DODIR);
  place(mAuntDodir, scenery.auntDodir);

  mWriter = new clsSceneWriter();
  mWriter->setKind(SCENE_ITEM_WRITER);
  place(mWriter, scenery.writer);
  if (!mStoreMode) {
    // One laptop anywhere in the object list is enough, whatever its position, so the items must
    // be on the floor by now.
    for (int i = 0; i < mObjectList->getObjectCount(); ++i) {
      if (mObjectList->getObject(i)->getKind() == SCENE_ITEM_LAPTOP) mWriter->setLaptop(true);
    }
    for (const dtSceneriesItems& script : mWriterScripts) {
      // A script without a colour is passed as -1. The list holds only the scripts that
      // makeScenery really placed, not all those of the location.
      mWriter->addScript(script.x, script.y, script.offsetDepth, script.color ? script.color->id : -1);
    }
  }

  gmLevelResult& result = mGame->getLevelResult();
  // Binds the store mode once; the three arguments are the level's free helper, the player's hire
  // and whether the level offers the helper for sale.
  auto hired = [&](bool free, bool enabled, bool canBuy) { return helperStands(free, enabled, canBuy, mStoreMode); };
  if (hired(record->helperFreeCook, HELPER_COOK_ENABLE, record->helperCanBuyCook)) {
    makeHelperCook();
    result.helperCook = true;
    if (!mStoreMode) {
      // The first maker of food wins and the rest are ignored. If no maker makes food, the cook
      // stands on the floor with none set.
      for (clsObjectMaker* maker : mMakers) {
        if (maker->itemMakeType() != SCENE_ITEM_FOOD) continue;
        mHelperCook->setFoodMaker(maker);
        break;
      }
    }
    // While a cook stands here, group 2 of the heroine's walk graph is switched off, in store mode
    // as well. This needs mDorov and her graph to exist already.
    mDorov->setPathGroupEnable(2, false);
  }
  if (hired(record->helperFreeHair, HELPER_HAIR_ENABLE, record->helperCanBuyHair)) {
    mHelperHair = new clsSceneHelperHair();
    mHelperHair->setKind(SCENE_ITEM_HELPER_HAIR);
    BuildWalkGraph(mHelperHair, scenery.helperHair);
    place(mHelperHair, scenery.helperHair);
    result.helperHair = true;
    // In the store the helper is only shown, so she gets no stations to work at.
    if (!mStoreMode) {
      for (clsSceneChairStation* station : mHairStations) mHelperHair->addHairStation(station);
    }
  }
  if (hired(record->helperFreeMakeup, HELPER_MAKEUP_ENABLE, record->helperCanBuyMakeup)) {
    mHelperMakeup = new clsSceneHelperMakeup();
    mHelperMakeup->setKind(SCENE_ITEM_HELPER_MAKEUP);
    BuildWalkGraph(mHelperMakeup, scenery.helperMakeup);
    place(mHelperMakeup, scenery.helperMakeup);
    result.helperMakeup = true;
    if (!mStoreMode) {
      for (clsSceneChairStation* station : mMakeupStations) mHelperMakeup->addMakeupStation(station);
    }
  }

  // The cleaner is made on every floor, with no test for being free or hired and no flag in the
  // level result.
  mHelperCleaner = new clsSceneHelperCleaner();
  mHelperCleaner->setKind(SCENE_ITEM_HELPER_CLEANER);
  BuildWalkGraph(mHelperCleaner, scenery.helperCleaner);
  place(mHelperCleaner, scenery.helperCleaner);
  if (!mStoreMode) {
    mHelperCleaner->addSceneSet(mSceneSet);
    mHelperCleaner->addAuntDodir(mAuntDodir);
  }

  // The queue markers drawn over the floor.
  mCheck1 = new swtSprite(swtString("check1"));
  mCheck2 = new swtSprite(swtString("check2"));
  // Without an application or an asset manager the number clip is not made, so code that draws it
  // must allow for null.
  if (swtApplication* application = swtApplication::mInstance) {
    if (swtAssetManager* assets = application->getAssetManager()) {
      mCheckNumbers = new swtClip(assets->getAnimatedTexture(swtString("checknumbers")));
    }
  }
}

// The actor must have a data record, as its id is read without a test; addFan checks this first.
// The caller also adds the fan to mFans, since here it only enters the object list.
clsSceneFan* clsLevel::makeFan(clsSceneActor* actor, int patience) {
  clsSceneFan* fan = new clsSceneFan();
  fan->setKind(SCENE_ITEM_FAN);
  addToObjectList(fan);
  // The fans' entry is in pixels already (the scenery's reader converts it).
  fan->setLastPosition(mLocation->scenery.fanX, mLocation->scenery.fanY);
  applyDepthRule(fan, 0);
  fan->setActorId(actor->getDataActor()->id, patience);
  if (mTutorial) mTutorial->onFanAppear(fan);
  return fan;
}

// The caller passes the x of slot n, n being the critics already present, and adds the new one to
// mCritics afterwards. Adding it earlier would count the newcomer among the others and shift the
// slots.
clsSceneCritic* clsLevel::makeCritic(int x, int y) {
  clsSceneCritic* critic = new clsSceneCritic();
  critic->setKind(SCENE_ITEM_CRITIC);
  addToObjectList(critic);
  critic->setLastPosition(x, y);
  // A critic takes the last slot of the row where nobody stands yet.
  const int n = int(mCritics.size());
  // Undoes the caller's shift to get back to slot 0. With critics in slots 0 and 2, n is 2 and x
  // is slot 2, which is taken; the loop finds slot 1 free and moves the newcomer there. Since n
  // critics cannot fill n + 1 slots, one is free.
  const int first = x + n * TGameUnit(80);
  for (int i = 0; i < n; ++i) {
    const int slot = first - i * TGameUnit(80);
    bool taken = false;
    for (clsSceneCritic* other : mCritics) taken = taken || int(other->getX()) == slot;
    if (!taken) critic->setLastPosition(slot, y);
  }
  applyDepthRule(critic, 0);
  // Asked only once his place is final, so that the request starts from the slot where he stands.
  critic->askForChair();
  if (mTutorial) mTutorial->onCriticAppear();
  return critic;
}

// Null while no tutorial runs, though the adapter itself exists; callers must test the result.
clsCharacterTutorial* clsLevel::getCharacterTutorial() { return mTutorial ? mCharacterTutorial.get() : nullptr; }

clsSceneActor* clsLevel::getSeatedActor(clsFurniture* station) {
  return station ? actorOf(station->getActor()) : nullptr;
}

// A performer with roles in two scenes is in mActors twice, and this returns whichever entry comes
// first. Use getSceneActor when the scene matters.
clsSceneActor* clsLevel::getFloorActor(int actorId) {
  for (clsSceneActor* actor : mActors) {
    if (actor->getDataActor() && actor->getDataActor()->id == actorId) return actor;
  }
  return nullptr;
}

clsSceneActor* clsLevel::getSceneActor(int actorId, int sceneId) {
  for (clsSceneActor* actor : mActors) {
    if (actor->getDataActor() && actor->getDataActor()->id == actorId && actor->getAssignedSceneId() == sceneId) {
      return actor;
    }
  }
  return nullptr;
}

void clsLevel::playSoundVariant(int effect, int variant) {
  if (mGame) mGame->processSound(gmSpindrell::typeSoundEffect(effect), variant);
}

bool clsLevel::heroineIsWorking() { return mDorov && mDorov->isWorking(); }

void clsLevel::heroineUpdate() { updateDorov(); }

void clsLevel::heroineEndLevel(bool won) {
  if (mDorov) mDorov->setEndLevel(won);
}

void clsLevel::heroineClearActions() {
  if (mDorov) mDorov->clearActions();
}

bool clsLevel::heroineHolds(clsObject* object) { return mDorov && mDorov->hasObject(object); }

// Call this before an object is deleted: the queues keep pointers to their targets, and one left
// behind would lead to freed memory.
void clsLevel::heroineForget(clsObject* object) {
  if (mDorov) mDorov->removeObjectFromActions(object);
  // The cook queues the same items on the player's taps in the end game.
  if (mHelperCook) mHelperCook->removeObjectFromActions(object);
}

void clsLevel::heroineEndFilming() {
  if (mDorov) mDorov->endFilming();
}

// Without a heroine the answer is 1, not 0.
int clsLevel::heroineChainBonus(eScoreEvents event) { return mDorov ? mDorov->getChainActionBonus(event) : 1; }

void clsLevel::heroineFree() {
  if (mDorov) mDorov->free();
  // The object list deletes the chairs before the critics seated on them.
  for (clsSceneCritic* critic : mCritics) {
    // The link is cut on both sides while chairs and critics are still alive, so neither can reach
    // the other during deletion. This must therefore run before the object list is freed.
    if (clsSceneWaitChair* chair = critic->getChair()) chair->setCritic(nullptr);
    critic->forgetChair();
  }
  // The markers go with the heroine they belong to.
  delete mCheckNumbers;
  // Cleared so that a second call deletes a null pointer, which does nothing.
  mCheckNumbers = nullptr;
}

void clsLevel::auntDodirFinishLevel() {
  if (mAuntDodir) mAuntDodir->finishLevel();
}

// A level without Aunt Dodir has nobody to wait for.
bool clsLevel::auntDodirIsShutdown() { return !mAuntDodir || mAuntDodir->isShutdown(); }

void clsLevel::auntDodirTakeScene() {
  if (mAuntDodir) mAuntDodir->setDataScenes(mSceneSet);
}

void clsLevel::auntDodirReset(bool askForClean) {
  if (!mAuntDodir) return;
  mAuntDodir->reset();
  // Comes after the reset so that the request is made of the state the reset leaves, rather than
  // of the old one.
  if (askForClean) mAuntDodir->askForClean();
}

// Shutdown counts as angry too. A level without her answers false here, while auntDodirIsShutdown
// answers true for it.
bool clsLevel::auntDodirIsAngry() {
  if (!mAuntDodir) return false;
  const int state = mAuntDodir->getState();
  return state == clsSceneAuntDodir::STATE_ANGRY || state == clsSceneAuntDodir::STATE_SHUTDOWN;
}

void clsLevel::auntDodirSetAngry() {
  if (mAuntDodir) mAuntDodir->setAngry();
}

void clsLevel::cleanerForceClean() {
  if (mHelperCleaner) mHelperCleaner->forceClean();
}

// With no cook on the floor the report is dropped, so onActorHungry may call this in any level.
void clsLevel::cookTakeHungryActor(clsSceneActor* actor) {
  if (mHelperCook) mHelperCook->addActor(actor);
}
