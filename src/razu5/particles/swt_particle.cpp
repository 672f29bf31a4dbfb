/*
 * Steps a single particle through waiting, living and dying. A call to start arms a life; update
 * then adds the frame's milliseconds, picks the state from the total and, while alive, recomputes
 * placement and corner colours from it. The fade length has to be set before start, which derives
 * fadeStep from it.
 */
#include "razu5/particles/swt_particle.h"

#include <cstring>
#include <initializer_list>

swtParticle::swtParticle() {
  const float corners[4][4] = {{0.5f, 0.5f, 1, 1}, {-0.5f, 0.5f, 0, 1}, {0.5f, -0.5f, 1, 0}, {-0.5f, -0.5f, 0, 0}};
  for (int i = 0; i < 4; ++i) {
    quad[i].mPos = QL51::TVec3(corners[i][0], corners[i][1], 0);
    quad[i].mColor = QL51::TColor32::WHITE;
    quad[i].mUV = QL51::TVec2(corners[i][2], corners[i][3]);
  }
  for (sTransform* t : {&startTransform, &speed, &acceleration, &current, &emitterSnapshot}) swtTransform::reset(*t);
  std::memset(startColor, 255, sizeof startColor);
  std::memset(finishColor, 255, sizeof finishColor);
  std::memset(currentColor, 255, sizeof currentColor);
}

// Clears the motion fields, so fill them in after this call; current keeps its value.
void swtParticle::setClsTransform(const swtTransform* tool) {
  transformTool = tool;
  for (sTransform* t : {&startTransform, &speed, &acceleration, &emitterSnapshot}) swtTransform::reset(*t);
}

void swtParticle::start() {
  // With cycles 0 the count is not consulted, so rebirths may wrap past 255 without ending the
  // particle.
  if (cycles != 0 && rebirths >= cycles) return;
  state = WAITING;
  elapsed = 0;
  fadeStep = fade ? 255.0f / float(fade) : 0.0f;
}

void swtParticle::update(uint32_t ms) {
  if (isDead()) return;
  elapsed += ms;
  // With wait 100 and life 500 it is alive at totals 101 to 600. One long step can jump from
  // waiting straight to dead, which still uses up a life.
  if (elapsed <= wait) {
    state = WAITING;
  } else if (uint64_t(elapsed) <= uint64_t(wait) + life) {
    state = ALIVE;
    updateTransform(float(elapsed) / 1000.0f);
    updateColor(elapsed);
  } else {
    state = DEAD;
    ++rebirths;
  }
}

void swtParticle::updateTransform(float t) {
  const float* const s[4] = {startTransform.translate, startTransform.rotate, startTransform.scale,
                             startTransform.center};
  const float* const v[4] = {speed.translate, speed.rotate, speed.scale, speed.center};
  const float* const a[4] = {acceleration.translate, acceleration.rotate, acceleration.scale, acceleration.center};
  float* const c[4] = {current.translate, current.rotate, current.scale, current.center};
  for (int g = 0; g < 4; ++g) {
    // Worked out afresh from the start values, so rounding does not build up over frames: start
    // 10, speed 4 and acceleration 2 give 10 + (4 + 1 * 3) * 3 = 31 at 3 seconds.
    for (int i = 0; i < 3; ++i) c[g][i] = s[g][i] + (v[g][i] + a[g][i] * 0.5f * t) * t;
  }
}

void swtParticle::updateColor(uint32_t now) {
  const float f = life ? float(now) / float(life) : 0.0f;
  for (int i = 0; i < 4; ++i) {
    currentColor[i] = uint8_t(int(startColor[i]) + int(float(int(finishColor[i]) - int(startColor[i])) * f));
  }
  // Over the last `fade` milliseconds of the life the colour's alpha falls
  // to 0 at death, in proportion to the time left.
  const uint64_t end = uint64_t(wait) + life;
  // With wait 0, life 1000 and fade 200, fadeStep is 1.275, so 100 ms before death an alpha of 255
  // becomes 127. A fade longer than wait plus life is skipped.
  if (fade && uint64_t(now) + fade > end && fade <= end) {
    const float left = float(end - now);
    currentColor[3] = uint8_t(float(currentColor[3]) * left * fadeStep / 255.0f);
  }
  const QL51::TColor32 packed(currentColor[0], currentColor[1], currentColor[2], currentColor[3]);
  for (QL51::TLitVert& corner : quad) corner.mColor = packed;
}
