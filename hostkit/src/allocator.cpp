#include "hostkit/allocator.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "hostkit/settings.h"

namespace hostkit {

namespace {

bool gKeeps = false;

// Free heap kept faulted in ahead, in bytes (0: none), how many frames pass
// between two looks at the heap, and, after the heap gave memory back, the
// break it must grow past before the runway is laid again.
size_t gRunway = 0;
constexpr unsigned kFramesBetweenLooks = 8;
unsigned gFramesToLook = 0;
char* gGaveBackAt = nullptr;

// The block being faulted in: taken by the presenting thread, faulted in by
// the helper thread, freed by the presenting thread once the helper is
// done, so that nothing uses it half faulted in. Never destroyed: the
// helper may still run while the process ends and its statics go.
struct Warmer {
  std::mutex mutex;
  std::condition_variable wake;
  char* block = nullptr;
  size_t bytes = 0;
  bool pending = false;
  std::atomic<bool> done{false};
  std::atomic<size_t> warmed{0};
  bool started = false;
};

Warmer& TheWarmer() {
  static Warmer* warmer = new Warmer;
  return *warmer;
}

size_t PageSize() {
  const long page = sysconf(_SC_PAGESIZE);
  return page > 0 ? size_t(page) : 4096;
}

// Faults the block in: the kernel maps every page as a write would, then a
// read of each page maps it for the processor too (on a virtual machine the
// host backs a page at its first access, which the kernel's mapping alone
// does not do). Where the kernel cannot, a write to each page does both.
void FaultIn(char* block, size_t bytes) {
  const size_t page = PageSize();
  char* from = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(block) + page - 1) & ~uintptr_t(page - 1));
  char* to = block + bytes;
  if (to <= from) return;
  volatile char* pages = from;
  if (madvise(from, size_t(to - from), MADV_POPULATE_WRITE) == 0) {
    char sum = 0;
    for (size_t at = 0; at < size_t(to - from); at += page) sum = char(sum + pages[at]);
    (void)sum;
  } else {
    for (size_t at = 0; at < size_t(to - from); at += page) pages[at] = 0;
  }
}

void WarmLoop(Warmer* warmer) {
  for (;;) {
    char* block = nullptr;
    size_t bytes = 0;
    {
      std::unique_lock<std::mutex> lock(warmer->mutex);
      warmer->wake.wait(lock, [warmer] { return warmer->pending; });
      warmer->pending = false;
      block = warmer->block;
      bytes = warmer->bytes;
    }
    FaultIn(block, bytes);
    warmer->warmed.fetch_add(bytes, std::memory_order_relaxed);
    warmer->done.store(true, std::memory_order_release);
  }
}

char* Break() {
  void* end = sbrk(0);
  return end == reinterpret_cast<void*>(-1) ? nullptr : static_cast<char*>(end);
}

// Whether every page of the block is in memory.
bool Resident(char* block, size_t bytes) {
  const size_t page = PageSize();
  char* from = reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(block) & ~uintptr_t(page - 1));
  const size_t length = size_t(block + bytes - from);
  std::vector<unsigned char> pages((length + page - 1) / page);
  if (mincore(from, length, pages.data()) != 0) return false;
  return std::all_of(pages.begin(), pages.end(), [](unsigned char in) { return (in & 1) != 0; });
}

// Lays the runway when less than it lies free at the heap's top: a block of
// its size, taken where the heap has room for it (its top, which grows for
// what it lacks, or a free piece that holds it), faulted in by the helper
// thread and freed once that is done, for the program's next large blocks.
// A block whose pages are all in memory already (the runway laid before
// and left unused in the middle of the heap) is freed at once.
void LayRunway() {
  Warmer& warmer = TheWarmer();
  if (gRunway == 0 || warmer.block) return;
  if (gGaveBackAt) {
    char* end = Break();
    if (!end || end <= gGaveBackAt) return;
    gGaveBackAt = nullptr;
  }
  if (mallinfo2().keepcost >= gRunway) return;
  char* block = static_cast<char*>(std::malloc(gRunway));
  if (!block) return;
  if (Resident(block, gRunway)) {
    std::free(block);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(warmer.mutex);
    warmer.block = block;
    warmer.bytes = gRunway;
    warmer.pending = true;
    warmer.done.store(false, std::memory_order_relaxed);
    if (!warmer.started) {
      warmer.started = true;
      std::thread(WarmLoop, &warmer).detach();
    }
  }
  warmer.wake.notify_one();
}

// Frees the block the helper has faulted in.
void HandOverRunway() {
  Warmer& warmer = TheWarmer();
  if (!warmer.block || !warmer.done.load(std::memory_order_acquire)) return;
  std::free(warmer.block);
  warmer.block = nullptr;
}

}  // namespace

bool Allocator::KeepFreedMemory() {
  if (gKeeps) return true;
  if (!Settings::Current().keepFreedMemory) return false;
  // Setting the trim threshold also fixes the size from which blocks are
  // mapped on their own, which is set here too: scene blocks, decoded
  // pictures and texture storage all come from the heap that is now kept.
  gKeeps = mallopt(M_TRIM_THRESHOLD, int(kTrimThreshold)) == 1;
  if (gKeeps) mallopt(M_MMAP_THRESHOLD, int(kMapThreshold));
  if (gKeeps) {
    gRunway = std::min(size_t(Settings::Current().warmHeapMiB) << 20, kLargestRunway);
    LayRunway();
  }
  return gKeeps;
}

bool Allocator::KeepsFreedMemory() { return gKeeps; }

void Allocator::GiveBackFreedMemory() {
  HandOverRunway();
  malloc_trim(0);
  // The runway went too: it is laid again once the program's own use has
  // grown the heap past where it stands now.
  gGaveBackAt = Break();
}

void Allocator::FramePresented() {
  if (gRunway == 0) return;
  HandOverRunway();
  if (++gFramesToLook < kFramesBetweenLooks) return;
  gFramesToLook = 0;
  LayRunway();
}

size_t Allocator::WarmedBytes() { return TheWarmer().warmed.load(std::memory_order_acquire); }

}  // namespace hostkit
