// PNG loading and saving through libpng, with libpng reading and writing
// through engine file handles. libpng reports errors by longjmp, so the
// functions that set the recovery point hold no objects with destructors and
// keep everything a failure must release in a record owned by their caller.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/image/image_limits.h"
#include "core/image/png_rows.h"
#include "zv/diagnostic.h"
#include "zv/file.h"
#include "zv/image_codecs.h"
#include "zv/str.h"

namespace QL51 {

// What a failed load or save needs to clean up, and the error text that
// travelled with the longjmp. (This and the layout below are named outside
// the file's own namespace: the row reader's state holds them.)
struct TPngJob {
  const char* name;
  TFile* file;
  png_structp png;
  png_infop info;
  png_bytep pixels;
  png_bytepp rows;
  png_bytep indices;
  char reason[256];
};

// What an image's header says and the form its rows are read in.
struct TPngLayout {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  // A palette image without gamma or interlacing: each row's indices as the
  // file holds them, looked up in the palette made BGRA words once. The
  // words are those libpng's own expansion gives (an index past the palette
  // is opaque black; colours past the transparency chunk are opaque), for a
  // fraction of the work per pixel. Other images go through libpng's
  // expansion, filler and channel swap.
  bool palette = false;
  // The bits of an index (1, 2, 4 or 8), read packed as the file holds
  // them and unpacked in the same pass as the look-up.
  int indexBits = 8;
  bool interlaced = false;
  int alpha = 0;
  png_byte table[256][4];
  // Indices narrower than a byte: each byte value as the words of all the
  // pixels it packs, so that a row is looked up a byte at a time.
  png_byte packed[256][8][4];
};

namespace {

const png_byte kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void ReportFailure(const char* action, const TPngJob& job) {
  zvWriteError(str::getFormatted("cannot %s PNG image \"%s\": %s", action, job.name, job.reason));
}

void png_read_data(png_structp png, png_bytep data, png_size_t length) {
  TFile* file = static_cast<TFile*>(png_get_io_ptr(png));
  if (zv_read(file, data, length) != length) png_error(png, "Read Error");
}

void png_write_data(png_structp png, png_bytep data, png_size_t length) {
  TFile* file = static_cast<TFile*>(png_get_io_ptr(png));
  if (zv_write(file, data, length) != length) png_error(png, "Write Error");
}

// Writes go straight to the handle; there is nothing to flush.
void png_flush(png_structp) {}

void png_cexcept_error(png_structp png, png_const_charp message) {
  TPngJob* job = static_cast<TPngJob*>(png_get_error_ptr(png));
  std::snprintf(job->reason, sizeof job->reason, "%s", message ? message : "unknown error");
  png_longjmp(png, 1);
}

// libpng would print warnings on its own; they belong in the debug output.
void png_cexcept_warning(png_structp png, png_const_charp message) {
  TPngJob* job = static_cast<TPngJob*>(png_get_error_ptr(png));
  zvWriteWarning(str::getFormatted("PNG image \"%s\": %s", job->name, message ? message : ""));
}

// Gives the structure in job->png, which may not have been made, its info
// structure; false, with the reason set, when either is missing.
bool AddPngInfo(TPngJob* job) {
  if (job->png) job->info = png_create_info_struct(job->png);
  if (!job->info) {
    std::snprintf(job->reason, sizeof job->reason, "the PNG library could not start");
    return false;
  }
  return true;
}

// The palette path's table and row form, its header read. Errors leave by
// longjmp.
void SetPaletteRows(TPngJob* job, TPngLayout* layout, int bitDepth) {
  png_structp png = job->png;
  png_infop info = job->info;
  png_colorp colours = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &colours, &count);
  png_bytep alphas = nullptr;
  int alphaCount = 0;
  const bool transparency = png_get_tRNS(png, info, &alphas, &alphaCount, nullptr) != 0;
  for (int i = 0; i < 256; ++i) {
    const bool known = i < count && colours;
    layout->table[i][0] = known ? colours[i].blue : 0;
    layout->table[i][1] = known ? colours[i].green : 0;
    layout->table[i][2] = known ? colours[i].red : 0;
    layout->table[i][3] = transparency && alphas && i < alphaCount ? alphas[i] : 0xFF;
  }
  png_read_update_info(png, info);
  const size_t rowBytes = (size_t(layout->width) * unsigned(bitDepth) + 7) / 8;
  if (png_get_rowbytes(png, info) != rowBytes) png_error(png, "unexpected row size of the palette indices");
  job->indices = static_cast<png_bytep>(std::malloc(rowBytes));
  if (!job->indices) png_error(png, "Visual PNG: out of memory");
  layout->palette = true;
  layout->indexBits = bitDepth;
  layout->alpha = transparency ? 1 : 0;
  if (bitDepth < 8) {
    const unsigned mask = (1u << bitDepth) - 1;
    const int perByte = 8 / bitDepth;
    for (unsigned byte = 0; byte < 256; ++byte) {
      for (int k = 0; k < perByte; ++k) {
        const unsigned index = (byte >> (8 - bitDepth * (k + 1))) & mask;
        std::memcpy(layout->packed[byte][k], layout->table[index], 4);
      }
    }
  }
}

// Reads the header of job->file (past its signature) and sets how its rows
// are read. On false the reason is set; the caller releases what the job
// holds.
bool BeginPng(TPngJob* job, TPngLayout* layout) {
  job->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, job, png_cexcept_error, png_cexcept_warning);
  if (!AddPngInfo(job)) return false;
  if (setjmp(png_jmpbuf(job->png))) return false;

  png_structp png = job->png;
  png_infop info = job->info;
  png_set_read_fn(png, job->file, png_read_data);
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);

  int bitDepth = 0, colorType = 0;
  png_get_IHDR(png, info, &layout->width, &layout->height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
  if (ImageBufferBytes(layout->width, layout->height) == 0) {
    DescribeBadImageSize(layout->width, layout->height, job->reason, sizeof job->reason);
    return false;
  }
  layout->interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;

  double fileGamma = 0;
  const bool gamma = png_get_gAMA(png, info, &fileGamma) != 0;
  if (colorType == PNG_COLOR_TYPE_PALETTE && !gamma && !layout->interlaced) {
    SetPaletteRows(job, layout, bitDepth);
    return true;
  }

  if (bitDepth == 16) png_set_strip_16(png);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_expand(png);
  if (bitDepth < 8) png_set_expand(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_expand(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // Only reaches rows that have no alpha once the transparency chunk is
  // expanded, so RGB with such a chunk keeps the chunk's alpha.
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);
  if (gamma) png_set_gamma(png, 2.2, fileGamma);
  png_set_interlace_handling(png);

  layout->alpha = (colorType & PNG_COLOR_MASK_ALPHA) ? 1 : 0;
  png_read_update_info(png, info);
  if (colorType == PNG_COLOR_TYPE_PALETTE) layout->alpha = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) ? 1 : 0;
  if (png_get_rowbytes(png, info) != static_cast<size_t>(layout->width) * 4) {
    png_error(png, "unexpected row size after transformation");
  }
  return true;
}

// One row of indices narrower than a byte, `perByte` pixels to a byte.
template <png_uint_32 perByte>
void LookUpPacked(const TPngLayout& layout, png_const_bytep indices, png_bytep row) {
  const png_uint_32 whole = layout.width / perByte;
  for (png_uint_32 i = 0; i < whole; ++i) std::memcpy(row + i * perByte * 4, layout.packed[indices[i]], perByte * 4);
  const png_uint_32 rest = layout.width - whole * perByte;
  if (rest) std::memcpy(row + whole * perByte * 4, layout.packed[indices[whole]], rest * 4);
}

// One row of packed palette indices (the leftmost pixel in the high bits
// of its byte) as BGRA words.
void LookUpIndices(const TPngLayout& layout, png_const_bytep indices, png_bytep row) {
  switch (layout.indexBits) {
    case 1:
      LookUpPacked<8>(layout, indices, row);
      return;
    case 2:
      LookUpPacked<4>(layout, indices, row);
      return;
    case 4:
      LookUpPacked<2>(layout, indices, row);
      return;
    default:
      for (png_uint_32 x = 0; x < layout.width; ++x) std::memcpy(row + x * 4, layout.table[indices[x]], 4);
  }
}

// The next `count` rows of an image that is not interlaced, into `out`.
// On false the reason is set.
bool ReadPngRows(TPngJob* job, const TPngLayout& layout, png_uint_32 count, png_bytep out) {
  if (setjmp(png_jmpbuf(job->png))) return false;
  const size_t rowBytes = static_cast<size_t>(layout.width) * 4;
  for (png_uint_32 y = 0; y < count; ++y) {
    png_bytep row = out + y * rowBytes;
    if (!layout.palette) {
      png_read_row(job->png, row, nullptr);
      continue;
    }
    png_read_row(job->png, job->indices, nullptr);
    LookUpIndices(layout, job->indices, row);
  }
  return true;
}

// A whole interlaced image into job->pixels. On false the reason is set.
bool ReadPngPasses(TPngJob* job, const TPngLayout& layout) {
  if (setjmp(png_jmpbuf(job->png))) return false;
  const size_t rowBytes = static_cast<size_t>(layout.width) * 4;
  std::memset(job->pixels, 0, rowBytes * layout.height);
  job->rows = static_cast<png_bytepp>(std::malloc(layout.height * sizeof(png_bytep)));
  if (!job->rows) png_error(job->png, "Visual PNG: out of memory");
  for (png_uint_32 i = 0; i < layout.height; ++i) job->rows[i] = job->pixels + i * rowBytes;
  png_read_image(job->png, job->rows);
  return true;
}

// Decodes job->file (past its signature) into job->pixels. On false the
// reason is set; the caller releases what the job holds.
bool DecodePng(TPngJob* job, int* width, int* height, int* hasAlpha) {
  TPngLayout layout;
  if (!BeginPng(job, &layout)) return false;
  job->pixels = static_cast<png_bytep>(std::malloc(ImageBufferBytes(layout.width, layout.height)));
  if (!job->pixels) {
    std::snprintf(job->reason, sizeof job->reason, "Visual PNG: out of memory");
    return false;
  }
  const bool read =
      layout.interlaced ? ReadPngPasses(job, layout) : ReadPngRows(job, layout, layout.height, job->pixels);
  if (!read) return false;
  *width = static_cast<int>(layout.width);
  *height = static_cast<int>(layout.height);
  if (hasAlpha) *hasAlpha = layout.alpha;
  return true;
}

// Opens a file for reading and checks its signature; false with the reason
// set when it is no PNG, quietly (no file in the job) when it is missing.
bool OpenPng(TPngJob* job) {
  job->file = zv_open(job->name, eFileModeRead);
  if (!job->file) return false;
  png_byte signature[8];
  if (zv_read(job->file, signature, 8) != 8 || std::memcmp(signature, kPngSignature, 8) != 0) {
    std::snprintf(job->reason, sizeof job->reason, "not a PNG file");
    return false;
  }
  return true;
}

// Releases what a read job holds but its pixels.
void EndRead(TPngJob* job) {
  std::free(job->rows);
  std::free(job->indices);
  job->rows = nullptr;
  job->indices = nullptr;
  if (job->png) png_destroy_read_struct(&job->png, job->info ? &job->info : nullptr, nullptr);
  job->png = nullptr;
  job->info = nullptr;
  if (job->file) zv_close(job->file);
  job->file = nullptr;
}

bool EncodePng(TPngJob* job, int width, int height, long stride, const unsigned char* pixels) {
  job->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, job, png_cexcept_error, png_cexcept_warning);
  if (!AddPngInfo(job)) return false;
  if (setjmp(png_jmpbuf(job->png))) return false;

  png_structp png = job->png;
  png_set_write_fn(png, job->file, png_write_data, png_flush);
  png_set_IHDR(png, job->info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, job->info);
  png_set_bgr(png);

  job->rows = static_cast<png_bytepp>(std::malloc(static_cast<size_t>(height) * sizeof(png_bytep)));
  if (!job->rows) png_error(png, "Visualpng: Out of memory");
  for (int i = 0; i < height; ++i) job->rows[i] = const_cast<png_bytep>(pixels + i * stride);
  png_write_image(png, job->rows);
  png_write_end(png, nullptr);
  return true;
}

bool PngLoadImage(const char* name, unsigned char** pixels, int* width, int* height, int* hasAlpha) {
  if (*pixels) {
    std::free(*pixels);
    *pixels = nullptr;
  }
  if (!name) return false;
  TPngJob job = {name, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ""};
  const bool opened = OpenPng(&job);
  if (!job.file) return false;
  const bool loaded = opened && DecodePng(&job, width, height, hasAlpha);
  EndRead(&job);
  if (!loaded) {
    std::free(job.pixels);
    ReportFailure("load", job);
    return false;
  }
  *pixels = job.pixels;
  return true;
}

bool PngSaveImage(const char* name, int width, int height, int stride, const unsigned char* pixels) {
  if (!name) return false;
  TPngJob job = {name, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ""};
  // Checked before the file is opened, so that bad arguments leave an
  // existing file as it was.
  const long long rowBytes = static_cast<long long>(width) * 4;
  if (ImageBufferBytes(width, height) == 0) {
    DescribeBadImageSize(width, height, job.reason, sizeof job.reason);
  } else if (!pixels || (stride < 0 ? -static_cast<long long>(stride) : stride) < rowBytes) {
    std::snprintf(job.reason, sizeof job.reason, "no pixels, or a row stride of %d below %lld bytes", stride,
                  rowBytes);
  } else {
    job.file = zv_open(name, eFileModeWrite);
    if (!job.file) {
      std::snprintf(job.reason, sizeof job.reason, "the file cannot be opened for writing");
    }
  }
  if (!job.file) {
    ReportFailure("save", job);
    return false;
  }

  const bool saved = EncodePng(&job, width, height, stride, pixels);
  std::free(job.rows);
  if (job.png) png_destroy_write_struct(&job.png, job.info ? &job.info : nullptr);
  zv_close(job.file);
  if (!saved) ReportFailure("save", job);
  return saved;
}

}  // namespace

bool EzPngLoadImage(const char* name, unsigned char** pixels, int* width, int* height, unsigned long* background,
                    int* hasAlpha) {
  int w = 0, h = 0;
  const bool loaded = PngLoadImage(name, pixels, &w, &h, hasAlpha);
  if (loaded) {
    *width = w;
    *height = h;
  }
  if (background) *background = 0;
  return loaded;
}

bool EzPngSaveImage(const char* name, float /*quality*/, int width, int height, int stride,
                    const unsigned char* pixels) {
  return PngSaveImage(name, width, height, stride, pixels);
}

void EzPngFreeImage(unsigned char* pixels) { std::free(pixels); }

struct TPngRowReader::TState {
  std::string name;
  TPngJob job = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ""};
  TPngLayout layout;
  png_uint_32 rowsRead = 0;
  bool readable = false;
  ~TState() { EndRead(&job); }
};

TPngRowReader::TPngRowReader() = default;

TPngRowReader::~TPngRowReader() = default;

bool TPngRowReader::Open(const char* name) {
  mState.reset(new TState);
  if (!name) return false;
  TState& state = *mState;
  state.name = name;
  state.job.name = state.name.c_str();
  const bool opened = OpenPng(&state.job);
  if (!state.job.file) return false;
  state.readable = opened && BeginPng(&state.job, &state.layout);
  if (!state.readable) ReportFailure("load", state.job);
  return state.readable;
}

bool TPngRowReader::InRows() const { return mState && mState->readable && !mState->layout.interlaced; }

int TPngRowReader::Width() const { return mState ? static_cast<int>(mState->layout.width) : 0; }

int TPngRowReader::Height() const { return mState ? static_cast<int>(mState->layout.height) : 0; }

bool TPngRowReader::HasAlpha() const { return mState && mState->layout.alpha != 0; }

bool TPngRowReader::ReadRows(int count, unsigned char* out) {
  if (!InRows() || count < 0 || !out) return false;
  TState& state = *mState;
  if (static_cast<png_uint_32>(count) > state.layout.height - state.rowsRead) return false;
  if (!ReadPngRows(&state.job, state.layout, static_cast<png_uint_32>(count), out)) {
    state.readable = false;
    ReportFailure("load", state.job);
    return false;
  }
  state.rowsRead += static_cast<png_uint_32>(count);
  return true;
}

}  // namespace QL51
