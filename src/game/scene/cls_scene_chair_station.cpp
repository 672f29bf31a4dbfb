/*
 * Ties a chair, its optional arm and a small counter together so that they act as one station. The
 * constructor looks for arm pictures and hands the new arm to the level. After that, each
 * overridden setter applies a change to the chair first and then repeats it on the arm if there is
 * one. The counter sprites belong to the station itself and get their position only while it
 * renders.
 */
#include "game/scene/cls_scene_chair_station.h"

#include "game/base/floor_level.h"
#include "game/base/floor_support.h"
#include "razu5/application/swt_application.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/display/swt_sprite.h"
#include "razu5/math/units.h"

clsSceneChairStation::clsSceneChairStation(clsFloorLevel* level, dtSceneriesFurnitures* placement)
    : clsFurniture(level, placement) {
  const dtFurnituresUpgrade* upgrade = getDataUpgrade();
  swtAssetManager* assets = swtApplication::mInstance ? swtApplication::mInstance->getAssetManager() : nullptr;
  if (placement && placement->level > 0 && upgrade && assets && level) {
    const swtString gpx = upgrade->gpx + "_arm", mask = upgrade->mask + "_arm";
    // An arm needs both its picture and its colour mask, so an upgrade lacking either asset is
    // built without one.
    if (assets->exists(gpx) && assets->exists(mask)) {
      mArm = new clsObjectColor(gpx, mask, getColor());
      level->addToObjectList(mArm);
      // The level's list may delete the arm before the station, so the
      // station never touches it when it goes; the store's removal of the
      // station's parts takes the arm with them.
      addPartObject(mArm);
    }
  }
  mCounter = floorSprite(swtString("chair_combo_counter"));
  mCounterMask = floorSprite(swtString("chair_combo_counter_mask"));
  // Comes last because the arm and the counter mask must exist before the override below can pass
  // the colour on to them.
  if (placement && placement->color) setColor(placement->color);
}

clsSceneChairStation::~clsSceneChairStation() {
  delete mCounter;
  delete mCounterMask;
}

void clsSceneChairStation::setX(float x) {
  clsFurniture::setX(x);
  if (mArm) mArm->setX(x);
}

void clsSceneChairStation::setY(float y) {
  clsFurniture::setY(y);
  if (mArm) mArm->setY(y);
}

void clsSceneChairStation::setDepth(int depth) {
  clsFurniture::setDepth(depth);
  // The arm keeps its lead of ten units at every depth change, so it stays in front of whatever
  // sorts between it and the chair.
  if (mArm) mArm->setDepth(depth + TGameUnit(10));
}

void clsSceneChairStation::setAlpha(float alpha) {
  clsFurniture::setAlpha(alpha);
  if (mArm) mArm->setAlpha(alpha);
}

void clsSceneChairStation::setVisible(bool visible) {
  clsFurniture::setVisible(visible);
  if (mArm) mArm->setVisible(visible);
}

void clsSceneChairStation::setColor(dtColors* colour) {
  clsObjectColor::setColor(colour);
  if (colour && mCounterMask) {
    // Colour channels run from 0 to 255 and the sprite takes fractions, so 51 becomes 0.2.
    mCounterMask->setColor(float(colour->r) / 255.0f, float(colour->g) / 255.0f, float(colour->b) / 255.0f, 1.0f);
  }
  if (mArm) mArm->setColor(colour);
}

void clsSceneChairStation::setBreak() {
  clsFurniture::setBreak();
  if (mArm) mArm->setVisible(false);
}

void clsSceneChairStation::setRepair() {
  clsFurniture::setRepair();
  if (mArm) mArm->setVisible(true);
}

void clsSceneChairStation::render() {
  clsFurniture::render();
  const float x = getX(), y = getY() + TGameUnitf(23.0f);
  // The mask is drawn second so that its tint lies over the counter.
  for (swtSprite* sprite : {mCounter, mCounterMask}) {
    if (!sprite) continue;
    sprite->setPosition(x, y);
    sprite->render();
  }
  mChain.render(getColorChain(), getX() - TGameUnitf(7.0f), getY() + TGameUnitf(24.0f), TGameUnitf(12.0f));
}
