// Feeds arbitrary bytes to the window-move script reader and runs the steps
// it builds on a window with nested images, over a few seconds of uneven
// ticks and then one very long one. Any input must be read or refused
// without a crash, an overflow or a division by zero.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "razu5/gui/swt_window_move.h"
#include "zv/image_window.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  const zvfuzz::MemoryInput input("moves/fuzz.xml", data, size);
  swtWindowMove window;
  window.SetWindowSize(201, 99);
  QL51::TWindow* box = new QL51::TWindow();
  window.AdoptChild(box, false);
  box->AdoptChild(new QL51::TImage(false), false);
  window.readXML("moves/fuzz.xml");
  window.update(0);
  for (unsigned tick = 1; tick < 120; ++tick) window.update(tick % 9 == 0 ? 250 : 33);
  window.update(4000000000u);
  window.update(4000000000u);
  return 0;
}
