// What the layered-animation targets share: a player over the data read
// from the input, run through every animation and frame, queued, looped
// and backward, with groups and tints changed and every frame drawn (there
// is no catalogue, so no texture is reached). Any input must be read or
// refused without a crash, an overflow or an endless loop.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "razu5/anim/swt_animation.h"

namespace zvfuzz {

inline void PlayLayeredAnimation(const char* name) {
  swtAnimation player(name);
  swtAnimationData* data = player.getAnimationData();
  const int animations = int(data->animations().size());
  player.setPosition(10, 20);
  player.setCurrentGroup("", 1);
  player.setColor(0.5f, 0.5f, 0.5f, 1, "");
  for (int a = 0; a < animations && a < 8; ++a) {
    player.setCurrentAnimation(a);
    for (int f = 0; f < player.frameCount() && f < 64; ++f) {
      player.setCurrentFrame(f);
      player.render();
    }
    player.setNextAnimation(animations - 1 - a, a % 2 == 0);
  }
  player.play(true);
  for (int step = 0; step < 8; ++step) {
    player.update(37 * step);
    player.render();
  }
  player.playBackward(false);
  player.setSpeedFactor(2.5f);
  player.update(1000);
  player.render();
}

}  // namespace zvfuzz
