// JPEG loading and saving through libjpeg, with a source and a destination
// manager over engine file handles. libjpeg reports errors through its error
// manager's exit, which jumps back to the recovery point of the load or
// save; the functions that set it hold no objects with destructors and keep
// everything a failure must release in a record owned by their caller.
//
// The library converts between its RGB and the engine's blue, green, red,
// alpha layout itself (its BGRA output and BGRX input colour spaces).
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

// jpeglib.h expects FILE and size_t declared before it.
#include <jpeglib.h>
#include <jerror.h>

#include "core/image/image_limits.h"
#include "zv/debug.h"
#include "zv/diagnostic.h"
#include "zv/file.h"
#include "zv/image_codecs.h"
#include "zv/str.h"

namespace QL51 {

namespace {

const size_t kJpegBufferSize = 4096;
// The decoder's working memory, most of it the coefficients of a
// progressive file (6 bytes a pixel without subsampling): enough for the
// largest image accepted, and a bound for hostile files. The library keeps
// to it strictly and has no backing store, so a smaller figure would refuse
// ordinary progressive images.
const long kJpegWorkingMemory = static_cast<long>(2 * kMaxImageBytes);

struct TJpegTFileSource {
  jpeg_source_mgr pub;
  TFile* file;
  JOCTET* buffer;
  bool startOfFile;
  // End markers made up after the file ran out.
  int madeUpEnds;
};

struct TJpegTFileDestination {
  jpeg_destination_mgr pub;
  TFile* file;
  JOCTET* buffer;
};

struct TJpegError {
  jpeg_error_mgr pub;
  jmp_buf recovery;
  void (*standardEmit)(j_common_ptr, int);
};

void init_source_tfile(j_decompress_ptr cinfo) {
  reinterpret_cast<TJpegTFileSource*>(cinfo->src)->startOfFile = true;
}

boolean fill_input_buffer_tfile(j_decompress_ptr cinfo) {
  TJpegTFileSource* src = reinterpret_cast<TJpegTFileSource*>(cinfo->src);
  size_t count = zv_read(src->file, src->buffer, kJpegBufferSize);
  if (count == 0) {
    if (src->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    // The made-up marker was taken for data, so more than the end marker
    // is missing.
    if (src->madeUpEnds > 0) ERREXIT(cinfo, JERR_INPUT_EOF);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->buffer[0] = 0xFF;
    src->buffer[1] = JPEG_EOI;
    count = 2;
    ++src->madeUpEnds;
  }
  src->pub.next_input_byte = src->buffer;
  src->pub.bytes_in_buffer = count;
  src->startOfFile = false;
  return TRUE;
}

void skip_input_data_tfile(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* src = cinfo->src;
  while (count > static_cast<long>(src->bytes_in_buffer)) {
    count -= static_cast<long>(src->bytes_in_buffer);
    fill_input_buffer_tfile(cinfo);
  }
  src->next_input_byte += count;
  src->bytes_in_buffer -= static_cast<size_t>(count);
}

void term_source_tfile(j_decompress_ptr) {}

void jpeg_stdio_src_tfile(j_decompress_ptr cinfo, TFile* file) {
  if (!cinfo->src) {
    j_common_ptr common = reinterpret_cast<j_common_ptr>(cinfo);
    TJpegTFileSource* src = static_cast<TJpegTFileSource*>(
        (*cinfo->mem->alloc_small)(common, JPOOL_PERMANENT, sizeof(TJpegTFileSource)));
    src->buffer = static_cast<JOCTET*>((*cinfo->mem->alloc_small)(common, JPOOL_PERMANENT, kJpegBufferSize));
    cinfo->src = &src->pub;
  }
  TJpegTFileSource* src = reinterpret_cast<TJpegTFileSource*>(cinfo->src);
  src->pub.init_source = init_source_tfile;
  src->pub.fill_input_buffer = fill_input_buffer_tfile;
  src->pub.skip_input_data = skip_input_data_tfile;
  src->pub.resync_to_restart = jpeg_resync_to_restart;
  src->pub.term_source = term_source_tfile;
  src->pub.bytes_in_buffer = 0;
  src->pub.next_input_byte = nullptr;
  src->file = file;
  src->startOfFile = true;
  src->madeUpEnds = 0;
}

void init_dest_tfile(j_compress_ptr cinfo) {
  TJpegTFileDestination* dest = reinterpret_cast<TJpegTFileDestination*>(cinfo->dest);
  dest->pub.next_output_byte = dest->buffer;
  dest->pub.free_in_buffer = kJpegBufferSize;
}

// A short write is a full disk or a lost file: reported, never ignored.
boolean empty_output_buffer(j_compress_ptr cinfo) {
  TJpegTFileDestination* dest = reinterpret_cast<TJpegTFileDestination*>(cinfo->dest);
  if (zv_write(dest->file, dest->buffer, kJpegBufferSize) != kJpegBufferSize) ERREXIT(cinfo, JERR_FILE_WRITE);
  dest->pub.next_output_byte = dest->buffer;
  dest->pub.free_in_buffer = kJpegBufferSize;
  return TRUE;
}

void term_destination(j_compress_ptr cinfo) {
  TJpegTFileDestination* dest = reinterpret_cast<TJpegTFileDestination*>(cinfo->dest);
  const size_t count = kJpegBufferSize - dest->pub.free_in_buffer;
  if (count > 0 && zv_write(dest->file, dest->buffer, count) != count) ERREXIT(cinfo, JERR_FILE_WRITE);
}

void jpeg_stdio_dest_tfile(j_compress_ptr cinfo, TFile* file) {
  if (!cinfo->dest) {
    j_common_ptr common = reinterpret_cast<j_common_ptr>(cinfo);
    TJpegTFileDestination* dest = static_cast<TJpegTFileDestination*>(
        (*cinfo->mem->alloc_small)(common, JPOOL_PERMANENT, sizeof(TJpegTFileDestination)));
    dest->buffer = static_cast<JOCTET*>((*cinfo->mem->alloc_small)(common, JPOOL_PERMANENT, kJpegBufferSize));
    cinfo->dest = &dest->pub;
  }
  TJpegTFileDestination* dest = reinterpret_cast<TJpegTFileDestination*>(cinfo->dest);
  dest->pub.init_destination = init_dest_tfile;
  dest->pub.empty_output_buffer = empty_output_buffer;
  dest->pub.term_destination = term_destination;
  dest->file = file;
}

void zv_output_message(j_common_ptr cinfo) {
  char message[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, message);
  zvWriteDbg(str::getFormatted("%s", message));
}

void zv_error_exit(j_common_ptr cinfo) {
  (*cinfo->err->output_message)(cinfo);
  jpeg_destroy(cinfo);
  longjmp(reinterpret_cast<TJpegError*>(cinfo->err)->recovery, 1);
}

// The library would go on after compressed data ends early and fill the rest
// of the image with grey; such an image is incomplete, so the warning ends
// the load.
void zv_emit_message(j_common_ptr cinfo, int level) {
  if (level < 0 && cinfo->err->msg_code == JWRN_HIT_MARKER) (*cinfo->err->error_exit)(cinfo);
  reinterpret_cast<TJpegError*>(cinfo->err)->standardEmit(cinfo, level);
}

void InstallErrorManager(TJpegError* err) {
  jpeg_std_error(&err->pub);
  err->pub.output_message = zv_output_message;
  err->pub.error_exit = zv_error_exit;
  err->standardEmit = err->pub.emit_message;
  err->pub.emit_message = zv_emit_message;
}

// Whether a progressive file brought every coefficient to full precision;
// one cut between scans has parts never refined.
bool AllCoefficientsRefined(j_decompress_ptr cinfo) {
  if (!cinfo->progressive_mode || !cinfo->coef_bits) return true;
  for (int c = 0; c < cinfo->num_components; ++c) {
    for (int k = 0; k < DCTSIZE2; ++k) {
      if (cinfo->coef_bits[c][k] != 0) return false;
    }
  }
  return true;
}

struct TJpegLoad {
  jpeg_decompress_struct cinfo;
  TJpegError err;
  TFile* file;
  unsigned char* pixels;
  char reason[160];
};

bool DecodeJpeg(TJpegLoad* load, int* width, int* height) {
  InstallErrorManager(&load->err);
  load->cinfo.err = &load->err.pub;
  // zv_error_exit has destroyed the decompressor by the time it lands here.
  if (setjmp(load->err.recovery)) return false;

  j_decompress_ptr cinfo = &load->cinfo;
  jpeg_create_decompress(cinfo);
  cinfo->mem->max_memory_to_use = kJpegWorkingMemory;
  jpeg_stdio_src_tfile(cinfo, load->file);
  jpeg_read_header(cinfo, TRUE);

  const size_t bytes = ImageBufferBytes(cinfo->image_width, cinfo->image_height);
  if (bytes == 0) {
    DescribeBadImageSize(cinfo->image_width, cinfo->image_height, load->reason, sizeof load->reason);
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  cinfo->out_color_space = JCS_EXT_BGRA;
  load->pixels = new (std::nothrow) unsigned char[bytes];
  if (!load->pixels) {
    std::snprintf(load->reason, sizeof load->reason, "out of memory");
    jpeg_destroy_decompress(cinfo);
    return false;
  }
  jpeg_start_decompress(cinfo);
  // A progressive file has been read whole by now; one that ran out between
  // two scans lacks the later ones.
  TJpegTFileSource* src = reinterpret_cast<TJpegTFileSource*>(cinfo->src);
  if (src->madeUpEnds > 0 && !AllCoefficientsRefined(cinfo)) ERREXIT(cinfo, JERR_INPUT_EOF);
  const size_t rowBytes = static_cast<size_t>(cinfo->output_width) * 4;
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW row = load->pixels + cinfo->output_scanline * rowBytes;
    jpeg_read_scanlines(cinfo, &row, 1);
  }
  jpeg_finish_decompress(cinfo);
  *width = static_cast<int>(cinfo->output_width);
  *height = static_cast<int>(cinfo->output_height);
  jpeg_destroy_decompress(cinfo);
  return true;
}

struct TJpegSave {
  jpeg_compress_struct cinfo;
  TJpegError err;
  TFile* file;
};

bool EncodeJpeg(TJpegSave* save, int quality, int width, int height, int stride, const unsigned char* pixels) {
  InstallErrorManager(&save->err);
  save->cinfo.err = &save->err.pub;
  if (setjmp(save->err.recovery)) return false;

  j_compress_ptr cinfo = &save->cinfo;
  jpeg_create_compress(cinfo);
  cinfo->image_width = static_cast<JDIMENSION>(width);
  cinfo->image_height = static_cast<JDIMENSION>(height);
  cinfo->input_components = 4;
  cinfo->in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(cinfo);
  jpeg_set_quality(cinfo, quality, TRUE);
  jpeg_stdio_dest_tfile(cinfo, save->file);
  jpeg_start_compress(cinfo, TRUE);
  while (cinfo->next_scanline < cinfo->image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(pixels + static_cast<long>(cinfo->next_scanline) * stride);
    jpeg_write_scanlines(cinfo, &row, 1);
  }
  jpeg_finish_compress(cinfo);
  jpeg_destroy_compress(cinfo);
  return true;
}

}  // namespace

bool EzJpegLoadImage(const char* name, unsigned char** pixels, int* width, int* height) {
  *pixels = nullptr;
  TFile* file = zv_open(name, eFileModeRead);
  if (!file) return false;
  TJpegLoad load;
  std::memset(&load, 0, sizeof load);
  load.file = file;
  int w = 0, h = 0;
  const bool loaded = DecodeJpeg(&load, &w, &h);
  zv_close(file);
  if (!loaded) {
    delete[] load.pixels;
    zvWriteError(str::getFormatted("cannot load JPEG image \"%s\"%s%s", name, load.reason[0] ? ": " : "", load.reason));
    return false;
  }
  *pixels = load.pixels;
  *width = w;
  *height = h;
  return true;
}

bool EzJpegSaveImage(const char* name, float quality, int width, int height, int stride,
                     const unsigned char* pixels) {
  if (!name) return false;
  char reason[160] = "";
  const long long rowBytes = static_cast<long long>(width) * 4;
  // Checked before the file is opened, so that bad arguments leave an
  // existing file as it was.
  if (ImageBufferBytes(width, height) == 0) {
    DescribeBadImageSize(width, height, reason, sizeof reason);
  } else if (!pixels || (stride < 0 ? -static_cast<long long>(stride) : stride) < rowBytes) {
    std::snprintf(reason, sizeof reason, "no pixels, or a row stride of %d below %lld bytes", stride, rowBytes);
  }
  TFile* file = reason[0] ? nullptr : zv_open(name, eFileModeWrite);
  if (!file) {
    if (!reason[0]) std::snprintf(reason, sizeof reason, "the file cannot be opened for writing");
    zvWriteError(str::getFormatted("cannot save JPEG image \"%s\": %s", name, reason));
    return false;
  }

  // NaN and out-of-range qualities must not reach the integer conversion.
  const float clamped = quality >= 0.0f ? (quality <= 1.0f ? quality : 1.0f) : 0.0f;
  TJpegSave save;
  std::memset(&save, 0, sizeof save);
  save.file = file;
  const bool saved = EncodeJpeg(&save, static_cast<int>(clamped * 100), width, height, stride, pixels);
  zv_close(file);
  if (!saved) zvWriteError(str::getFormatted("cannot save JPEG image \"%s\"", name));
  return saved;
}

void EzJpegFreeImage(unsigned char* pixels) { delete[] pixels; }

}  // namespace QL51
