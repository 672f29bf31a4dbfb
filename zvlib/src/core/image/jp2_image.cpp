// JPEG 2000 loading through OpenJPEG, reading through a library stream over
// an engine file handle. OpenJPEG keeps no global state, so nothing has to be
// set up at start-up or torn down at shut-down.
#include <openjpeg.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "core/image/image_limits.h"
#include "zv/debug.h"
#include "zv/diagnostic.h"
#include "zv/file.h"
#include "zv/image_codecs.h"
#include "zv/str.h"

namespace QL51 {

namespace {

const unsigned char kJp2Signature[12] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
const unsigned char kCodestreamStart[4] = {0xFF, 0x4F, 0xFF, 0x51};

// The stream operations over a TFile.
OPJ_SIZE_T jp2_read(void* buffer, OPJ_SIZE_T count, void* user) {
  const unsigned long got = zv_read(static_cast<TFile*>(user), buffer, count);
  // The library takes -1 for the end of the stream.
  return got == 0 ? static_cast<OPJ_SIZE_T>(-1) : got;
}

OPJ_SIZE_T jp2_write(void* buffer, OPJ_SIZE_T count, void* user) {
  const unsigned long put = zv_write(static_cast<TFile*>(user), buffer, count);
  return put == 0 ? static_cast<OPJ_SIZE_T>(-1) : put;
}

// `origin` is SEEK_SET, SEEK_CUR or SEEK_END; returns the new position.
long jp2_seek(TFile* file, long offset, int origin) {
  _eFileSeek from = eFileSeekCurrent;
  if (origin == SEEK_SET) from = eFileSeekStart;
  if (origin == SEEK_END) from = eFileSeekEnd;
  zv_seek(file, offset, from);
  return zv_tell(file);
}

void jp2_close(void* user) { zv_close(static_cast<TFile*>(user)); }

OPJ_OFF_T jp2_skip(OPJ_OFF_T count, void* user) {
  TFile* file = static_cast<TFile*>(user);
  const long before = zv_tell(file);
  const long after = jp2_seek(file, static_cast<long>(count), SEEK_CUR);
  return before < 0 || after < 0 ? -1 : after - before;
}

OPJ_BOOL jp2_seek_to(OPJ_OFF_T position, void* user) {
  return jp2_seek(static_cast<TFile*>(user), static_cast<long>(position), SEEK_SET) == position;
}

// The library's messages end with a line end of their own.
str LibraryMessage(const char* message) {
  std::string text = message ? message : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return str::getFormatted("JPEG 2000: %s", text.c_str());
}

void Jp2Error(const char* message, void*) { zvWriteDbg(LibraryMessage(message)); }
void Jp2Warning(const char* message, void*) { zvWriteWarning(LibraryMessage(message)); }

// One component as the loader reads it: where its samples are and how to
// scale them to a byte.
struct TSampleSource {
  const opj_image_comp_t* comp;
  int64_t offset;  // added to signed samples
  int64_t max;
};

bool Usable(const opj_image_comp_t& comp) {
  return comp.data && comp.w > 0 && comp.h > 0 && comp.dx > 0 && comp.dy > 0 && comp.prec >= 1 && comp.prec <= 31;
}

TSampleSource SourceFor(const opj_image_comp_t& comp) {
  TSampleSource source = {&comp, comp.sgnd ? int64_t(1) << (comp.prec - 1) : 0, (int64_t(1) << comp.prec) - 1};
  return source;
}

// Full scale of any precision maps to 255, above 8 bits and below alike.
unsigned char Scale(const TSampleSource& source, int64_t sample) {
  int64_t v = sample + source.offset;
  if (v < 0) v = 0;
  if (v > source.max) v = source.max;
  return static_cast<unsigned char>((v * 255 + source.max / 2) / source.max);
}

// Fills byte `channel` of every pixel from the component, sampling
// subsampled components at the nearest position.
void FillChannel(const opj_image_t& image, const opj_image_comp_t& comp, unsigned char* pixels, int width,
                 int height, int channel) {
  const TSampleSource source = SourceFor(comp);
  for (int y = 0; y < height; ++y) {
    int64_t cy = (static_cast<int64_t>(image.y0) + y) / comp.dy - comp.y0;
    if (cy < 0) cy = 0;
    if (cy >= comp.h) cy = comp.h - 1;
    const OPJ_INT32* row = comp.data + cy * comp.w;
    unsigned char* out = pixels + static_cast<size_t>(y) * width * 4 + channel;
    for (int x = 0; x < width; ++x, out += 4) {
      int64_t cx = (static_cast<int64_t>(image.x0) + x) / comp.dx - comp.x0;
      if (cx < 0) cx = 0;
      if (cx >= comp.w) cx = comp.w - 1;
      *out = Scale(source, row[cx]);
    }
  }
}

void FillConstant(unsigned char* pixels, size_t count, int channel, unsigned char value) {
  for (size_t i = 0; i < count; ++i) pixels[i * 4 + channel] = value;
}

// Turns the decoded components into BGRA; returns the alpha flag.
int MapComponents(const opj_image_t& image, unsigned char* pixels, int width, int height) {
  const OPJ_UINT32 count = image.numcomps;
  int alpha = -1;
  for (OPJ_UINT32 i = 0; i < count && alpha < 0; ++i) {
    if (image.comps[i].alpha) alpha = static_cast<int>(i);
  }
  int colour[3] = {-1, -1, -1};
  int colours = 0;
  for (OPJ_UINT32 i = 0; i < count && colours < 3; ++i) {
    if (!image.comps[i].alpha) colour[colours++] = static_cast<int>(i);
  }
  bool grey = image.color_space == OPJ_CLRSPC_GRAY;
  if (image.color_space == OPJ_CLRSPC_UNKNOWN || image.color_space == OPJ_CLRSPC_UNSPECIFIED) grey = colours < 3;
  // Without a component marked as alpha, the one after the colour ones is.
  const int alphaByOrder = grey ? 1 : 3;
  if (alpha < 0 && alphaByOrder < static_cast<int>(count)) {
    alpha = alphaByOrder;
  }

  const size_t pixelCount = static_cast<size_t>(width) * height;
  if (grey) {
    if (colour[0] >= 0 && Usable(image.comps[colour[0]])) {
      FillChannel(image, image.comps[colour[0]], pixels, width, height, 0);
      for (size_t i = 0; i < pixelCount; ++i) pixels[i * 4 + 1] = pixels[i * 4 + 2] = pixels[i * 4];
    }
  } else {
    // Red, green and blue go to bytes 2, 1 and 0; a missing one stays 0.
    for (int c = 0; c < 3; ++c) {
      if (colour[c] >= 0 && Usable(image.comps[colour[c]])) {
        FillChannel(image, image.comps[colour[c]], pixels, width, height, 2 - c);
      }
    }
  }
  if (alpha >= 0 && Usable(image.comps[alpha])) {
    FillChannel(image, image.comps[alpha], pixels, width, height, 3);
    return 1;
  }
  FillConstant(pixels, pixelCount, 3, 255);
  return alpha >= 0 ? 1 : 0;
}

// Everything a load holds, released in one place whatever the outcome.
struct TJp2Load {
  opj_stream_t* stream = nullptr;
  opj_codec_t* codec = nullptr;
  opj_image_t* image = nullptr;
  unsigned char* pixels = nullptr;

  ~TJp2Load() {
    if (image) opj_image_destroy(image);
    if (codec) opj_destroy_codec(codec);
    // Closes the file through jp2_close.
    if (stream) opj_stream_destroy(stream);
    delete[] pixels;
  }
};

bool Fail(const char* name, const char* reason) {
  zvWriteError(str::getFormatted("cannot load JPEG 2000 image \"%s\": %s", name, reason));
  return false;
}

}  // namespace

bool EzJp2LoadImage(const char* name, unsigned char** pixels, int* width, int* height, int* hasAlpha) {
  *pixels = nullptr;
  TFile* file = zv_open(name, eFileModeRead);
  if (!file) return false;

  unsigned char head[12] = {};
  const unsigned long headBytes = zv_read(file, head, sizeof head);
  zv_seek(file, 0, eFileSeekStart);
  OPJ_CODEC_FORMAT format = OPJ_CODEC_UNKNOWN;
  if (headBytes >= sizeof kJp2Signature && std::memcmp(head, kJp2Signature, sizeof kJp2Signature) == 0) {
    format = OPJ_CODEC_JP2;
  } else if (headBytes >= sizeof kCodestreamStart && std::memcmp(head, kCodestreamStart, sizeof kCodestreamStart) == 0) {
    format = OPJ_CODEC_J2K;
  }
  if (format == OPJ_CODEC_UNKNOWN) {
    zv_close(file);
    return Fail(name, "not a JPEG 2000 file");
  }

  TJp2Load load;
  load.stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
  if (!load.stream) {
    zv_close(file);
    return Fail(name, "the JPEG 2000 library could not start");
  }
  opj_stream_set_user_data(load.stream, file, jp2_close);
  opj_stream_set_user_data_length(load.stream, file->Size());
  opj_stream_set_read_function(load.stream, jp2_read);
  opj_stream_set_write_function(load.stream, jp2_write);
  opj_stream_set_skip_function(load.stream, jp2_skip);
  opj_stream_set_seek_function(load.stream, jp2_seek_to);

  load.codec = opj_create_decompress(format);
  if (!load.codec) return Fail(name, "the JPEG 2000 library could not start");
  opj_set_error_handler(load.codec, Jp2Error, nullptr);
  opj_set_warning_handler(load.codec, Jp2Warning, nullptr);
  opj_dparameters_t parameters;
  opj_set_default_decoder_parameters(&parameters);
  if (!opj_setup_decoder(load.codec, &parameters)) return Fail(name, "the decoder could not be set up");
  // A partial stream is an error, not an image with holes.
  opj_decoder_set_strict_mode(load.codec, OPJ_TRUE);

  if (!opj_read_header(load.stream, load.codec, &load.image) || !load.image) {
    return Fail(name, "unreadable header");
  }
  const opj_image_t& image = *load.image;
  const long long w = static_cast<long long>(image.x1) - image.x0;
  const long long h = static_cast<long long>(image.y1) - image.y0;
  const size_t bytes = ImageBufferBytes(w, h);
  if (bytes == 0) {
    char reason[160];
    DescribeBadImageSize(w, h, reason, sizeof reason);
    return Fail(name, reason);
  }
  // The decoder holds 4 bytes per sample of every component: at most four
  // times the largest pixel buffer.
  unsigned long long samples = 0;
  for (OPJ_UINT32 i = 0; i < image.numcomps; ++i) {
    const opj_image_comp_t& comp = image.comps[i];
    if (comp.dx == 0 || comp.dy == 0) return Fail(name, "a component has no sampling step");
    samples += static_cast<unsigned long long>((w + comp.dx - 1) / comp.dx) * ((h + comp.dy - 1) / comp.dy);
  }
  if (samples > kMaxImageBytes) return Fail(name, "too many component samples");

  if (!opj_decode(load.codec, load.stream, load.image) || !opj_end_decompress(load.codec, load.stream)) {
    return Fail(name, "the image data cannot be decoded");
  }

  load.pixels = new (std::nothrow) unsigned char[bytes]();
  if (!load.pixels) return Fail(name, "out of memory");
  const int alpha = MapComponents(*load.image, load.pixels, static_cast<int>(w), static_cast<int>(h));

  *pixels = load.pixels;
  load.pixels = nullptr;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  if (hasAlpha) *hasAlpha = alpha;
  return true;
}

void EzJp2FreeImage(unsigned char* pixels) { delete[] pixels; }

}  // namespace QL51
