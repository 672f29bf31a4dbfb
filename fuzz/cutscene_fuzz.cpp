// Feeds arbitrary bytes to the cutscene reader and plays what it builds:
// every kind of object, the key frames fired on a clock of uneven steps and
// speeds, jumps to each key frame, stop, resume and the end (no file the
// cutscene names exists, so no texture, font, sound or particle file is
// reached). Any input must be read or refused without a crash, an overflow
// or an endless loop.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "razu5/cutscene/swt_cutscene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  const zvfuzz::MemoryInput input("cutscene/fuzz.xml", data, size);
  swtCutscene cutscene;
  if (!cutscene.loadFromFile("cutscene/fuzz.xml")) return 0;
  cutscene.reset();
  cutscene.start();
  cutscene.update(0);
  for (int frame = 0; frame < 60 && cutscene.isPlaying(); ++frame) {
    cutscene.speed = frame % 11 == 0 ? 3.5f : 1.0f;
    cutscene.update(frame % 7 == 0 ? 1000 : 33);
    cutscene.draw();
    if (cutscene.isStopped() && frame % 5 == 0) cutscene.resume();
  }
  const unsigned keys = unsigned(cutscene.getData().keyFrames.size());
  for (unsigned key = 0; key < keys && key < 16; ++key) cutscene.go(key);
  cutscene.stop();
  cutscene.update(50);
  cutscene.resume();
  cutscene.resume();
  cutscene.update(100000);
  cutscene.draw();
  return 0;
}
