// The C library's allocator, set at start-up for Mesa's software renderer.
// That renderer takes a fresh scene block of about 66 KB for every texture
// change and frees them all when the frame ends; with the allocator's usual
// settings the freed top of the heap goes back to the system after each
// frame and the next frame faults it in again, page by page. Kept for reuse
// instead, a frame of interleaved textures runs several times faster (the
// figures are in bench/README.md). HOSTKIT_KEEP_FREED_MEMORY=0 leaves the
// allocator as it is.
#pragma once

#include <cstddef>

namespace hostkit {

class Allocator {
 public:
  // Freed memory at the top of the heap up to this size stays with the
  // program, enough for the scene blocks of a frame of 2,000 sprites over 8
  // textures.
  static constexpr size_t kTrimThreshold = size_t(256) << 20;
  // Growing the heap takes this much more than asked, so that a frame's
  // scene blocks need a few system calls rather than hundreds.
  static constexpr size_t kTopPad = size_t(64) << 20;

  // Once per process, before the GL context exists, when the setting asks
  // for it (Screen::StartVideo calls it). False when the setting is off or
  // the allocator refused (a sanitizer's allocator has no such settings).
  static bool KeepFreedMemory();
  // Whether KeepFreedMemory took effect in this process.
  static bool KeepsFreedMemory();
};

}  // namespace hostkit
