#pragma once
// One particle of an emitter: it waits, lives (moving from its start
// placement with its speed and acceleration, its colour blending from start
// to finish and fading out over its last milliseconds) and dies, up to its
// number of lives.

#include <cstdint>

#include "razu5/particles/swt_transform.h"
#include "zv/vertex_set.h"

class swtParticle {
 public:
  enum eState : uint8_t { WAITING = 0, ALIVE = 1, DEAD = 2 };

  swtParticle();

  bool isAlive() const { return state == ALIVE; }
  bool isDead() const { return state == DEAD; }
  // Endless lives, or lives left.
  bool canReborn() const { return cycles == 0 || rebirths < cycles; }
  // Forgets the lives lived.
  void reset() { rebirths = 0; }
  // Begins a life with its wait, unless every life has been lived.
  void start();
  void update(uint32_t ms);
  // Moves the current placement to t seconds after the start.
  void updateTransform(float seconds);
  // Colours the four corners for `elapsed` milliseconds after the start.
  void updateColor(uint32_t elapsed);
  void setClsTransform(const swtTransform* tool);

  const swtTransform* transformTool = nullptr;
  uint8_t rebirths = 0;
  float fadeStep = 0;
  // Milliseconds since the start, the wait included.
  uint32_t elapsed = 0;
  // The corners of a 1 x 1 square about the origin, in strip order.
  QL51::TLitVert quad[4];
  sTransform startTransform, speed, acceleration, current, emitterSnapshot;
  uint8_t startColor[4];
  uint8_t finishColor[4];
  uint8_t currentColor[4];
  uint32_t wait = 0, life = 0, fade = 0;
  uint8_t cycles = 0;
  uint8_t state = DEAD;
};
