/*
 * Writes each message as one line to standard error and flushes it; warnings and errors only add a
 * prefix.
 */
#include "log.h"

#include <cstdio>

namespace hostkit {

void LogLine(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
}

void LogWarning(const std::string& text) { LogLine("Warning: hostkit: " + text); }

void LogError(const std::string& text) { LogLine("ERROR: hostkit: " + text); }

}  // namespace hostkit
