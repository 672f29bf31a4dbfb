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
  // mapped on their own at its default (128 KB), which a scene block stays
  // below: they all come from the heap that is now kept.
  gKeeps = mallopt(M_TRIM_THRESHOLD, int(kTrimThreshold)) == 1;
  return gKeeps;
}

bool Allocator::KeepsFreedMemory() { return gKeeps; }

}  // namespace hostkit
