// hostkit's diagnostic lines on the standard error stream. hostkit sits below
// the engine, so it cannot use the engine's debug writer; the lines follow the
// same form ("Warning: ...", "ERROR: ...").
#pragma once

#include <string>

namespace hostkit {

void LogLine(const std::string& text);
void LogWarning(const std::string& text);
void LogError(const std::string& text);

}  // namespace hostkit
