#include "apple/openal/quiet_audio_libraries.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace QL51 {

namespace {

// ALSA's error handler (alsa/error.h), looked up at run time: the engine
// does not link the system sound library itself.
typedef void (*TAlsaErrorHandler)(const char* file, int line, const char* function, int error, const char* format,
                                  ...);
typedef int (*TAlsaSetErrorHandler)(TAlsaErrorHandler handler);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// OpenAL Soft loads ALSA for its backend unless the drivers it may use are
// named without it.
bool MayUseAlsa() {
  const char* drivers = std::getenv("ALSOFT_DRIVERS");
  return !drivers || std::strstr(drivers, "alsa") != nullptr;
}

}  // namespace

void zvQuietAudioLibraries() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (std::getenv("ALSOFT_LOGLEVEL")) return;
    // Read once, when the library first opens a device.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    if (!MayUseAlsa()) return;
    // Kept loaded: the audio library's backend opens this same instance, and
    // the handler stays set in it.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    if (void* set = dlsym(alsa, "snd_lib_error_set_handler")) {
      reinterpret_cast<TAlsaSetErrorHandler>(set)(&IgnoreAlsaError);
    }
  });
}

}  // namespace QL51
