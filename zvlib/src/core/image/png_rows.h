// A PNG image read a band of rows at a time, for a caller that puts each
// band where it belongs (a texture's storage) and so never holds the whole
// decoded picture. The rows are the words the whole-image loader
// (EzPngLoadImage) gives: 4 bytes a pixel, blue, green, red, alpha.
#pragma once

#include <memory>

namespace QL51 {

class TPngRowReader {
 public:
  TPngRowReader();
  ~TPngRowReader();
  TPngRowReader(const TPngRowReader&) = delete;
  TPngRowReader& operator=(const TPngRowReader&) = delete;

  // Opens the image and reads its header. False when the file is missing
  // (quietly, as the whole-image loader) or cannot be read (with the same
  // diagnostic line).
  bool Open(const char* name);
  // Whether the rows come one after another; an interlaced image does not,
  // and is read whole.
  bool InRows() const;
  int Width() const;
  int Height() const;
  // Whether the image has an alpha channel or a transparency chunk.
  bool HasAlpha() const;
  // The next `count` rows, width x 4 bytes each, into `out`. False, with the
  // diagnostic line, when the file ends or is damaged before them; the
  // reader reads nothing more after that.
  bool ReadRows(int count, unsigned char* out);

 private:
  struct TState;
  std::unique_ptr<TState> mState;
};

}  // namespace QL51
