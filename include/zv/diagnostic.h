// The system's own diagnostic lines ("ERROR: ...", "Warning: ...") go through
// these helpers, which add the prefix and write through zvWriteDbg. Tests
// capture every debug line through the sink hook instead of the error stream.
#pragma once

#include <functional>

namespace QL51 {

class str;

// "ERROR: " followed by the text, as one debug line.
void zvWriteError(const char* text);
void zvWriteError(const str& text);

// "Warning: " followed by the text, as one debug line.
void zvWriteWarning(const char* text);
void zvWriteWarning(const str& text);

// While a sink is set, every line zvWriteDbg writes goes to it instead of the
// standard error stream; an empty sink restores the stream. The sink is called
// under a lock, from whichever thread wrote the line. Returns the previous sink.
using DbgSink = std::function<void(const char* line)>;
DbgSink zvSetDbgSink(DbgSink sink);

}  // namespace QL51
