#include "hostkit/allocator.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>

#include "hostkit/settings.h"

namespace hostkit {

namespace {

bool gKeeps = false;

// The blocks to warm, in order; the helper thread counts those it has
// touched, the presenting thread those it has freed. Plain statics: the
// helper may still run while the process ends and its statics go.
constexpr size_t kMostWarmBlocks = 64;
void* gWarmBlocks[kMostWarmBlocks];
size_t gWarmCount = 0;
std::atomic<size_t> gTouched{0};
size_t gFreed = 0;

void StartWarming(size_t mebibytes) {
  const size_t blocks = std::min(kMostWarmBlocks, ((mebibytes << 20) + Allocator::kWarmBlock - 1) / Allocator::kWarmBlock);
  for (size_t i = 0; i < blocks; ++i) {
    if (void* block = std::malloc(Allocator::kWarmBlock)) gWarmBlocks[gWarmCount++] = block;
  }
  if (gWarmCount == 0) return;
  const long page = sysconf(_SC_PAGESIZE);
  const size_t step = page > 0 ? size_t(page) : 4096;
  const size_t count = gWarmCount;
  std::thread([step, count] {
    for (size_t i = 0; i < count; ++i) {
      volatile char* bytes = static_cast<volatile char*>(gWarmBlocks[i]);
      for (size_t at = 0; at < Allocator::kWarmBlock; at += step) bytes[at] = 0;
      gTouched.fetch_add(1, std::memory_order_release);
    }
  }).detach();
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
  if (gKeeps && Settings::Current().warmHeapMiB > 0) StartWarming(Settings::Current().warmHeapMiB);
  return gKeeps;
}

bool Allocator::KeepsFreedMemory() { return gKeeps; }

void Allocator::GiveBackFreedMemory() { malloc_trim(0); }

size_t Allocator::HandOverWarmedHeap() {
  const size_t touched = gTouched.load(std::memory_order_acquire);
  size_t bytes = 0;
  for (; gFreed < touched; ++gFreed) {
    std::free(gWarmBlocks[gFreed]);
    bytes += kWarmBlock;
  }
  return bytes;
}

}  // namespace hostkit
