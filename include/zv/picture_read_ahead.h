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
// decodes while less than kMostHeldBytes of decoded pixels wait to be taken,
// and goes on as they are; a picture asked for while that much waits drops
// the pictures nobody took, those asked for longest ago first. A memory
// warning drops them all.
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
  // Drops every picture read ahead and not taken yet.
  static void DropAll();
  // Decoded bytes waiting to be taken.
  static size_t HeldBytes();
  // Waits until the helper has decoded (or failed) every picture asked for,
  // or as many as the budget lets wait.
  static void WaitForHelper();
};

}  // namespace QL51
