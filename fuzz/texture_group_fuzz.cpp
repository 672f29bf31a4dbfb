// Feeds arbitrary bytes to the texture-group reader as an XML file, then
// reads every image back and draws each (there is no catalogue, so nothing
// reaches the renderer) and replaces none with text: the reader must keep
// every image it reports in range and never crash on damaged values.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "razu5/display/swt_texture_group.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  const zvfuzz::MemoryInput input("groups/fuzz.xml", data, size);
  swtTextureGroup group("groups/fuzz.xml", "fuzz");
  long sum = 0;
  for (int i = -1; i <= group.textureCount(); ++i) {
    const int w = group.textureWidth(i), h = group.textureHeight(i);
    if (w < 0 || h < 0 || w > swtTextureGroup::kMaxCoordinate || h > swtTextureGroup::kMaxCoordinate) {
      __builtin_trap();
    }
    sum += w + h + group.textureCenterX(i) + group.textureCenterY(i) + group.textureName(i).bytes();
    QL51::TDrawSpec record;
    group.renderTexture(i, record, 255);
  }
  group.updateTexture(20000);
  volatile long sink = sum;
  (void)sink;
  return 0;
}
