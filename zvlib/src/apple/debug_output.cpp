/*
 * Sends debug lines to an installed sink, or to stderr when there is none. The error and warning
 * forms add a prefix and end in the same zvWriteDbg, where one mutex guards both the sink and the
 * output.
 */
#include "zv/debug.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "zv/diagnostic.h"
#include "zv/str.h"

namespace QL51 {

namespace {

std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}

// A function-local static is built on first use, so output works even during other files' static
// initialisation.
DbgSink& Sink() {
  static DbgSink sink;
  return sink;
}

void WritePrefixed(const char* prefix, const char* text) {
  std::string line(prefix);
  line += text ? text : "";
  zvWriteDbg(line.c_str());
}

}  // namespace

void zvWriteDbg(const char* text) {
  const char* line = text ? text : "";
  std::lock_guard<std::mutex> lock(SinkMutex());
  if (Sink()) {
    // The sink runs with the mutex held, so it must not write debug output or replace the sink
    // itself.
    Sink()(line);
    return;
  }
  std::fputs(line, stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

void zvWriteDbg(const str& text) { zvWriteDbg(text.get_utf8()); }

void zvWriteError(const char* text) { WritePrefixed("ERROR: ", text); }
void zvWriteError(const str& text) { WritePrefixed("ERROR: ", text.get_utf8()); }
void zvWriteWarning(const char* text) { WritePrefixed("Warning: ", text); }
void zvWriteWarning(const str& text) { WritePrefixed("Warning: ", text.get_utf8()); }

DbgSink zvSetDbgSink(DbgSink sink) {
  std::lock_guard<std::mutex> lock(SinkMutex());
  // The old sink is handed back so that the caller can restore it later.
  DbgSink previous = std::move(Sink());
  Sink() = std::move(sink);
  return previous;
}

}  // namespace QL51
