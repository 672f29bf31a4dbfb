#include "hostkit/allocator.h"

#include <malloc.h>

#include "hostkit/settings.h"

namespace hostkit {

namespace {

bool gKeeps = false;

}  // namespace

bool Allocator::KeepFreedMemory() {
  if (gKeeps) return true;
  if (!Settings::Current().keepFreedMemory) return false;
  // Setting the trim threshold also fixes the size from which blocks are
  // mapped on their own, which is set here too: scene blocks, decoded
  // pictures and texture storage all come from the heap that is now kept.
  gKeeps = mallopt(M_TRIM_THRESHOLD, int(kTrimThreshold)) == 1;
  if (gKeeps) mallopt(M_MMAP_THRESHOLD, int(kMapThreshold));
  return gKeeps;
}

bool Allocator::KeepsFreedMemory() { return gKeeps; }

void Allocator::GiveBackFreedMemory() { malloc_trim(0); }

}  // namespace hostkit
