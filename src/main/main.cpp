// The game's process entry: the engine's first set-up, the game's
// pre-initialisation, then the engine executor for good.
#include <cstdio>

#include "main/zv_callbacks.h"
#include "zv/app_bundle.h"
#include "zv/game_routines.h"
#include "zv/platform.h"

int main(int argc, char** argv) {
  // Written to a file or a pipe, the output keeps whole lines: a block
  // buffer would be flushed mid-line, and the diagnostics other threads
  // write unbuffered at any moment would land inside a line.
  std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
  // The built sample bundle, unless HOSTKIT_BUNDLE names another.
  QL51::zvSetDefaultBundlePath(SPINDRELL_DEFAULT_BUNDLE);
  QL51::zvQLInit();
  zvPreInit();
  return QL51::ZorvaniteExec(argc, argv, zvInit, zvEvent, zvDraw, zvUpdate, zvShutDown, false);
}
