// Feeds arbitrary bytes to the particle-file reader and runs the system it
// builds: reset, placed, updated and drawn over a few seconds (there is no
// renderer, so the lives run without reaching GL), then faded out.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "razu5/particles/swt_parsys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  const zvfuzz::MemoryInput input("fx/fuzz.xml", data, size);
  swtParsys system;
  if (!system.loadFromXMLFile("fx/fuzz.xml")) return 0;
  system.setPosition(100, 80, 0);
  system.reset();
  for (int frame = 0; frame < 40; ++frame) {
    system.update(frame % 7 == 0 ? 250 : 33);
    system.draw();
    if (frame == 25) system.setFade(true);
  }
  system.active = true;
  system.reset();
  system.update(70000);
  system.draw();
  return 0;
}
