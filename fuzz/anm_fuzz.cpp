// Feeds arbitrary bytes to the animated-texture reader of this form as a
// registered memory file, with the old-script switch on so that every field
// is read. Any input must be refused or read without reading outside it.
#include <cstddef>
#include <cstdint>

#include "core/anim/animation_files.h"
#include "fuzz_support.h"
#include "zv/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool switchOn = [] {
    QL51::TPlatform::SetConfig("animreadoldscript", "1");
    QL51::zvForgetAnimReadOldScript();
    return true;
  }();
  (void)switchOn;
  zvfuzz::QuietDiagnostics quiet;
  const zvfuzz::MemoryInput input("fuzz.anm", data, size);
  QL51::TAnimatedTextureData animation;
  animation.mAssetName = "fuzz.anm";
  if (QL51::zvParseAnmFile("fuzz.anm", animation, boost::weak_ptr<QL51::TAnimatedTexture>())) {
    for (const auto& entry : animation.mTimelines) (void)entry.second->GetDuration();
  }
  return 0;
}
