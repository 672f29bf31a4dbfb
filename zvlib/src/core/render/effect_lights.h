// Hands a lit effect's lights to the device: the effect's own enabled lights
// first, then the scene's enabled lights while fewer than `maxLights` are in
// use. An effect's own lights always all go; the cap holds only the scene's
// back. The device's lights left over are switched off, so that none of an
// effect drawn before in the same block shines on.
#pragma once

#include "core/render/renderer_data.h"
#include "zv/effect.h"
#include "zv/renderer_impl.h"

namespace QL51 {

inline void CommitLights(TRendererImpl* impl, const TRendererData* data, const TLight* own, int ownCount,
                         unsigned int maxLights) {
  unsigned int counter = 0;
  for (int i = 0; i < ownCount; ++i) {
    if (own[i].enabled) impl->SetLight(counter++, &own[i]);
  }
  if (data) {
    for (const TLight& light : data->mRenderState.lights) {
      if (counter >= maxLights) break;
      if (light.enabled) impl->SetLight(counter++, &light);
    }
  }
  for (; counter < unsigned(T3dEffect::kLightCount); ++counter) impl->SetLight(counter, nullptr);
}

}  // namespace QL51
