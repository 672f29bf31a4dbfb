// What the three animated-texture reader targets share: the input as a
// registered memory file, the old-script switch on so that every field is
// read, and the read animation's timelines walked when the reader accepts it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/anim/animation_files.h"
#include "fuzz_support.h"
#include "zv/platform.h"

namespace zvfuzz {

// `parse` is one of the readers, called as parse(name, animation, owner).
template <class Parse>
int FuzzAnimationReader(const char* name, const uint8_t* data, size_t size, Parse parse) {
  static const bool switchOn = [] {
    QL51::TPlatform::SetConfig("animreadoldscript", "1");
    QL51::zvForgetAnimReadOldScript();
    return true;
  }();
  (void)switchOn;
  QuietDiagnostics quiet;
  const MemoryInput input(name, data, size);
  QL51::TAnimatedTextureData animation;
  animation.mAssetName = name;
  if (parse(name, animation, boost::weak_ptr<QL51::TAnimatedTexture>())) {
    for (const auto& entry : animation.mTimelines) (void)entry.second->GetDuration();
  }
  return 0;
}

}  // namespace zvfuzz
