// Loaded into the game (LD_PRELOAD) by memory_soak.sh: every
// SOAK_SAMPLE_EVERY presented frames (5000 unless set) it prints
// "rss <frame> <resident KiB> <heap in use KiB> <heap free KiB> <peak KiB>"
// on the standard output. The heap's two figures tell memory the program
// holds from freed memory the allocator keeps for reuse (resident until a
// memory warning gives it back). The peak is the most resident memory since
// the sample before: where the sample falls between two warnings moves the
// resident figure, not the peak. Resetting the peak also resets the one the
// parent's wait reports (ru_maxrss), which then covers only the last window.
#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

using SwapFunction = void (*)(void*);

long ResidentKb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The peak resident memory since the last reset, then reset to the present.
long PeakKb() {
  long peak = 0;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
      if (std::sscanf(line, "VmHWM: %ld", &peak) == 1) break;
    }
    std::fclose(f);
  }
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
  return peak;
}

unsigned long Every() {
  const char* every = std::getenv("SOAK_SAMPLE_EVERY");
  const unsigned long n = every ? std::strtoul(every, nullptr, 10) : 0;
  return n > 0 ? n : 5000;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void SDL_GL_SwapWindow(void* window) {
  static const SwapFunction swap = reinterpret_cast<SwapFunction>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  static const unsigned long every = Every();
  static unsigned long frame = 0;
  if (swap) swap(window);
  if (++frame % every != 0) return;
  const struct mallinfo2 heap = mallinfo2();
  std::printf("rss %lu %ld %zu %zu %ld\n", frame, ResidentKb(), (heap.uordblks + heap.hblkhd) / 1024,
              heap.fordblks / 1024, PeakKb());
  std::fflush(stdout);
}
