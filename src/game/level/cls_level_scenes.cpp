// The level's side of the scene cycle: which scene comes on the set next and
// what is set up for it, an actor brought to the set, a scene filmed, a
// scene lost, and the actors sent away after their scene.
#include <algorithm>

#include "game/base/cls_furniture.h"
#include "game/base/cls_object.h"
#include "game/base/cls_object_text.h"
#include "game/base/floor_support.h"
#include "game/gm_spindrell.h"
#include "game/level/cls_level.h"
#include "game/level/cls_level_places.h"
#include "game/level/cls_tutorial_level.h"
#include "game/level/level_screen.h"
#include "game/profile/cls_player.h"
#include "game/scene/cls_object_repair.h"
#include "game/scene/cls_scene_actor.h"
#include "game/scene/cls_scene_hungryman.h"
#include "game/scene/cls_scene_monitor.h"
#include "game/scene/cls_scene_set.h"
#include "gui/wnd_climax_scene.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/application/swt_application.h"
#include "razu5/display/swt_sprite.h"
#include "razu5/sound/swt_sound_manager.h"
#include "zv/diagnostic.h"
#include "razu5/math/units.h"

namespace {

// The two colours the climax scene is dressed in: the first two different
// colours of the level's ordinary scenes, in order (the same one twice when
// they have only one).
std::pair<int, int> ClimaxColours(const dtLevel* record) {
  // -1 stands for no colour found yet. Role colours 2, 2, 5 give {2, 5} as soon as the 5 is met.
  int first = -1;
  for (const dtLevelScene& entry : record->scenes) {
    if (entry.id == clsLevel::CLIMAX_SCENE_ID || !entry.scene) continue;
    for (const dtScenesRoles& role : entry.scene->roles) {
      if (first == -1) {
        first = role.color;
      } else if (role.color != first) {
        return {first, role.color};
      }
    }
  }
  // Reached with fewer than two different colours: only 2s give {2, 2}, and no ordinary role at
  // all gives {0, 0}, so -1 never gets out as a colour id.
  return {std::max(first, 0), std::max(first, 0)};
}

bool HasRole(const dtScenes* scene, int roleId) {
  return std::any_of(scene->roles.begin(), scene->roles.end(),
                     [roleId](const dtScenesRoles& role) { return role.id == roleId; });
}

}  // namespace

// Rewrites the finale's scene record in place, props and roles alike, so whatever the record held
// before is lost. A level without a finale entry is left untouched, and its result is not marked
// as a season finale.
void clsLevel::configureClimaxScene(dtLevel* record) {
  auto climax = std::find_if(record->scenes.begin(), record->scenes.end(),
                             [](const dtLevelScene& entry) { return entry.id == CLIMAX_SCENE_ID; });
  if (climax == record->scenes.end() || !climax->scene) return;
  dtScenes* scene = climax->scene;
  const auto [c1, c2] = ClimaxColours(record);
  mGame->getLevelResult().seasonFinale = true;
  // The two ids add up to 3, so they can never be equal: r = 1 asks for props 1 and 2, r = 3 for
  // props 3 and 0.
  const int r = floorRandom(0, 3);
  scene->props.clear();
  for (int id : {r, 3 - r}) {
    dtScenesProps prop;
    prop.id = id;
    scene->props.push_back(prop);
  }
  // The two leading roles come from the climax screen; a level reached
  // without it plays the first roles of the game's table.
  int leads[2] = {wndClimaxScene::rol1Id, wndClimaxScene::rol2Id};
  scene->roles.clear();
  for (int i = 0; i < 2; ++i) {
    // A chosen lead counts only if the game knows its role. Otherwise the table is searched in
    // order for a role not yet in the scene, so a substitute for the second lead cannot repeat the
    // first.
    if (!mGame->getDataRol(leads[i])) {
      for (int index = 0; index < 9; ++index) {
        const dtRoles* candidate = mGame->getDataRolIndex(index);
        if (candidate && candidate->id != -1 && !HasRole(scene, candidate->id) && (i == 0 || candidate->id != leads[0])) {
          QL51::zvWriteWarning(swtString::getFormatted(
              "level %i: the season finale has no leading role %i chosen; role %i plays it", mLevel + 1, i + 1,
              candidate->id));
          // Written back to leads, because the costumes further down are looked up by the same ids
          // and must fit the role that really plays.
          leads[i] = candidate->id;
          break;
        }
      }
    }
    dtScenesRoles role;
    role.id = leads[i];
    role.pos = i;
    role.color = i == 0 ? c1 : c2;
    role.colorData = mGame->getDataColor(role.color);
    role.rol = mGame->getDataRol(role.id);
    scene->roles.push_back(role);
  }
  // Fills the cast up to climaxActors with roles not yet in it. With 5 asked for, the leads hold
  // positions 0 and 1, and positions 2, 3 and 4 get colours c1, c2, c1. A pass that adds nobody
  // ends the loop, so a short role table gives a smaller cast instead of an endless search.
  bool added = true;
  while (int(scene->roles.size()) < record->climaxActors && added) {
    added = false;
    for (int index = 0; index < 9 && !added; ++index) {
      dtRoles* candidate = mGame->getDataRolIndex(index);
      if (!candidate || candidate->id == -1) break;
      if (HasRole(scene, candidate->id)) continue;
      dtScenesRoles role;
      role.id = candidate->id;
      role.pos = int(scene->roles.size());
      role.color = role.pos % 2 == 0 ? c1 : c2;
      role.colorData = mGame->getDataColor(role.color);
      role.rol = candidate;
      scene->roles.push_back(role);
      added = true;
    }
  }
  // Any earlier button is freed before its replacement is made; deleting null on the first call
  // does nothing. The new one starts hidden.
  delete mClimaxGiftButton;
  mClimaxGiftButton = new swtSprite(swtString::getFormatted("rure_button_climax_gift%i", wndClimaxScene::giftId));
  mClimaxGiftButton->setVisible(false);
  // A costume of the chosen set for each lead, by the cast actor's genre.
  const dtSet* set = getSetRecord();
  clsPlayer* player = getPlayer();
  swtString costumes[2];
  // A lead with no actor found is dressed from clothesWoman, as genre 0 is. An empty clothes list
  // is skipped, since there is no index to draw from.
  for (int i = 0; i < 2 && set; ++i) {
    const dtActors* actor = player ? mGame->getDataActor(player->getActorFromRol(leads[i])) : nullptr;
    const std::vector<swtString>& clothes = actor && actor->genre != 0 ? set->clothesMan : set->clothesWoman;
    if (!clothes.empty()) costumes[i] = clothes[size_t(floorRandom(0, int(clothes.size()) - 1))];
  }
  if (player) player->setClimaxSceneConfig(mLocation->id, mLevel, costumes[0], c1, costumes[1], c2);
}

// Goes by mCurrentSceneId to find the actors it changes, so that must already name the new scene.
// The break counters are set on the clsFurniture class, not on one station.
void clsLevel::applySceneSettings(const dtLevel* record, bool climax) {
  if (climax) {
    mFanInterval = record->climaxFan;
    mFanChance = record->climaxFanChance;
    // The timer is set along with the interval, which starts the critics' countdown at once;
    // updateVisitors counts only while the timer is above zero.
    mCriticInterval = mCriticTimer = record->climaxCritic;
    mFanPatience = record->climaxFanPatience;
    mMaxCritics = record->climaxMaxCritics;
    if (mHungryman) mHungryman->setSleepTimer(record->climaxHungrymanSleep);
    clsFurniture::setHairCounterToBreak(record->climaxBreakHair);
    clsFurniture::setWardrobeCounterToBreak(record->climaxBreakWardrobe);
    clsFurniture::setMakeupCounterToBreak(record->climaxBreakMakeup);
    clsFurniture::setWaitChairCounterToBreak(record->climaxBreakWaitChair);
    // The finale's stars sit on the star chair and are served at the star
    // stations, as a level's own star is: a floor without a star chair
    // keeps them ordinary actors, who can come in; a level without a star
    // of its own marks its stations now.
    int stars = mStarChairs.empty() ? 0 : record->climaxStarActors;
    if (mStarChairs.empty() && record->climaxStarActors > 0) {
      QL51::zvWriteWarning(swtString::getFormatted(
          "level %i: the season finale asks for star actors and the floor has no star chair; none is made", mLevel + 1));
    }
    if (stars > 0) makeStarStations();
    // Stars are handed out in the order of mActors until the number is used up: with 1 star and
    // three actors of this scene, the first becomes the star. Patience is scaled and cut to a
    // whole number, so 10 at a factor of 0.75 becomes 7.
    for (clsSceneActor* actor : mActors) {
      if (actor->getAssignedSceneId() != mCurrentSceneId) continue;
      actor->setActorPatience(int(float(actor->getActorPatience()) * record->climaxActorsPatience));
      if (stars > 0) {
        actor->setStarActor(true);
        --stars;
      }
      actor->setFoodChance(record->climaxFood);
    }
    return;
  }
  mFanInterval = record->fanInterval;
  mFanChance = record->fanChance;
  mFanPatience = record->fanPatience;
  // The timer itself is left alone. One still running brings its critic, then reloads with 0 and
  // stops.
  mCriticInterval = 0;
  mMaxCritics = 2;
  if (mHungryman) mHungryman->setSleepTimer(record->hungrymanSleep);
  clsFurniture::setHairCounterToBreak(record->breakHair);
  clsFurniture::setWardrobeCounterToBreak(record->breakWardrobe);
  clsFurniture::setMakeupCounterToBreak(record->breakMakeup);
  clsFurniture::setWaitChairCounterToBreak(record->breakWaitChair);
  for (clsSceneActor* actor : mActors) {
    if (actor->getAssignedSceneId() != mCurrentSceneId) continue;
    actor->resetActorPatience();
    actor->setFoodChance(record->foodChance);
  }
}

// The intro is followed by the looping part, which would run on by itself. Setting
// mClimaxBoardShownMs to zero starts the time after which updateEffects closes the board.
void clsLevel::startSeasonFinale() {
  if (clsLevelScreen* shown = screen()) shown->setSeasonFinale();
  if (mClimaxSceneAnim) {
    mClimaxSceneAnim->setCurrentAnimation(swtString("filming_intro"));
    mClimaxSceneAnim->setNextAnimation(swtString("filming_loop"), true);
    mClimaxSceneAnim->setCurrentFrame(0);
    mClimaxSceneAnim->play(false);
    mClimaxSceneAnim->setVisible(true);
    mClimaxBoardShownMs = 0;
  }
  swtApplication* application = swtApplication::mInstance;
  const swtString key("event_climaxscene_reached");
  // Without an application there is no string table, and the key itself is shown as the text.
  addText(TGameUnit(400), TGameUnit(300), application ? application->getStringFromTable(key) : key, TUnit(60));
  const bool first = floorRandom(0, 100) % 2 == 0;
  if (application) {
    if (swtSoundManager* sounds = application->getSoundManager()) {
      sounds->play(swtString(first ? "snd_seasonfinale1" : "snd_seasonfinale2"), false);
    }
  }
}

// Leaves out a scene whose role list is empty, with a warning. An entry with no scene record at
// all is kept, so a user of the queue can meet a null scene. A null level record gives an empty
// list.
std::vector<dtLevelScene> clsLevel::playableScenes(const dtLevel* record) const {
  std::vector<dtLevelScene> scenes;
  if (!record) return scenes;
  for (const dtLevelScene& entry : record->scenes) {
    if (entry.scene && entry.scene->roles.empty()) {
      QL51::zvWriteWarning(swtString::getFormatted("level %i: scene %i has no roles; it is left out", mLevel + 1,
                                                   entry.id));
      continue;
    }
    scenes.push_back(entry);
  }
  return scenes;
}

// Takes the front of the queue as the current scene. The queue is therefore already empty while
// the last scene is being played, which is why detectEnd also waits for the actors to leave and
// the set to be idle.
void clsLevel::prepareNextSceneSet() {
  const dtLevel* record = getDataLevel();
  if (!record) return;
  // onStart sets the id to -1 before its first call, so the sound for a completed scene is not
  // heard as the level opens.
  if (mCurrentSceneId != -1) playSound(gmSpindrell::SOUND_COMPLETE_SCENE);
  if (mSceneQueue.empty()) {
    // No scene is left: the actors still on the floor stop asking for extras, and the current
    // scene id and record stay those of the last scene.
    for (clsSceneActor* actor : mActors) {
      actor->setFoodChance(0);
      actor->setOnionChance(0);
    }
    return;
  }
  // Both values are copied out before the entry is erased below, and before applySceneSettings,
  // which picks its actors by this id.
  mCurrentSceneId = mSceneQueue.front().id;
  mCurrentScene = mSceneQueue.front().scene;
  const bool climax = mCurrentSceneId == CLIMAX_SCENE_ID && record->climaxScene;
  if (climax) startSeasonFinale();
  applySceneSettings(record, climax);
  for (clsObject* prop : mProps) {
    // A prop in the heroine's hands is not pulled back to its home, but its visibility and scale
    // are still reset with the rest.
    if (!heroineHolds(prop)) {
      prop->setInitPosition();
      applyDepthRule(prop, 0);
    }
    prop->setVisible(!mPropsHidden);
    prop->setScale(1.0f);
  }
  ++mScenesStarted;
  if (clsLevelScreen* shown = screen()) shown->setSceneValue(mScenesStarted);
  if (mSlateText) mSlateText->setText(swtString::getFormatted("%i", mScenesStarted));
  mSceneQueue.erase(mSceneQueue.begin());
  if (mSceneQueue.empty() && mActorsQueueObject) mActorsQueueObject->setVisible(false);
  if (mSceneSet) mSceneSet->setDataScenes(mCurrentScene);
  auntDodirTakeScene();
  if (mMonitor) mMonitor->update(0);
  // Actors listed for this scene are handed to the set and leave the list; the others stay until
  // their own scene comes up. The iterator continues from what erase returns, as the erased one is
  // no longer valid.
  for (auto it = mSceneActors.begin(); it != mSceneActors.end();) {
    if ((*it)->getAssignedSceneId() == mCurrentSceneId) {
      if (mSceneSet) mSceneSet->placeGoneActor(stationActorOf(*it));
      it = mSceneActors.erase(it);
    } else {
      ++it;
    }
  }
  for (clsSceneActor* actor : mActors) actor->setColor(actor->getColor());
  // The counter has already been raised, so the first scene has 1 here and brings no critic; the
  // second is the earliest that can.
  if (record->criticEnable && mScenesStarted > 1) addCritic();
}

// Does nothing unless the set needs this actor, so it may be called for any actor, null included.
void clsLevel::actorReadyToSet(clsSceneActor* actor) {
  if (!actor || !mSceneSet || !mSceneSet->needActor(stationActorOf(actor))) return;
  // Held under the finger as it is called (dragged while its scene came
  // on), it is let go: held, it would never walk to its mark, and with its
  // place the set no touch would take it any more.
  if (actor->isGrabbed()) actor->ungrab();
  if (mGrabbed == actor) {
    mGrabbed = nullptr;
    // The place it was held over no longer waits for it.
    clearFurnituresGlow();
  }
  actor->setCurrentPlace(placeOf(mSceneSet));
  // An actor of a later scene may fill a role on the set now. If scene 2 takes an actor meant for
  // scene 3, another actor of the same role assigned to scene 2 gets scene 3 in exchange, so the
  // later scene does not lose its role. With no such actor, only the id of this one changes.
  if (actor->getAssignedSceneId() != mCurrentSceneId) {
    for (clsSceneActor* other : mActors) {
      if (other != actor && other->getDataRol() == actor->getDataRol() &&
          other->getAssignedSceneId() == mCurrentSceneId) {
        other->setAssignedSceneId(actor->getAssignedSceneId());
        break;
      }
    }
    actor->setAssignedSceneId(mCurrentSceneId);
  }
  if (mCurrentSceneId == CLIMAX_SCENE_ID && mClimaxObjectAnim) {
    mClimaxObjectAnim->setCurrentAnimation(swtString("Animation_1"));
    mClimaxObjectAnim->setCurrentFrame(0);
    mClimaxObjectAnim->setPosition(actor->getLastX(), actor->getLastY());
    mClimaxObjectAnim->setVisible(true);
    mClimaxObjectAnim->play(false);
  }
}

// Clears up after a scene on the set. It works on mCurrentScene, so it has to run before
// prepareNextSceneSet replaces that with the next scene.
void clsLevel::sceneSetFilmed() {
  if (mTutorial) mTutorial->onFinishFilming();
  if (mClimaxGiftButton) mClimaxGiftButton->setVisible(false);
  endClimaxAnimation();
  // Read before filmScene() is called, so that the choice about Aunt Dodir below goes by the state
  // the set was in on entry.
  const bool filmed = mSceneSet && mSceneSet->getState() == clsSceneSet::STATE_FILMING;
  if (mSceneSet) mSceneSet->filmScene();
  heroineEndFilming();
  if (mCamera && mCamera->isBreak()) mCamera->setRepair();
  // The last actor of a lost scene leaving ends the scene here too: Aunt
  // Dodir, angry since the loss, stays so until the heroine calms her (or
  // shuts the studio); only a filmed scene resets her.
  if (filmed || !auntDodirIsAngry()) auntDodirReset(mSceneSet && mSceneSet->getSetObjects().empty());
  removeTheActorsFromScene(mCurrentScene);
}

// Sends away at most one actor for each role entry, and only one whose current place is the set.
// An actor of the same role waiting elsewhere on the floor stays for a later scene.
void clsLevel::removeTheActorsFromScene(const dtScenes* scene) {
  if (!scene) return;
  for (const dtScenesRoles& role : scene->roles) {
    for (auto it = mActors.begin(); it != mActors.end(); ++it) {
      clsSceneActor* actor = *it;
      const clsActorPlace* place = actor->getCurrentPlace();
      const dtRoles* actorRole = actor->getDataRol();
      if (!place || place->getPlaceKind() != SCENE_ITEM_SCENE_SET || !actorRole || actorRole->id != role.id) continue;
      // The level must not go on holding a grabbed actor that is about to leave its list.
      if (mGrabbed == actor) mGrabbed = nullptr;
      actor->quitScene(false);
      mActors.erase(it);
      // The erase has made the iterator invalid, so the search stops here and starts afresh for
      // the next role.
      break;
    }
  }
}

// Outside the finale, or with the board no longer playing, nothing happens, so callers need not
// check. The queued animations are dropped first, or the filming loop could follow the closing
// one; updateEffects hides the board once filming_end has stopped.
void clsLevel::endClimaxAnimation() {
  if (mCurrentSceneId != CLIMAX_SCENE_ID || !mClimaxSceneAnim || !mClimaxSceneAnim->isPlaying()) return;
  mClimaxSceneAnim->clearNextAnimations();
  mClimaxSceneAnim->setCurrentAnimation(swtString("filming_end"));
  mClimaxSceneAnim->setCurrentFrame(0);
  mClimaxSceneAnim->play(false);
}

// The score event comes first in the condition, so it is applied even on a floor without a set;
// only the text and the sound need one.
void clsLevel::cancelCurrentScene() {
  endClimaxAnimation();
  if (selectScoreEvent(eScoreEvents(24), 1.0f, -1) && mSceneSet) {
    addScoreText(int(mSceneSet->getX()), int(mSceneSet->getY()), getLastScore(), TUnit(24), getLastScoreText(),
                 TUnit(13));
    playSound(gmSpindrell::SOUND_LOSE_POINTS);
  }
  if (!mSceneSet) return;
  // The state is checked before the props are cleared and the set is untidied, while it still
  // tells how far the scene had come.
  if (mSceneSet->getState() == clsSceneSet::STATE_READY && mCamera) mCamera->setRepair();
  mSceneSet->clearProps();
  mSceneSet->untidyScene(true);
  // Set last and only where there is a set. Her anger is what keeps sceneSetFilmed from resetting
  // her when the last actor of the lost scene leaves.
  auntDodirSetAngry();
}
