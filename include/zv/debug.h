// The engine's debug output: one line per message on the standard error
// stream, with no prefix, time stamp or level.
#pragma once

namespace QL51 {

void zvWriteDbg(const char* text);

}  // namespace QL51
