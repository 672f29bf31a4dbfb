/*
 * Plays the walking trail through one owned particle system. setLevel has to come first, since it
 * creates the system and the playback calls do nothing without it; loading leaves the trail off
 * until start() or fade(true).
 */
#include "game/fx/cls_fx_shoes.h"

#include "game/base/floor_support.h"
#include "razu5/particles/swt_parsys.h"

const char* const clsFxShoes::FOLDER = "assets/animfx/shoes/";

clsFxShoes::~clsFxShoes() { delete mParsys; }

swtString clsFxShoes::fileOf(int level) {
  // Levels outside the range take the nearest file: -1 gives min and 5 gives max.
  const char* name = level <= 0 ? "fx_shoes_min.xml" : level == 1 ? "fx_shoes_med.xml" : "fx_shoes_max.xml";
  return swtString::getFormatted("%s%s", FOLDER, name);
}

void clsFxShoes::setLevel(int level) {
  // mLevel starts at -1, so a first call with level 0 still loads.
  if (level == mLevel) return;
  mLevel = level;
  if (!mParsys) mParsys = new swtParsys();
  // A file that cannot be read is reported by the loader; the trail then
  // has no emitters and draws nothing.
  mParsys->loadFromXMLFile(fileOf(level));
  mParsys->active = false;
  mRunning = false;
}

void clsFxShoes::start() {
  if (!mParsys) return;
  mParsys->active = true;
  mParsys->reset();
  mRunning = true;
}

void clsFxShoes::fade(bool on) {
  if (!mParsys || mParsys->active == on) return;
  mParsys->setFade(on);
  mParsys->active = on;
  if (on) mParsys->reset();
}

void clsFxShoes::update(int ms) {
  if (!mParsys) return;
  mParsys->update(uint32_t(floorElapsed(ms)));
  if (!mParsys->canReborn()) mRunning = false;
}

void clsFxShoes::setPosition(float x, float y) {
  if (mParsys) mParsys->setPosition(x, y, 0);
}

void clsFxShoes::render() {
  if (mParsys) mParsys->draw();
}
