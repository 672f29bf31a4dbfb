// Loaded into a program (LD_PRELOAD) by screen_opening_bench: after every
// buffer swap it prints "frame <n> <ms>" on the standard output, the CPU
// time the presenting thread spent since the swap before (for the first
// swap, since the thread started). The game's own lines and these come out
// of one stream in the order they were written, so a line the game prints
// while it makes a screen is followed by that screen's first frame.
#include <dlfcn.h>
#include <time.h>

#include <cstdio>

namespace {

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

using SwapFunction = void (*)(void*);

// A benchmark that plays the game live (game_process.h, PlayLive) reads the
// output through a pipe as it comes: a line at a time, not a block.
__attribute__((constructor)) void LineBuffered() { std::setvbuf(stdout, nullptr, _IOLBF, 0); }

}  // namespace

extern "C" __attribute__((visibility("default"))) void SDL_GL_SwapWindow(void* window) {
  static const SwapFunction swap = reinterpret_cast<SwapFunction>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  static double last = 0;
  static unsigned frame = 0;
  if (swap) swap(window);
  // The swap is part of the frame: Mesa rasterises what it was given there.
  const double now = ThreadCpuMs();
  std::printf("frame %u %.3f\n", frame++, now - last);
  last = now;
}
