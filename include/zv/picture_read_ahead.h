// Pictures a screen is about to show, decoded ahead on a helper thread while
// the screen before still stands, so that the frame that shows them makes
// and fills their storage but no longer decodes their files. A large page
// decoded inside the frame that first shows it cost that frame more than all
// the rest of its work.
//
// A picture is named as TTexture::Get takes it. When the texture loader then
// loads that file it takes the decoded pixels instead of reading the file,
// waiting for the helper if it is still on that picture; a picture whose
// decoding has not begun is left to the loader. What is read ahead is what
// the loader's own decoding gives, its failures included: a file that
// cannot be decoded gives its one diagnostic line, written by the helper,
// and fails to load as it would have.
//
// Only plain PNG files are read ahead (no mask, not a packed texture), and
// only pictures not loaded already, in the order asked for. The helper
// reads a picture's header first and leaves to the loader what the loader
// refuses from it (a picture larger than the device takes) and a picture
// whose decoded pixels alone would pass kMostHeldBytes (the loader reads
// those itself, a band of rows at a time where the file allows). The bytes decoded and waiting to be
// taken, with those of the picture being decoded, never pass kMostHeldBytes:
// the helper waits for room, and a picture asked for while that much waits
// drops the pictures nobody took, those asked for longest ago first. A
// picture its screen no longer shows is dropped by name (Drop), and a
// memory warning drops them all.
//
// The loader's wait for a picture the helper is on gives up when the wait
// interrupt (SetWaitInterrupt) says the program is ending: the picture is
// then not loaded, with a line saying why, so that the frame ends. Whoever
// learns of the end wakes the wait (WakeWaiters) to ask again at once.
#pragma once

#include <cstddef>
#include <string>

#include "zv/str.h"

namespace QL51 {

class TPictureReadAhead {
 public:
  static constexpr size_t kMostHeldBytes = size_t(32) << 20;

  enum class ETaken { kNone, kPixels, kFailed };

  // Starts reading the picture ahead; true when it is (or already was)
  // being read ahead.
  static bool Start(const str& name);
  // For the texture loader, with the file it resolved the picture's name
  // to: kPixels with the decoded picture (4 bytes a pixel, blue, green, red,
  // alpha, as EzPngLoadImage gives it, released with EzPngFreeImage) and
  // whether the file carries alpha; kFailed when the file could not be
  // decoded; kNone when nothing was read ahead for it.
  static ETaken Take(const std::string& file, unsigned char** pixels, int* width, int* height, int* hasAlpha);
  // Drops the picture if it is read ahead and not taken yet: the screen
  // that asked for it will not show it.
  static void Drop(const str& name);
  // Drops every picture read ahead and not taken yet.
  static void DropAll();
  // Asked while the loader waits for the helper: true when the program is
  // ending and the wait should give up. Null (the default) never gives up.
  static void SetWaitInterrupt(bool (*giveUp)());
  // Wakes a loader waiting for the helper to ask the wait interrupt again.
  // Any thread (not a signal handler).
  static void WakeWaiters();
  // Decoded bytes waiting to be taken, with those of the picture being
  // decoded.
  static size_t HeldBytes();
  // Waits until the helper has decoded (or failed) every picture asked for,
  // or as many as the budget lets wait.
  static void WaitForHelper();
};

}  // namespace QL51
