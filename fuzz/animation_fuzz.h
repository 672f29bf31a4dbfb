// What the three animated-texture reader targets share: the input as a
// registered memory file, the old-script switch on so that every field is
// read, and, when the reader accepts it, the read animation's timelines
// walked and its frame textures made over a slow (memory-only) image, as the
// texture makes them after reading.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/anim/animation_files.h"
#include "fuzz_support.h"
#include "zv/platform.h"
#include "zv/surface_texture.h"

namespace zvfuzz {

// A source image in main memory, so that no GL is needed.
inline boost::shared_ptr<QL51::TTexture> FrameSource() {
  static const boost::shared_ptr<QL51::TTexture> source =
      QL51::TSurfaceTexture::Create(64, 64, true, QL51::TTexture::kSlow, true, false, "");
  return source;
}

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
    animation.mSourceTexture = FrameSource();
    QL51::zvCreateFrameTextures(animation);
    for (const auto& frame : animation.mProxyTextures) {
      if (frame) (void)(frame->GetWidth() + frame->GetHeight());
    }
  }
  return 0;
}

}  // namespace zvfuzz
