/*
 * Reads a queue of data sources one after another into a voice's buffers, so a follow-up sound can
 * begin in the same buffer in which the last one ends. StreamToBuffer reads from the front source,
 * and EndOfSource rewinds or pops it and records notices. Those are sent later: the caller
 * collects them with TakeNotices and hands them to DeliverNotices. Delivery takes the manager's
 * mutex, so splitting the steps lets a caller release its own lock in between.
 */
#include "zv/sound_spooler.h"

#include <cstring>

#include "zv/sound.h"
#include "zv/sound_instance.h"
#include "zv/sound_manager.h"

namespace QL51 {

TSoundDataSourceCallback::~TSoundDataSourceCallback() {}

TSoundSpooler::TSoundSpooler(const boost::shared_ptr<TSoundDataSource>& source,
                             const boost::shared_ptr<TSound>& sound)
    : mSecondsReadThrough(0), mPosition(0), mCallback(nullptr) {
  mQueue.push_back(TSDSQueueEntry{sound, source});
}

TSoundSpooler::~TSoundSpooler() {}

void TSoundSpooler::AddDataSource(const boost::shared_ptr<TSoundDataSource>& source,
                                  const boost::shared_ptr<TSound>& sound) {
  mQueue.push_back(TSDSQueueEntry{sound, source});
}

boost::shared_ptr<TSoundDataSource> TSoundSpooler::GetTopDataSource() const {
  return mQueue.empty() ? boost::shared_ptr<TSoundDataSource>() : mQueue.front().source;
}

unsigned TSoundSpooler::GetNumChannels() const {
  boost::shared_ptr<TSoundDataSource> top = GetTopDataSource();
  return top ? top->GetChannels() : 0;
}

unsigned TSoundSpooler::GetBitRate() const {
  boost::shared_ptr<TSoundDataSource> top = GetTopDataSource();
  return top ? top->GetBitRate() : 0;
}

// Sums the sources still queued, so the result shrinks as finished ones are popped.
float TSoundSpooler::GetLength() const {
  double seconds = 0;
  for (const TSDSQueueEntry& entry : mQueue) {
    if (entry.source) seconds += entry.source->GetSeconds();
  }
  return static_cast<float>(seconds);
}

void TSoundSpooler::SetPosition(float seconds) {
  boost::shared_ptr<TSoundDataSource> top = GetTopDataSource();
  if (!top) return;
  // Turns seconds into a byte offset at two bytes a sample: 1.5 seconds at a rate of 44100 with 2
  // channels is 132300 samples, or byte 264600. Truncating before doubling keeps the offset even,
  // and a negative time gives 0.
  const double frames = double(seconds) * top->GetBitRate() * top->GetChannels();
  mPosition = frames > 0 ? static_cast<unsigned>(static_cast<long long>(frames) * 2) : 0;
}

// Fills all count bytes, sound first and zeros after it, and *written tells where the sound stops.
// A false return means the queue has run out, which can happen in the same call that delivers the
// last bytes.
bool TSoundSpooler::StreamToBuffer(unsigned count, void* destination, unsigned* written, bool looping) {
  unsigned char* out = static_cast<unsigned char*>(destination);
  unsigned done = 0;
  bool finished = mQueue.empty();
  while (done < count && !finished) {
    boost::shared_ptr<TSoundDataSource> source = mQueue.front().source;
    const unsigned remaining = count - done;
    unsigned toRead = remaining;
    bool endsHere = false;
    const uint64_t raw = source ? source->GetRawLength() : 0;
    // Decides whether the source ends inside this buffer. With a raw length of 1000, position 900
    // and 400 bytes wanted, 100 are read and the other 300 come from the next source, or from the
    // start when looping. A length beyond 32 bits skips this test, and such a source ends when
    // Read comes up short.
    if (!source || (raw <= UINT32_MAX && raw <= uint64_t(mPosition) + remaining)) {
      toRead = (source && raw > mPosition) ? static_cast<unsigned>(raw - mPosition) : 0;
      endsHere = true;
    }
    const unsigned startPosition = mPosition;
    const unsigned got = (source && toRead) ? source->Read(out + done, mPosition, toRead) : 0;
    // Clamped so that done cannot pass count, which would make count - done wrap around in the
    // memset.
    const unsigned delivered = got > toRead ? toRead : got;
    mPosition += delivered;
    done += delivered;
    if (delivered < toRead || endsHere) {
      // A source with nothing to give from its start would loop for ever.
      const bool empty = startPosition == 0 && delivered == 0;
      EndOfSource(looping && !empty, &finished);
    }
  }
  // What was written needs no clearing first.
  std::memset(out + done, 0, count - done);
  if (written) *written = done;
  return !mQueue.empty();
}

// Looping rewinds the same source and records nothing. Otherwise the source is popped, its length
// is added to the time read through, and notices are recorded if the owner is still alive.
void TSoundSpooler::EndOfSource(bool looping, bool* finished) {
  if (looping) {
    mPosition = 0;
    return;
  }
  if (const boost::shared_ptr<TSoundDataSource>& source = mQueue.front().source) {
    mSecondsReadThrough += static_cast<float>(source->GetSeconds());
  }
  mQueue.pop_front();
  mPosition = 0;
  *finished = mQueue.empty();
  const bool ownerAlive = !mOwner.expired();
  if (!ownerAlive) return;
  if (!mQueue.empty()) mNotices.push_back(TNotice{true, mQueue.front().sound, nullptr, 0});
  if (mCallback) {
    // Stays 0 when another source follows. For the last one it becomes the sound's length in
    // milliseconds, so 2.5 seconds gives 2500.
    unsigned due = 0;
    if (mQueue.empty()) {
      if (boost::shared_ptr<TSoundInstance> owner = mOwner.lock()) {
        if (boost::shared_ptr<TSound> sound = owner->GetSound()) {
          due = static_cast<unsigned>(sound->GetSoundLength() * 1000.0f);
        }
      }
      // A due time of 0 would read as a follow-up.
      if (due == 0) due = 1;
    }
    mNotices.push_back(TNotice{false, boost::shared_ptr<TSound>(), mCallback, due});
  }
}

std::vector<TSoundSpooler::TNotice> TSoundSpooler::TakeNotices() {
  std::vector<TNotice> notices;
  // The swap empties the member list, so each notice is handed out once.
  notices.swap(mNotices);
  return notices;
}

void TSoundSpooler::DeliverNotices(const std::vector<TNotice>& notices) const {
  if (notices.empty()) return;
  boost::shared_ptr<TSoundInstance> owner = mOwner.lock();
  TSoundManager* manager = TSoundManager::GetInstance();
  if (!owner || !manager) return;
  for (const TNotice& notice : notices) {
    // The sound is switched at once while the callback is queued, so the voice already refers to
    // the new sound when the callback runs.
    if (notice.nextSound) manager->NextSound(owner, notice.sound);
    if (notice.callback) {
      SoundDataSourceCallbackInfo info;
      info.voice = owner;
      info.callback = notice.callback;
      info.dueTime = notice.dueTime;
      manager->CallOnNextUpdate(info);
    }
  }
}

}  // namespace QL51
