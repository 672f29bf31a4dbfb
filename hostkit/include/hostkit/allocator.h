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
  // Freed memory at the top of the heap (and of each thread's arena) up to
  // this size stays with the program. A frame of 2,000 sprites over 8
  // textures frees between 32 and 64 MiB of scene blocks at its end: below
  // 64 MiB the frame still runs at the library's speed (600 ms against
  // 100 ms), so this keeps twice that. Peak memory stays the same (the
  // frame holds it all before it frees it). The heap's growth step (top
  // pad) was tried from 4 to 64 MiB beside it and gained nothing beyond the
  // noise, so it keeps the library's value.
  static constexpr size_t kTrimThreshold = size_t(128) << 20;
  // Blocks from this size on are mapped on their own (the library's
  // largest setting). Below it a picture's texture storage (16 MiB for
  // 2048 x 2048) and its decoded image come from the kept heap too, instead
  // of pages mapped, faulted in and cleared for every picture a screen
  // opens with: opening a screen costs a third to a quarter of its CPU.
  static constexpr size_t kMapThreshold = size_t(32) << 20;

  // Once per process, before the GL context exists, when the setting asks
  // for it (Screen::StartVideo calls it). False when the setting is off or
  // the allocator refused (a sanitizer's allocator has no such settings).
  static bool KeepFreedMemory();
  // Whether KeepFreedMemory took effect in this process.
  static bool KeepsFreedMemory();
  // Gives every freed page the allocator holds back to the system, from
  // the middle of the heap too, as the phone's allocator does under memory
  // pressure. Kept freed memory, and the holes that pictures given back and
  // reloaded in another order leave in the heap, would otherwise make each
  // memory warning leave the program larger although it holds less.
  static void GiveBackFreedMemory();

  // Memory a process takes for the first time costs it a page fault per
  // page on first touch, and the software renderer clears every new
  // texture storage: on a virtual machine a fresh 16 MiB storage costs
  // about 100 ms against 1 ms for memory touched before, which made the
  // first frame of a screen many times its later frames, at start-up and
  // after a long level alike. So KeepFreedMemory keeps a runway of
  // HOSTKIT_WARM_HEAP mebibytes free at the heap's top and faulted in
  // ahead: a block of that size is taken from the heap (which grows for
  // what its top lacks), a helper thread faults it in, and the presenting
  // thread frees it once that is done, for the program's next large
  // blocks; every few presented frames the runway is laid again when less
  // than it lies free at the top. A memory warning's give-back takes it along, and it is
  // laid again only once the program's own use grows the heap.
  static constexpr size_t kLargestRunway = kMapThreshold - (size_t(1) << 20);
  // At each presented frame (Screen::Present).
  static void FramePresented();
  // The bytes the helper thread has faulted in so far.
  static size_t WarmedBytes();
};

}  // namespace hostkit
