/*
 * Draws the wardrobe and keeps its doors in step with the actor inside. Each update asks
 * isChanging() whether to show the doors, then places and tints them to match the furniture. The
 * doors are a separate object in the level's list, while the hanger and the chain counter are
 * drawn directly by render().
 */
#include "game/scene/cls_scene_wardrobe.h"

#include "game/base/cls_station_actor.h"
#include "game/base/floor_level.h"
#include "game/base/floor_support.h"
#include "game/data/dt_game_records.h"
#include "razu5/application/swt_application.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/display/swt_sprite.h"
#include "razu5/math/units.h"

clsSceneWardrobe::clsSceneWardrobe(clsFloorLevel* level, dtSceneriesFurnitures* placement)
    : clsFurniture(level, placement) {
  mHanger = floorSprite(swtString("wardrobe_hanger"));
  swtAssetManager* assets = swtApplication::mInstance ? swtApplication::mInstance->getAssetManager() : nullptr;
  // The doors are looked up by upgrade level, for example "furniture_wardrobe_2_doors" for level
  // 2. If that asset does not exist mDoors stays null, which the other methods check.
  const swtString doors = swtString::getFormatted("furniture_wardrobe_%i_doors", placement ? placement->level : 0);
  if (assets && assets->exists(doors) && level) {
    mDoors = new clsObject(doors);
    mDoors->setVisible(false);
    level->addToObjectList(mDoors);
  }
  if (placement && placement->color) clsObjectColor::setColor(placement->color);
}

// The doors are left alone because they were handed to the level's object list.
clsSceneWardrobe::~clsSceneWardrobe() { delete mHanger; }

bool clsSceneWardrobe::isChanging() const {
  clsStationActor* actor = getActor();
  if (!actor) return false;
  const bool dressing = actor->isWorking() && actor->getCurrentState() == clsStationActor::NEED_WARDROBE;
  return dressing || (level() && level()->getWardrobeMinigameActor() == actor);
}

void clsSceneWardrobe::update(int ms) {
  clsFurniture::update(ms);
  if (!mDoors) return;
  clsStationActor* actor = getActor();
  if (isChanging()) {
    // The actor cannot be null here, as isChanging() is false without one.
    actor->setLastPosition(int(getX()), int(getY()));
    mDoors->setVisible(true);
  }
  if (mDoors->isVisible()) {
    if (actor) {
      actor->setDepth(actor->getDepth() - TGameUnit(10));
      // The change has just ended: the actor is set 15 units lower, in front of the wardrobe, and
      // the doors open.
      if (!isChanging()) {
        actor->setLastPosition(int(getX()), int(getY() + TGameUnit(15)));
        mDoors->setVisible(false);
      }
    } else {
      mDoors->setVisible(false);
    }
  }
  mDoors->setPosition(getX(), getY());
  mDoors->setDepth(int(getY() + getHalfHeight() - TGameUnit(10)));
  if (dtColors* colour = getColor()) {
    mDoors->setColor(float(colour->r) / 255.0f, float(colour->g) / 255.0f, float(colour->b) / 255.0f);
  }
}

void clsSceneWardrobe::render() {
  if (isBreak() && getBrokenLook()) {
    renderFurniture();
    return;
  }
  if (!getPartObjects().empty()) getPartObjects().front()->render();
  clsObject::render();
  if (!getActor() && mHanger) {
    mHanger->setPosition(getX() - TGameUnit(1), getY() - TGameUnit(10));
    mHanger->render();
  }
  mChain.render(getColorChain(), getX() - TGameUnitf(7.0f), getY() - TGameUnitf(50.0f), TGameUnitf(12.0f));
}

void clsSceneWardrobe::setVisible(bool visible) {
  clsFurniture::setVisible(visible);
  // Only hiding is passed on; when the wardrobe is shown again, update() decides about the doors.
  if (!visible && mDoors) mDoors->setVisible(false);
}

void clsSceneWardrobe::setAlpha(float alpha) {
  clsFurniture::setAlpha(alpha);
  if (mDoors) mDoors->setAlpha(alpha);
}
