/*
 * Decodes Ogg Vorbis files to 16-bit samples through vorbisfile. The builder makes a source, and
 * InitFromFile opens the decoder on the file itself when streaming, else on a compressed copy in
 * memory. Read then delivers bytes and seeks only if asked for another position than the one it
 * reached. Sounds that are short enough are decoded whole into a TMemDataSource. Once opened, the
 * decoder owns its input and closes it through the close callback when ov_clear runs.
 */
#include "zv/ogg_data_source.h"

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/sound/ogg_stream_end.h"
#include "zv/debug.h"
#include "zv/diagnostic.h"
#include "zv/file.h"
#include "zv/mem_data_source.h"
#include "zv/platform.h"

namespace QL51 {

namespace {

// Has static lifetime because Register hands its address to the factory.
TOggDataSourceBuilder gOggBuilder;

// The decoder's callbacks over an open engine file.
size_t zv_read_func(void* destination, size_t size, size_t count, void* datasource) {
  TFile* file = static_cast<TFile*>(datasource);
  if (size == 0 || count == 0) return 0;
  const unsigned long wanted = static_cast<unsigned long>(size * count);
  const unsigned long got = file->Read(destination, wanted);
  // With size 4 and count 3, a file that delivers 10 bytes has a surplus of 2: the file steps back
  // by 2 and the call reports 2 items.
  const unsigned long surplus = got % size;
  // Only whole items count: step back over a partial one.
  if (surplus) file->Seek(-static_cast<long>(surplus), eFileSeekCurrent);
  return got / size;
}

// Seeks within the file and reports a target outside it as a failure, so
// the decoder never believes it stands where it does not.
int zv_seek_func(void* datasource, ogg_int64_t offset, int whence) {
  TFile* file = static_cast<TFile*>(datasource);
  const int64_t size = static_cast<int64_t>(file->Size());
  int64_t target;
  switch (whence) {
    case SEEK_CUR: target = file->Tell() + offset; break;
    case SEEK_END: target = size + offset; break;
    default: target = offset; break;
  }
  if (target < 0 || target > size) return -1;
  file->Seek(static_cast<long>(target), eFileSeekStart);
  // The position is compared afterwards, so a seek that stopped elsewhere counts as failed.
  return file->Tell() == target ? 0 : -1;
}

long zv_tell_func(void* datasource) { return static_cast<TFile*>(datasource)->Tell(); }

int zv_close_func(void* datasource) {
  zv_close(static_cast<TFile*>(datasource));
  return 0;
}

}  // namespace

// An Ogg file held compressed in memory, with the decoder's callbacks.
class TOggMem {
 public:
  // Takes over the file and closes it once its bytes are copied.
  explicit TOggMem(TFile* file) : mLength(0), mPosition(0) {
    file->Seek(0, eFileSeekEnd);
    const long length = file->Tell();
    file->Seek(0, eFileSeekStart);
    mLength = length > 0 ? length : 0;
    mData.reset(new unsigned char[mLength ? mLength : 1]);
    // The length becomes what was really read, so a short read leaves no unfilled bytes for the
    // decoder.
    mLength = static_cast<long>(file->Read(mData.get(), static_cast<unsigned long>(mLength)));
    zv_close(file);
  }

  static size_t ogg_mem_read(void* destination, size_t size, size_t count, void* datasource) {
    TOggMem* mem = static_cast<TOggMem*>(datasource);
    size_t n = size * count;
    const size_t left = static_cast<size_t>(mem->mLength - mem->mPosition);
    if (n > left) n = left;
    std::memcpy(destination, mem->mData.get() + mem->mPosition, n);
    mem->mPosition += static_cast<long>(n);
    return size ? n / size : 0;
  }

  static int ogg_mem_seek(void* datasource, ogg_int64_t offset, int whence) {
    TOggMem* mem = static_cast<TOggMem*>(datasource);
    int64_t target;
    switch (whence) {
      case SEEK_SET: target = offset; break;
      case SEEK_CUR: target = mem->mPosition + offset; break;
      case SEEK_END: target = mem->mLength + offset; break;
      default: return -1;
    }
    // Unlike zv_seek_func, a target outside the data moves to the nearest end and succeeds.
    // Keeping the position within 0 and mLength also keeps the remaining size in ogg_mem_read from
    // going negative.
    if (target < 0) target = 0;
    if (target > mem->mLength) target = mem->mLength;
    mem->mPosition = static_cast<long>(target);
    return 0;
  }

  static long ogg_mem_tell(void* datasource) { return static_cast<TOggMem*>(datasource)->mPosition; }

  static int ogg_mem_close(void* datasource) {
    delete static_cast<TOggMem*>(datasource);
    return 0;
  }

 private:
  std::unique_ptr<unsigned char[]> mData;
  long mLength;
  long mPosition;
};

void TOggDataSource::Register() { TSoundDataSourceFactory::Register("ogg", &gOggBuilder); }

TOggDataSource::TOggDataSource()
    : mSampleRate(0), mChannels(0), mSeconds(0), mRawLength(0), mReportedError(false), mDecoder(nullptr), mDecoderOpen(false),
      mPosition(0) {}

TOggDataSource::~TOggDataSource() {
  if (mDecoder) {
    if (mDecoderOpen) ov_clear(mDecoder);
    delete mDecoder;
  }
}

// Opens one sound per object: a second call after success returns false. The name is tried as
// given, then with .ogg added.
bool TOggDataSource::InitFromFile(const str& name, bool streaming) {
  if (mDecoder) return false;
  mName = name;
  TFile* file = zv_open(name, eFileModeRead);
  if (!file) file = zv_open(name + ".ogg", eFileModeRead);
  if (!file) return false;
  // Checked before the decoder gets the file, since the check moves the file position and sets it
  // back to the start.
  const bool whole = zvOggFileEndsTheStream(file);
  mDecoder = new OggVorbis_File();
  std::memset(mDecoder, 0, sizeof *mDecoder);

  int result;
  if (streaming) {
    const ov_callbacks callbacks = {zv_read_func, zv_seek_func, zv_close_func, zv_tell_func};
    result = ov_open_callbacks(file, mDecoder, nullptr, 0, callbacks);
    // On failure the decoder leaves the input to its caller.
    if (result < 0) zv_close(file);
  } else {
    TOggMem* mem = new TOggMem(file);
    const ov_callbacks callbacks = {TOggMem::ogg_mem_read, TOggMem::ogg_mem_seek, TOggMem::ogg_mem_close,
                                    TOggMem::ogg_mem_tell};
    result = ov_open_callbacks(mem, mDecoder, nullptr, 0, callbacks);
    if (result < 0) delete mem;
  }
  if (result < 0) {
    zvWriteDbg("OGG file could not be opened");
    delete mDecoder;
    mDecoder = nullptr;
    return false;
  }
  mDecoderOpen = true;

  const vorbis_info* info = ov_info(mDecoder, -1);
  const ogg_int64_t frames = ov_pcm_total(mDecoder, -1);
  if (!info || info->channels <= 0 || info->rate <= 0 || frames < 0) {
    zvWriteDbg("OGG file could not be opened");
    // The decoder stays open here; the destructor clears it and so closes the input.
    return false;
  }
  mSampleRate = static_cast<unsigned>(info->rate);
  mChannels = static_cast<unsigned>(info->channels);
  mSeconds = ov_time_total(mDecoder, -1);
  // Two bytes per sample and channel: one second of stereo at 44100 Hz is 2 * 2 * 44100 = 176400
  // bytes. The product is taken in 64 bits because long sounds can exceed 32.
  mRawLength = static_cast<uint64_t>(mChannels) * 2 * static_cast<uint64_t>(frames);
  // A file cut short opens on the pages before its cut: what is left plays,
  // and the cut is said (once, for the sound as it is loaded).
  if (!whole) {
    zvWriteWarning(frames > 0 ? str::getFormatted("Ogg Vorbis file %s is cut short (its stream has no end); only its "
                                                  "first %.2f s play.",
                                                  mName, mSeconds)
                              : str::getFormatted("Ogg Vorbis file %s is cut short (its stream has no end) before "
                                                  "any of its sound; it plays silent.",
                                                  mName));
  }
  ov_pcm_seek(mDecoder, 0);
  mPosition = 0;
  return true;
}

// Position and count are bytes of decoded sound. Fewer bytes than asked for mean the end of the
// sound or damaged data.
unsigned TOggDataSource::Read(void* destination, unsigned position, unsigned count) {
  if (!mDecoderOpen || mChannels == 0) return 0;
  if (position != mPosition) {
    mPosition = position;
    // The decoder seeks by frames, so the byte position is divided by the frame size: in stereo,
    // byte 4000 is frame 1000.
    if (ov_pcm_seek(mDecoder, position / (2 * mChannels)) != 0) {
      // Unknown where the decoder stands: the next read seeks again.
      mPosition = UINT32_MAX;
      return 0;
    }
  }
  char* out = static_cast<char*>(destination);
  unsigned delivered = 0;
  int section = 0;
  while (delivered < count) {
    // One call may return far less than requested, hence the loop. The constants ask for
    // little-endian, two-byte, signed samples.
    const long got = ov_read(mDecoder, out + delivered, static_cast<int>(count - delivered), 0, 2, 1, &section);
    if (got < 0 && !mReportedError) {
      // The rest of the read is dropped; the voice treats it as the end.
      mReportedError = true;
      zvWriteWarning(str::getFormatted("Damaged Ogg Vorbis data in %s; the sound ends early.", mName));
    }
    if (got <= 0) break;
    delivered += static_cast<unsigned>(got);
  }
  // Counts only what was delivered, so it matches the decoder's place and the next read in
  // sequence needs no seek.
  mPosition += delivered;
  return delivered;
}

boost::shared_ptr<TSoundDataSource> TOggDataSourceBuilder::Create(const str& name, bool streaming) {
  boost::shared_ptr<TOggDataSource> source(new TOggDataSource());
  if (!source->InitFromFile(name, streaming)) return boost::shared_ptr<TSoundDataSource>();
  if (streaming) return source;
  // A damaged header can claim far more samples than its duration allows;
  // such a sound stays compressed rather than taking gigabytes.
  const bool fits = source->GetRawLength() <= kMaxDecodedBytes;
  if (fits && (source->GetSeconds() < kDecodeWholeBelowSeconds ||
               TPlatform::IsEnabled(TPlatform::kKeepOGGUncompressed))) {
    // The copy keeps no reference to the source, so the decoder and its input are released on
    // return.
    return boost::shared_ptr<TSoundDataSource>(new TMemDataSource(source));
  }
  return source;
}

}  // namespace QL51
