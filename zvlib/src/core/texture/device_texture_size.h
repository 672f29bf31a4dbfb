// The device's largest texture side, answered by the device adapter.
#pragma once

namespace QL51 {

unsigned zvDeviceMaxTextureSize();

}  // namespace QL51
