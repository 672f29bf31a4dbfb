/*
 * Ends the process after stopping sound streaming, if a sound manager exists.
 */
#include "iphone/fatal_exit.h"

#include <cstdlib>

#include "zv/sound_manager.h"

namespace QL51 {

void zvExitFatally() {
  if (TSoundManager* sound = TSoundManager::GetInstance()) sound->StopStreaming();
  std::exit(-1);
}

}  // namespace QL51
