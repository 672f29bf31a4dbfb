/*
 * Passes clock reads and sleeps straight on to TPlatformData.
 */
#include "zv/platform.h"
#include "zv/platform_data.h"

namespace QL51 {

unsigned TPlatform::GetTime() { return TPlatformData::GetTime(); }

void TPlatform::Sleep(unsigned ms) { TPlatformData::Sleep(ms); }

}  // namespace QL51
