/*
 * Reads a whole sound into memory on construction, so that later reads are plain copies and the
 * source is no longer needed.
 */
#include "zv/mem_data_source.h"

#include <cstring>

namespace QL51 {

TMemDataSource::TMemDataSource(const boost::shared_ptr<TSoundDataSource>& other)
    : mRawLength(0), mChannels(0), mSampleRate(0), mSeconds(0) {
  if (!other) return;
  mChannels = other->GetChannels();
  mSampleRate = other->GetBitRate();
  mSeconds = other->GetSeconds();
  mRawLength = static_cast<unsigned>(other->GetRawLength());
  mData.reset(new unsigned char[mRawLength ? mRawLength : 1]());
  // A source that delivers less than it announced leaves silence behind.
  other->Read(mData.get(), 0, mRawLength);
}

TMemDataSource::~TMemDataSource() {}

unsigned TMemDataSource::Read(void* destination, unsigned position, unsigned count) {
  if (position >= mRawLength) return 0;
  // Subtracting cannot wrap here, whereas position + count could. With 100 bytes, position 90 and
  // count 20 give 10.
  if (count > mRawLength - position) count = mRawLength - position;
  std::memcpy(destination, mData.get() + position, count);
  return count;
}

}  // namespace QL51
