// Loading and saving PNG, JPEG and JPEG 2000 images through the virtual file
// system, so that images inside packed archives and memory blocks load like
// loose files. Names are virtual names ("textures/logo.png", "user:shot.jpg").
//
// Every pixel buffer, loaded or saved, holds 4 bytes per pixel in the memory
// order blue, green, red, alpha: read as a little-endian 32-bit word a pixel
// is the engine's colour 0xAARRGGBB (TColor32). A loaded buffer holds its
// rows from top to bottom without gaps (row stride = width * 4) and belongs
// to the caller, who releases it with the free function of the loader that
// made it. A saved buffer is read with a caller-given row stride in bytes.
//
// A load returns true and sets *pixels, *width and *height, or returns false
// with *pixels null and a diagnostic line for a file that exists but cannot
// be decoded (a missing file fails quietly, so callers may probe for names).
// Images with a side above kMaxImageSide or a buffer above kMaxImageBytes
// are refused before anything is allocated for them.
#pragma once

#include <cstddef>

namespace QL51 {

const int kMaxImageSide = 16384;
const size_t kMaxImageBytes = size_t(256) << 20;

// Each output pixel has alpha 255; a grey-scale image gives equal blue, green
// and red. Image data that ends before the image does (a file cut short, or
// a scan cut off by a marker) is refused, never filled in; a file that only
// lacks its end marker loads after a warning.
bool EzJpegLoadImage(const char* name, unsigned char** pixels, int* width, int* height);
// Encodes at quality * 100 (0 to 1, truncated to an integer) with baseline
// tables; the fourth byte of each pixel is ignored. False, with a
// diagnostic, when the arguments are unusable or the file cannot be written.
bool EzJpegSaveImage(const char* name, float quality, int width, int height, int stride,
                     const unsigned char* pixels);
// Array delete; null is ignored.
void EzJpegFreeImage(unsigned char* pixels);

// A buffer already in *pixels is released with free first, so callers start
// with null. *background is always 0. *hasAlpha (may be null) is 1 when the
// file's colour type carries alpha, or for a palette with a transparency
// chunk; an RGB or grey file with a transparency chunk gets its alpha bytes
// from the chunk but the flag 0.
bool EzPngLoadImage(const char* name, unsigned char** pixels, int* width, int* height,
                    unsigned long* background, int* hasAlpha);
// Writes 8-bit RGBA without interlacing; `quality` is ignored. A negative
// stride walks the rows upwards from `pixels`.
bool EzPngSaveImage(const char* name, float quality, int width, int height, int stride,
                    const unsigned char* pixels);
// The C library's free.
void EzPngFreeImage(unsigned char* pixels);

// Reads JP2 files and raw codestreams. Components are mapped by colour space
// and order: grey (and unspecified images of one or two components) take
// component 0 as grey and component 1 as alpha; others take components 0, 1
// and 2 as red, green and blue and component 3 as alpha, unless the file
// marks another component as the alpha one. Samples of any precision are
// scaled to 0..255. *hasAlpha (may be null) is 1 when an alpha component
// exists; without one alpha is 255.
bool EzJp2LoadImage(const char* name, unsigned char** pixels, int* width, int* height, int* hasAlpha);
// Array delete; null is ignored.
void EzJp2FreeImage(unsigned char* pixels);

}  // namespace QL51
