// A sound decoded whole into memory: starting it costs no decoding.
#pragma once

#include <memory>

#include "zv/sound_data_source.h"

namespace QL51 {

class TMemDataSource : public TSoundDataSource {
 public:
  // Copies the other source's format and reads its whole PCM once. Bytes it
  // fails to deliver stay silent (zero).
  explicit TMemDataSource(const boost::shared_ptr<TSoundDataSource>& other);
  ~TMemDataSource() override;

  unsigned Read(void* destination, unsigned position, unsigned count) override;
  uint64_t GetRawLength() override { return mRawLength; }
  unsigned GetBitRate() override { return mSampleRate; }
  unsigned GetChannels() override { return mChannels; }
  double GetSeconds() override { return mSeconds; }

 private:
  std::unique_ptr<unsigned char[]> mData;
  unsigned mRawLength;
  unsigned mChannels;
  unsigned mSampleRate;
  double mSeconds;
};

}  // namespace QL51
