// The game's process entry: the engine's first set-up, the game's
// pre-initialisation, then the engine executor for good.
#include "main/zv_callbacks.h"
#include "zv/app_bundle.h"
#include "zv/game_routines.h"
#include "zv/platform.h"

int main(int argc, char** argv) {
  // The built sample bundle, unless HOSTKIT_BUNDLE names another.
  QL51::zvSetDefaultBundlePath(SPINDRELL_DEFAULT_BUNDLE);
  QL51::zvQLInit();
  zvPreInit();
  return QL51::ZorvaniteExec(argc, argv, zvInit, zvEvent, zvDraw, zvUpdate, zvShutDown, false);
}
