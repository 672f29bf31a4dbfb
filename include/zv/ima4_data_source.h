// IMA4 ADPCM sounds in ".caf" files: the platform's audio-file service hands
// out raw packets read through the virtual file system, and they are decoded
// here into 16-bit PCM. Mono only. Always read from the file while playing.
#pragma once

#include <cstdint>

#include "zv/file.h"
#include "zv/mutex.h"
#include "zv/sound_data_source.h"

namespace QL51 {

class TIma4FileData;

class TIma4DataSource : public TSoundDataSource {
 public:
  // Registers the builder under "caf".
  static void Register();

  TIma4DataSource();
  ~TIma4DataSource() override;

  // The streaming flag has no effect.
  virtual bool InitFromFile(const str& name, bool streaming);

  // 64 samples of 2 bytes per packet.
  unsigned Read(void* destination, unsigned position, unsigned count) override;
  uint64_t GetRawLength() override;
  unsigned GetBitRate() override { return mSampleRate; }
  unsigned GetChannels() override { return mChannels; }
  double GetSeconds() override { return mSeconds; }

  // Decodes `packets` consecutive packets of `bytesPerPacket` bytes each
  // (a two-byte header, then two samples per byte) into `out`, skipping the
  // first `skipSamples` samples and writing at most `maxBytes` bytes (an odd
  // last byte is the low byte of a sample). Returns the bytes written.
  static unsigned DecodePackets(const unsigned char* packets, unsigned count, unsigned bytesPerPacket,
                                unsigned skipSamples, unsigned char* out, unsigned maxBytes);

 private:
  str mName;
  unsigned mSampleRate;
  unsigned mChannels;
  double mSeconds;
  uint32_t mPacketCount;
  uint32_t mBytesPerPacket;
  uint32_t mFramesPerPacket;
  TFile mFile;
  TIma4FileData* mAudioFile;
  // Held for the whole of Read: it guards the packet buffer shared by every
  // IMA4 source. Taken last, after every lock of the voice reading it.
  TMutex mMutex;
};

class TIma4DataSourceBuilder : public TSoundDataSourceBuilder {
 public:
  boost::shared_ptr<TSoundDataSource> Create(const str& name, bool streaming) override;
};

}  // namespace QL51
