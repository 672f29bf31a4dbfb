// Whether an Ogg file ends where its stream ends: a file cut short still
// opens (the decoder plays up to its last whole page, which may be none),
// so a sound that lost its end is found by its last page, which must be
// whole and close the stream.
#pragma once

#include <cstddef>

namespace QL51 {

class TFile;

// The most of a file's end that is read to find its last page: two pages
// of the largest size.
constexpr size_t kOggTailBytes = 2 * 65307;

// Whether the bytes, the last ones of an Ogg file, end with a whole page
// that closes its stream (bytes that hold no whole page at all do not).
bool zvOggBytesEndTheStream(const unsigned char* bytes, size_t size);

// The same for the open file's last kOggTailBytes; the file is left at its
// start.
bool zvOggFileEndsTheStream(TFile* file);

}  // namespace QL51
