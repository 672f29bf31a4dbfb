// GL texture storages that pictures let go of, kept for the next storage of
// the same size instead of being deleted. Making a storage costs more than
// filling it: the GL driver allocates and clears it, and on a memory page
// the process has not touched before (a screen that opens after a long
// level finds the heap's free memory in pieces) every page of it faults.
// A kept storage is filled as it is; only what the picture does not cover
// is cleared. The storages kept are bounded (kBudgetBytes), the least
// recently kept go first, and a memory warning gives all of them back.
// They belong to the GL context of their pictures: a new context (the GL
// state cache reset) starts without any.
#pragma once

#include <cstddef>

namespace QL51 {

class TSpareStorages {
 public:
  static constexpr size_t kBudgetBytes = size_t(8) << 20;

  // Keeps the GL texture `name` (a plain 32-bit storage of `width` x
  // `height` texels, no mipmaps) for a later storage of that size; the
  // oldest kept go when the budget would be passed. False, and the texture
  // left to the caller, when it is larger than the budget. A GL context is
  // current.
  static bool Keep(unsigned name, unsigned width, unsigned height);
  // A kept texture of that size, no longer kept (its texels are whatever
  // its last picture left); 0 when there is none.
  static unsigned Take(unsigned width, unsigned height);
  // Deletes the smallest kept texture of `least` to `most` bytes, so that
  // its memory is free for a new storage; false when none is.
  static bool DeleteOneOfAtLeast(size_t least, size_t most);
  // Deletes every kept texture (a memory warning); makes the view's GL
  // context current meanwhile.
  static void DeleteAll();
  // Forgets every kept texture without deleting it: its GL context is gone
  // (the state cache is reset for another context).
  static void Forget();
  static size_t KeptBytes();
};

}  // namespace QL51
