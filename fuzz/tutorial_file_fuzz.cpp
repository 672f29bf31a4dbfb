// Feeds arbitrary bytes to the tutorial loader, then runs the tutorial a few
// frames while reporting every event, asking every query and skipping it.
// No level, no window and no string table: objects and texts are read all
// the same. Every function's object reference must stay inside the object
// list, its numbers within what the interpreter's arithmetic takes, and
// the current step inside the step list.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "game/base/cls_walking_person.h"
#include "game/level/cls_tutorial_level.h"
#include "game/level/tutorial_function_reader.h"

namespace {

void Check(const clsTutorialLevel& t) {
  for (const TUTORIAL_STEP& step : t.getSteps()) {
    for (const TUTORIAL_FUNCTION& f : step.functions) {
      if (f.object >= 0 && size_t(f.object) >= t.getObjects().size() && t.isEnable()) __builtin_trap();
      if (f.time < 0 || f.time > tutorial_reader::kTutorialTimeMax) __builtin_trap();
    }
  }
  // A step may have the id -1: the index is what must stay in range.
  if (t.isEnable() && (t.getCurrentStepIndex() < 0 || size_t(t.getCurrentStepIndex()) >= t.getSteps().size())) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  const zvfuzz::MemoryInput input("fuzz/tutorial.txt", data, size);
  clsTutorialLevel t(nullptr, "fuzz/tutorial.txt", false);
  Check(t);
  ACTION action;
  for (int frame = 0; frame < 4; ++frame) {
    int time = 400;
    t.onUpdate(time);
    t.onStartFilming();
    t.onFinishFilming();
    t.onActorAskFor(12);
    t.onColorMatch();
    t.onActivateMinigame();
    t.onCriticMoveTo(8);
    t.checkStartFilming();
    t.checkDorovAction(&action);
    t.onDorovAction(&action);
    t.checkActorCanComeIn(frame);
    Check(t);
  }
  t.skip();
  int time = 16;
  t.onUpdate(time);
  Check(t);
  return 0;
}
