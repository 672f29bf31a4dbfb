// The engine's debug output: one line per message on the standard error
// stream, with no prefix, time stamp or level.
#pragma once

namespace QL51 {

class str;

void zvWriteDbg(const char* text);
void zvWriteDbg(const str& text);

}  // namespace QL51
