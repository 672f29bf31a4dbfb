// Ogg Vorbis sounds: decoded while they play from their file, from the
// compressed bytes held in memory, or (short sounds asked for in memory)
// decoded whole into a memory source by the builder.
#pragma once

#include "zv/sound_data_source.h"

typedef struct OggVorbis_File OggVorbis_File;

namespace QL51 {

class TOggDataSource : public TSoundDataSource {
 public:
  // Registers the builder under "ogg".
  static void Register();

  TOggDataSource();
  ~TOggDataSource() override;

  // Opens the name, else the name with ".ogg"; `streaming` decodes from the
  // file, otherwise the whole compressed file is read into memory first.
  virtual bool InitFromFile(const str& name, bool streaming);

  unsigned Read(void* destination, unsigned position, unsigned count) override;
  uint64_t GetRawLength() override { return mRawLength; }
  unsigned GetBitRate() override { return mSampleRate; }
  unsigned GetChannels() override { return mChannels; }
  double GetSeconds() override { return mSeconds; }

 private:
  unsigned mSampleRate;
  unsigned mChannels;
  double mSeconds;
  uint64_t mRawLength;
  str mName;
  // A decoding error is reported once per source.
  bool mReportedError;
  OggVorbis_File* mDecoder;
  bool mDecoderOpen;
  unsigned mPosition;
};

class TOggDataSourceBuilder : public TSoundDataSourceBuilder {
 public:
  // Sounds shorter than this, asked for in memory, are decoded whole.
  static constexpr double kDecodeWholeBelowSeconds = 2.0;
  // The most PCM decoded whole into memory (256 MB).
  static constexpr uint64_t kMaxDecodedBytes = uint64_t(1) << 28;
  boost::shared_ptr<TSoundDataSource> Create(const str& name, bool streaming) override;
};

}  // namespace QL51
