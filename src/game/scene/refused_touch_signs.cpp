#include "game/scene/refused_touch_signs.h"

#include <algorithm>

#include "game/base/cls_object.h"
#include "game/base/floor_support.h"
#include "razu5/display/swt_sprite.h"

const char* const clsRefusedTouchSigns::PICTURE = "floor_refused";

clsRefusedTouchSigns::clsRefusedTouchSigns() = default;

clsRefusedTouchSigns::~clsRefusedTouchSigns() = default;

void clsRefusedTouchSigns::show(clsObject* thing) {
  if (!thing) return;
  ++mRefused;
  // Where the thing takes a touch is where it is drawn: the sign sits on
  // its middle, and stays there while the thing moves on (a dragged figure
  // glides home), so it never follows an object that may be gone.
  const float x = thing->getX();
  const float y = thing->getY();
  for (Sign& sign : mSigns) {
    if (sign.over != thing) continue;
    sign = Sign{thing, x, y, SHOW_MS};
    return;
  }
  mSigns.push_back(Sign{thing, x, y, SHOW_MS});
}

void clsRefusedTouchSigns::update(int ms) {
  ms = floorElapsed(ms);
  for (Sign& sign : mSigns) sign.timeLeft -= ms;
  mSigns.erase(std::remove_if(mSigns.begin(), mSigns.end(), [](const Sign& s) { return s.timeLeft <= 0; }),
               mSigns.end());
}

void clsRefusedTouchSigns::render() {
  if (mSigns.empty()) return;
  // Made at the first sign: most levels never refuse a touch.
  if (!mPicture) mPicture.reset(new swtSprite(QL51::str(PICTURE)));
  for (const Sign& sign : mSigns) {
    mPicture->setAlpha(std::min(1.0f, float(sign.timeLeft) / float(FADE_MS)));
    mPicture->setPosition(sign.x, sign.y);
    mPicture->render();
  }
}
