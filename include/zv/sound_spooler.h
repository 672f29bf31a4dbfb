// A queue of data sources that fills PCM buffers for one voice: it keeps its
// own byte position in the front source, loops it, or moves on to the next
// queued source. Every voice is a spooler.
#pragma once

#include <deque>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "zv/sound_data_source.h"

namespace QL51 {

class TSound;
class TSoundInstance;

// Told when a voice's spooler moves on to its next source (follow-up) and
// when its queue has run out (end, once the sound's length has played).
class TSoundDataSourceCallback {
 public:
  virtual ~TSoundDataSourceCallback();
  virtual void OnNextDataSource(boost::shared_ptr<TSoundInstance> voice) = 0;
  virtual void OnEndOfData(boost::shared_ptr<TSoundInstance> voice) = 0;
};

class TSoundSpooler {
 public:
  struct TSDSQueueEntry {
    boost::shared_ptr<TSound> sound;
    boost::shared_ptr<TSoundDataSource> source;
  };

  TSoundSpooler(const boost::shared_ptr<TSoundDataSource>& source, const boost::shared_ptr<TSound>& sound);
  virtual ~TSoundSpooler();

  void SetInstanceOwner(const boost::shared_ptr<TSoundInstance>& owner) { mOwner = owner; }
  // Queues a further source to play after the ones already queued. A voice
  // overrides both to change its queue under its own lock, since its
  // streaming thread reads the queue.
  virtual void AddDataSource(const boost::shared_ptr<TSoundDataSource>& source,
                             const boost::shared_ptr<TSound>& sound);
  // Not owned; null for none.
  virtual void SetCallback(TSoundDataSourceCallback* callback) { mCallback = callback; }

  boost::shared_ptr<TSoundDataSource> GetTopDataSource() const;
  unsigned GetNumChannels() const;
  unsigned GetBitRate() const;
  // Seconds of every queued source together.
  float GetLength() const;
  // Seconds of every source given to the spooler: those it has already
  // read through and those still queued.
  float GetLengthFromStart() const { return mSecondsReadThrough + GetLength(); }
  void SetPosition(float seconds);
  unsigned GetPosition() const { return mPosition; }
  // Whether a source is still queued: a fill gives nothing once none is.
  bool HasQueued() const { return !mQueue.empty(); }

  // Fills `count` bytes of `destination` (zero after what was written) and
  // stores the bytes written. A looping spooler reads its source again from
  // the start; a source that delivers nothing from its start ends the fill
  // even when looping. True while the queue still holds a source.
  bool StreamToBuffer(unsigned count, void* destination, unsigned* written, bool looping);

 protected:
  // What a fill found for the sound manager: the voice moved on to a new
  // sound, and a notification for the callback object set at that moment.
  struct TNotice {
    bool nextSound;
    boost::shared_ptr<TSound> sound;
    TSoundDataSourceCallback* callback;
    unsigned dueTime;
  };

  // The notices gathered by fills since the last call. Taken under the same
  // lock as the fills.
  std::vector<TNotice> TakeNotices();
  // Hands notices to the sound manager. Called by the voice once it has
  // released its own locks, so the manager's mutex is never taken after them.
  void DeliverNotices(const std::vector<TNotice>& notices) const;

 private:
  void EndOfSource(bool looping, bool* finished);

  std::deque<TSDSQueueEntry> mQueue;
  // Seconds of the sources read through and dropped from the queue.
  float mSecondsReadThrough;
  unsigned mPosition;
  TSoundDataSourceCallback* mCallback;
  boost::weak_ptr<TSoundInstance> mOwner;
  std::vector<TNotice> mNotices;
};

}  // namespace QL51
