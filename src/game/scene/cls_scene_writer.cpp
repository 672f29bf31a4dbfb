/*
 * Produces scripts one at a time for the spots registered with addScript(). With no countdown
 * running, each update looks for a free spot, fills in the single pending item for it and starts
 * the countdown; when that runs out, the pending item goes to the level and the search begins
 * again. The same countdown drives the timer drawn over his head.
 */
#include "game/scene/cls_scene_writer.h"

#include <cmath>

#include "game/base/floor_level.h"
#include "game/base/floor_support.h"
#include "game/data/dt_game_records.h"
#include "game/scene/character_support.h"
#include "game/gm_spindrell.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/display/swt_sprite.h"
#include "razu5/math/units.h"

const char* const clsSceneWriter::FILE_TIMER = "animfx/timer_zozori/timer_zozori.anibin";

swtString clsSceneWriter::ASSET_NAME;
int32_t clsSceneWriter::WRITING_SPEED[3];
int32_t clsSceneWriter::COST[3];
swtString clsSceneWriter::TITLE[3];
swtString clsSceneWriter::DESCRIPTION[3];
int32_t clsSceneWriter::MAXLEVEL;
int32_t clsSceneWriter::LEVEL;
int32_t clsSceneWriter::BONUSLEVEL;

clsSceneWriter::clsSceneWriter() : clsPerson(ASSET_NAME) {
  setKind(SCENE_ITEM_WRITER);
  mAnimation = animation();
  characterPlay(mAnimation, *this, swtString("stand_1"), true);
  mTimer = new swtAnimation(swtString(FILE_TIMER));
  clsFloorLevel* level = clsFloorLevel::current();
  gmSpindrell* game = level ? level->getGame() : nullptr;
  mPending.item = game ? game->getLocationDataItem(swtString("item_script")) : nullptr;
  mPending.startLevel = 0;
  configureLevel();
}

clsSceneWriter::~clsSceneWriter() {
  delete mDevice;
  delete mTimer;
}

int clsSceneWriter::writingTime() { return WRITING_SPEED[floorClampIndex(LEVEL, 3, "writer's writing time")]; }

void clsSceneWriter::addScript(int x, int y, int offsetDepth, int colorId) {
  mScripts.push_back(SCRIPTS{x, y, offsetDepth, colorId});
}

// Can be called again after LEVEL changes, since the old sprite is deleted first. Levels other
// than 1 and 2 leave him without a device.
void clsSceneWriter::configureLevel() {
  delete mDevice;
  mDevice = nullptr;
  mHasDevice = false;
  const char* device = LEVEL == 1 ? "item_waritemachine" : LEVEL == 2 ? "item_laptop" : nullptr;
  if (!device) return;
  mDevice = floorSprite(swtString(device));
  mHasDevice = true;
}

void clsSceneWriter::setWriting(bool on) {
  // Without this check a repeated call would restart the running animation.
  if (on == mWriting) return;
  const char* name = !on ? "stand_1" : mHasDevice ? "typing" : "writing";
  characterPlay(mAnimation, *this, swtString(name), true);
  mWriting = on;
}

void clsSceneWriter::startWriting() {
  clsFloorLevel* level = clsFloorLevel::current();
  if (!level) return;
  for (const SCRIPTS& spot : mScripts) {
    mPending.x = spot.x;
    mPending.y = spot.y;
    mPending.offsetDepth = spot.offsetDepth;
    // The level checks the pending item at this spot's coordinates, so these must be filled in
    // first. The first free spot in the order of registration wins; if all are taken, the next
    // update tries again.
    if (level->checkItem(&mPending)) continue;
    setWriting(true);
    gmSpindrell* game = level->getGame();
    dtColors* colour = game ? game->getDataColor(spot.colorId) : nullptr;
    if (colour && mTimer) {
      mTimer->setColor(float(colour->r) / 255.0f, float(colour->g) / 255.0f, float(colour->b) / 255.0f, 1.0f,
                       swtString());
    }
    mPending.color = colour;
    mWriteCountdown = writingTime();
    return;
  }
}

void clsSceneWriter::update(int ms) {
  ms = floorElapsed(ms);
  clsPerson::update(ms);
  if (mWriteCountdown < 1) {
    // The time of this frame is not taken off the new countdown, which starts to run with the next
    // update.
    startWriting();
    return;
  }
  mWriteCountdown -= ms;
  if (mWriteCountdown >= 1) return;
  mWriteCountdown = 0;
  if (clsFloorLevel* level = clsFloorLevel::current()) level->addItem(&mPending);
  setWriting(false);
}

void clsSceneWriter::render() {
  if (mDevice) {
    mDevice->setPosition(getX() - TGameUnitf(36), getY() + TGameUnitf(5));
    mDevice->render();
  }
  clsPerson::render();
  if (!mWriting || !mTimer) return;
  const float whole = float(writingTime());
  if (whole > 0.0f) {
    // The frame is the share of time spent: with 4000 ms in all, 1000 left and 20 frames, 3000 *
    // 20 / 4000 gives frame 15. The check above prevents a division by zero.
    mTimer->setCurrentFrame(int(std::trunc((whole - float(mWriteCountdown)) * float(mTimer->frameCount()) / whole)));
  }
  mTimer->setPosition(getX() - TGameUnitf(30), getY() - TGameUnitf(35));
  mTimer->render();
}
