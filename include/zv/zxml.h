// The engine's compressed text container ("ZXML"), read by the small XML
// reader and the string table alike. All integers little-endian:
//   0  4  the characters "ZXML"
//   4  4  packed size: bytes of the zlib stream
//   8  4  text size: bytes of the text after inflating
//   12 .. the zlib stream
// A container is trusted no further than its bytes go: the sizes it states
// are checked against the data and a fixed limit before anything is
// allocated, and the stream must end exactly at the stated text size.
#pragma once

#include <string>

#include "zv/str.h"

namespace QL51 {

class TFile;

constexpr unsigned long kZxmlHeaderSize = 12;
// The largest text a container may unpack to.
constexpr unsigned long kZxmlMaxTextSize = 64ul << 20;
// The largest file the readers load whole: a container of the largest text
// that deflate cannot shrink.
constexpr unsigned long kZxmlMaxFileSize = kZxmlHeaderSize + kZxmlMaxTextSize + (kZxmlMaxTextSize >> 9) + 64;

// True when the data starts with the four characters "ZXML".
bool IsZxml(const void* data, unsigned long size);

// Inflates a whole container into `text`. On any damage writes one "ERROR:"
// line naming `source` and returns false with `text` empty.
bool UnpackZxml(const void* data, unsigned long size, std::string* text, const str& source);

// Builds a container of `size` bytes of text; false when the text is above
// kZxmlMaxTextSize or zlib fails.
bool PackZxml(const void* text, unsigned long size, std::string* container);

// Reads an open file whole from its start; false (with a diagnostic naming
// `source`) when it is larger than `limit` or cannot be read whole.
bool ReadWholeFile(TFile* file, unsigned long limit, std::string* bytes, const str& source);

// zlib's one-call inflate.
int uncompress(unsigned char* dest, unsigned long* destLen, const unsigned char* source, unsigned long sourceLen);

}  // namespace QL51
