#include "zv/ima4_data_source.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "hostkit/audio_file.h"
#include "iphone/sound/ima4_tables.h"
#include "zv/debug.h"
#include "zv/diagnostic.h"

namespace QL51 {

// The platform's audio file over the source's engine file.
class TIma4FileData {
 public:
  std::unique_ptr<hostkit::AudioFile> file;
};

namespace {

TIma4DataSourceBuilder gIma4Builder;

// Raw packets for every IMA4 source; it only grows. Used under a source's
// mutex, and every voice reads its sources under the streaming-buffer lock,
// so one decode at a time uses it.
std::vector<unsigned char>& PacketBuffer() {
  static std::vector<unsigned char> buffer;
  return buffer;
}

int ReadProc(void* client, int64_t position, uint32_t count, void* buffer, uint32_t* actual) {
  TFile* file = static_cast<TFile*>(client);
  *actual = 0;
  if (position < 0 || position > static_cast<int64_t>(file->Size())) return hostkit::AudioFile::kReadError;
  file->Seek(static_cast<long>(position), eFileSeekStart);
  *actual = static_cast<uint32_t>(file->Read(buffer, count));
  return 0;
}

int64_t GetSizeProc(void* client) { return static_cast<int64_t>(static_cast<TFile*>(client)->Size()); }

inline int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

}  // namespace

void TIma4DataSource::Register() { TSoundDataSourceFactory::Register("caf", &gIma4Builder); }

TIma4DataSource::TIma4DataSource()
    : mSampleRate(0), mChannels(0), mSeconds(0), mPacketCount(0), mBytesPerPacket(0), mFramesPerPacket(0),
      mAudioFile(nullptr) {}

TIma4DataSource::~TIma4DataSource() {
  delete mAudioFile;
  mAudioFile = nullptr;
}

bool TIma4DataSource::InitFromFile(const str& name, bool /*streaming*/) {
  mName = name;
  if (!mFile.Open(name, eFileModeRead)) {
    zvWriteDbg(str::getFormatted("Error opening audio TFile : %s", name));
    return false;
  }
  std::unique_ptr<TIma4FileData> data(new TIma4FileData());
  if (hostkit::AudioFile::OpenWithCallbacks(&mFile, ReadProc, GetSizeProc, hostkit::AudioFile::kCafType,
                                            &data->file) != 0) {
    zvWriteDbg(str::getFormatted("Error opening .ima4 file: %s", name));
    return false;
  }
  const hostkit::AudioStreamFormat& format = data->file->DataFormat();
  // The rate is kept as a whole number of Hz: one that no unsigned integer
  // holds is a damaged header (and converting it would be undefined).
  if (!(format.sampleRate >= 1 && format.sampleRate <= double(UINT32_MAX))) {
    zvWriteDbg(str::getFormatted("Error opening .ima4 file: %s", name));
    return false;
  }
  // The decoder reads one channel: a two-byte header, then two samples a
  // byte, for exactly the packet's frames.
  if (format.channelsPerFrame != 1 || format.framesPerPacket == 0 || format.framesPerPacket % 2 != 0 ||
      format.bytesPerPacket != 2 + format.framesPerPacket / 2) {
    zvWriteWarning(str::getFormatted("Only mono IMA4 sounds can be played: %s", name));
    return false;
  }
  mSampleRate = static_cast<unsigned>(format.sampleRate);
  mChannels = format.channelsPerFrame;
  mBytesPerPacket = format.bytesPerPacket;
  mFramesPerPacket = format.framesPerPacket;
  const uint64_t packets = data->file->AudioDataPacketCount();
  mPacketCount = static_cast<uint32_t>(packets);
  mSeconds = data->file->EstimatedDuration();
  mAudioFile = data.release();
  return true;
}

uint64_t TIma4DataSource::GetRawLength() { return uint64_t(mPacketCount) * mFramesPerPacket * 2; }

namespace {

// For every step index and 4-bit code: the predictor's change and the next
// step index, worked out once from the two tables above.
struct TCodeTables {
  int32_t diff[89][16];
  uint8_t next[89][16];
  TCodeTables() {
    for (int index = 0; index < 89; ++index) {
      const int step = kImaStepTable[index];
      for (int code = 0; code < 16; ++code) {
        int d = step >> 3;
        if (code & 4) d += step;
        if (code & 2) d += step >> 1;
        if (code & 1) d += step >> 2;
        diff[index][code] = (code & 8) ? -d : d;
        const int n = index + kImaIndexTable[code];
        next[index][code] = static_cast<uint8_t>(n < 0 ? 0 : (n > 88 ? 88 : n));
      }
    }
  }
};

const TCodeTables& CodeTables() {
  static const TCodeTables tables;
  return tables;
}

// One 4-bit code: the predictor moves by the step's share the code gives,
// the step index by the code's adjustment.
inline int DecodeCode(const TCodeTables& t, int code, int* predictor, int* index) {
  *predictor = Clamp(*predictor + t.diff[*index][code], -32768, 32767);
  *index = t.next[*index][code];
  return *predictor;
}

inline void PutSample(unsigned char* out, int sample) {
  out[0] = static_cast<unsigned char>(sample & 0xFF);
  out[1] = static_cast<unsigned char>((sample >> 8) & 0xFF);
}

}  // namespace

unsigned TIma4DataSource::DecodePackets(const unsigned char* packets, unsigned count, unsigned bytesPerPacket,
                                        unsigned skipSamples, unsigned char* out, unsigned maxBytes) {
  const TCodeTables& t = CodeTables();
  unsigned written = 0;
  const unsigned packetPcm = (bytesPerPacket > 2 ? bytesPerPacket - 2 : 0) * 4;
  for (unsigned p = 0; p < count && written < maxBytes; ++p) {
    const unsigned char* packet = packets + size_t(p) * bytesPerPacket;
    // Every packet starts from its own header: the top nine bits of the
    // predictor and the step index.
    const int header = packet[0] << 8 | packet[1];
    int predictor = static_cast<int16_t>(header & 0xFF80);
    int index = Clamp(header & 0x7F, 0, 88);
    if (skipSamples == 0 && maxBytes - written >= packetPcm) {
      // A whole packet fits: no per-sample checks.
      unsigned char* to = out + written;
      for (unsigned b = 2; b < bytesPerPacket; ++b, to += 4) {
        PutSample(to, DecodeCode(t, packet[b] & 0x0F, &predictor, &index));
        PutSample(to + 2, DecodeCode(t, packet[b] >> 4, &predictor, &index));
      }
      written += packetPcm;
      continue;
    }
    for (unsigned b = 2; b < bytesPerPacket && written < maxBytes; ++b) {
      for (int half = 0; half < 2 && written < maxBytes; ++half) {
        const int sample = DecodeCode(t, half == 0 ? (packet[b] & 0x0F) : (packet[b] >> 4), &predictor, &index);
        if (skipSamples > 0) {
          --skipSamples;
          continue;
        }
        out[written++] = static_cast<unsigned char>(sample & 0xFF);
        if (written < maxBytes) out[written++] = static_cast<unsigned char>((sample >> 8) & 0xFF);
      }
    }
  }
  return written;
}

unsigned TIma4DataSource::Read(void* destination, unsigned position, unsigned count) {
  if (!mAudioFile || !mAudioFile->file || count == 0) return 0;
  mMutex.Lock();
  const unsigned pcmPerPacket = mFramesPerPacket * 2;
  const uint32_t first = position / pcmPerPacket;
  const unsigned offset = position % pcmPerPacket;
  // Whole packets: enough to cover the bytes asked for from the offset.
  uint64_t wanted = (uint64_t(count) + offset + pcmPerPacket - 1) / pcmPerPacket;
  if (first >= mPacketCount) wanted = 0;
  if (wanted > mPacketCount - uint64_t(first)) wanted = mPacketCount - uint64_t(first);
  unsigned written = 0;
  if (wanted > 0) {
    std::vector<unsigned char>& buffer = PacketBuffer();
    const size_t bytes = size_t(wanted) * mBytesPerPacket;
    if (bytes > buffer.size()) buffer.resize(bytes);
    uint32_t read = static_cast<uint32_t>(wanted);
    if (mAudioFile->file->ReadPackets(first, &read, buffer.data()) != 0) read = 0;
    written = DecodePackets(buffer.data(), read, mBytesPerPacket, offset / 2,
                            static_cast<unsigned char*>(destination), count);
  }
  mMutex.Unlock();
  return written;
}

boost::shared_ptr<TSoundDataSource> TIma4DataSourceBuilder::Create(const str& name, bool streaming) {
  boost::shared_ptr<TIma4DataSource> source(new TIma4DataSource());
  if (!source->InitFromFile(name, streaming)) return boost::shared_ptr<TSoundDataSource>();
  return source;
}

}  // namespace QL51
