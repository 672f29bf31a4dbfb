#include "zv/flash_host.h"

namespace QL51 {

// The movie is not kept: there is no player to hand it to.
TFlashHost::TFlashHost(const str&) {}

TFlashHost::~TFlashHost() {}

}  // namespace QL51
