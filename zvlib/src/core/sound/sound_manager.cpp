/*
 * Keeps the set of playing voices, the volumes and a queue of delayed notices behind a single
 * global instance. A low-priority thread repeatedly calls UpdateSoundInstances, which drops
 * finished voices, sets volumes and streams more data, while OnFrameUpdate delivers the queued
 * notices. One mutex guards the voices, the group volumes and the queue. Methods holding it call
 * others that lock it again, such as UpdateAllVolumes calling GetVolumeForSoundGroup, so the code
 * depends on TMutex allowing re-entry by the same thread.
 */
#include "zv/sound_manager.h"

#include <chrono>
#include <vector>

#include "zv/asset_manager.h"
#include "zv/sound.h"
#include "zv/sound_instance.h"
#include "zv/sound_instance_data.h"
#include "zv/sound_manager_data.h"
#include "zv/sound_spooler.h"

namespace QL51 {

namespace {

TSoundManager* sInstance = nullptr;

// Holds the manager's mutex for a scope.
class TManagerLock {
 public:
  explicit TManagerLock(TMutex* mutex) : mMutex(mutex) { mMutex->Lock(); }
  ~TManagerLock() { mMutex->Unlock(); }
  TManagerLock(const TManagerLock&) = delete;
  TManagerLock& operator=(const TManagerLock&) = delete;

 private:
  TMutex* mMutex;
};

}  // namespace

// The thread has to end before mWake and mWakeMutex are destroyed, because Task waits on them.
TSoundThread::~TSoundThread() { KillThreadAndWait(); }

void TSoundThread::ExitRequest() {
  TThread::ExitRequest();
  // Taken between setting the flag and the notification, so a thread just
  // about to wait cannot miss it.
  { std::lock_guard<std::mutex> hold(mWakeMutex); }
  mWake.notify_all();
}

void TSoundThread::Task(bool* exitRequested) {
  const auto stop = [exitRequested] { return IsExitRequested(exitRequested); };
  for (;;) {
    {
      std::unique_lock<std::mutex> hold(mWakeMutex);
      // wait_for returns the predicate's value: true ends the task at once, even in the middle of
      // a period, and false after a full period leads to the next pass.
      if (mWake.wait_for(hold, std::chrono::milliseconds(kPeriodMs), stop)) return;
    }
    // A device rendered in step with the clock has its passes made then.
    if (TSoundManagerData::RendersOnClock()) continue;
    if (TSoundManager* manager = TSoundManager::GetInstance()) manager->UpdateSoundInstances();
  }
}

TSoundManager::TSoundManager()
    : mData(nullptr), mSystemPaused(false), mThread(nullptr), mMasterVolume(1.0f), mMutex(nullptr),
      mFrameCounter(0) {
  // Published before the thread starts, since Task reaches the manager through GetInstance.
  sInstance = this;
  mMutex = new TMutex();
  mData = new TSoundManagerData();
  mThread = new TSoundThread();
  mThread->StartTask(TThread::kPriorityLow);
  // Sound files load as assets by name while there is a manager to play them.
  for (const char* extension : {"ogg", "spx", "caf"}) {
    TAssetManager::RegisterKind(extension, [](const str& name, bool now) -> boost::shared_ptr<TAsset> {
      return TSound::Get(name, now);
    });
  }
}

TSoundManager::~TSoundManager() {
  for (const char* extension : {"ogg", "spx", "caf"}) TAssetManager::UnregisterKind(extension);
  // Joined without any audio lock held: the thread takes the manager's
  // mutex on every pass.
  delete mThread;
  mThread = nullptr;
  // Voices are killed and dropped from the set before mData is deleted further down.
  KillAllSounds(-1);
  {
    TManagerLock lock(mMutex);
    for (SoundDataSourceCallbackInfo* info : mQueue) delete info;
    mQueue.clear();
    mVoices.clear();
  }
  delete mData;
  mData = nullptr;
  delete mMutex;
  mMutex = nullptr;
  if (sInstance == this) sInstance = nullptr;
}

TSoundManager* TSoundManager::GetInstance() { return sInstance; }

float TSoundManager::GetVolume(int group) const {
  const float master = mMasterVolume;
  if (group == -1) return master;
  TManagerLock lock(mMutex);
  auto found = mGroupVolumes.find(group);
  return found == mGroupVolumes.end() ? master : master * found->second;
}

float TSoundManager::GetVolumeForSoundGroup(int group) {
  TManagerLock lock(mMutex);
  auto found = mGroupVolumes.find(group);
  return found == mGroupVolumes.end() ? mMasterVolume.load() : mMasterVolume * found->second;
}

void TSoundManager::SetVolume(float volume) {
  mMasterVolume = volume;
  UpdateAllVolumes();
}

void TSoundManager::SetTypeVolume(int group, float volume) {
  {
    TManagerLock lock(mMutex);
    mGroupVolumes[group] = volume;
  }
  UpdateAllVolumes();
}

void TSoundManager::UpdateAllVolumes() {
  // While paused the stored volumes wait; SystemPause(false) applies them.
  if (mSystemPaused) return;
  TManagerLock lock(mMutex);
  for (const boost::shared_ptr<TSoundInstance>& voice : mVoices) {
    voice->UpdateVolume(GetVolumeForSoundGroup(voice->GetGroupId()));
  }
}

void TSoundManager::RegisterNewSoundInstance(const boost::shared_ptr<TSoundInstance>& voice) {
  if (!voice) return;
  TManagerLock lock(mMutex);
  mVoices.insert(voice);
}

void TSoundManager::KillAllSounds(int group) {
  // Declared before the lock and so destroyed after it is released: a voice whose last reference
  // is here runs its destructor without the manager's mutex held.
  std::vector<boost::shared_ptr<TSoundInstance>> dropped;
  TManagerLock lock(mMutex);
  for (auto it = mVoices.begin(); it != mVoices.end();) {
    // Group -1 stands for all groups here, as it does in PauseAllSounds.
    if (group == -1 || (*it)->GetGroupId() == group) {
      (*it)->Kill(0);
      dropped.push_back(*it);
      it = mVoices.erase(it);
    } else {
      ++it;
    }
  }
}

void TSoundManager::PauseAllSounds(bool pause, int group) {
  TManagerLock lock(mMutex);
  for (const boost::shared_ptr<TSoundInstance>& voice : mVoices) {
    if (group == -1 || voice->GetGroupId() == group) voice->Pause(pause, 0);
  }
}

void TSoundManager::SystemPause(bool pause) {
  if (mSystemPaused == pause) return;
  // Set before the walk, so an update or refill pass that begins meanwhile returns at once.
  mSystemPaused = pause;
  {
    TManagerLock lock(mMutex);
    for (const boost::shared_ptr<TSoundInstance>& voice : mVoices) voice->SystemPause(pause);
  }
  if (!pause) UpdateAllVolumes();
}

void TSoundManager::UpdateSoundInstances() {
  if (mSystemPaused) return;
  TManagerLock lock(mMutex);
  for (auto it = mVoices.begin(); it != mVoices.end();) {
    // The copy keeps the voice alive through the erase, and the iterator moves on first because
    // erasing would invalidate it.
    boost::shared_ptr<TSoundInstance> voice = *it;
    ++it;
    if (voice->IsDonePlaying()) {
      mVoices.erase(voice);
      continue;
    }
    voice->UpdateVolume(GetVolumeForSoundGroup(voice->GetGroupId()));
    voice->Stream();
  }
}

void TSoundManager::RefillVoices() {
  if (mSystemPaused) return;
  TManagerLock lock(mMutex);
  for (const boost::shared_ptr<TSoundInstance>& voice : mVoices) voice->GetVoice()->Refill();
}

void TSoundManager::StopStreaming() {
  // The thread is stopped before FinishOpening, so none of its passes can overlap that call. The
  // mutex is not held, since a pass in progress may need it to finish.
  if (mThread) mThread->KillThreadAndWait();
  if (mData) mData->FinishOpening();
}

void TSoundManager::OnFrameUpdate() {
  // The counter climbs from 0 to 5 over five calls and the sixth delivers the callbacks, so a
  // notice may wait several frames beyond its due time. Poll runs on every call.
  if (mFrameCounter == 5) {
    CallQueuedCallbacks();
    mFrameCounter = 0;
  } else {
    ++mFrameCounter;
  }
  if (mData) mData->Poll();
}

void TSoundManager::CallOnNextUpdate(const SoundDataSourceCallbackInfo& info) {
  TManagerLock lock(mMutex);
  // The queue owns this copy until CallQueuedCallbacks or the destructor deletes it.
  mQueue.push_back(new SoundDataSourceCallbackInfo(info));
}

void TSoundManager::CallQueuedCallbacks() {
  size_t count;
  {
    TManagerLock lock(mMutex);
    // The count is fixed up front, so entries put back below or added by a callback wait for the
    // next round and the loop is sure to end.
    count = mQueue.size();
  }
  for (size_t i = 0; i < count; ++i) {
    SoundDataSourceCallbackInfo* info;
    {
      TManagerLock lock(mMutex);
      if (mQueue.empty()) return;
      info = mQueue.front();
      mQueue.pop_front();
    }
    // The notification runs without the manager's mutex.
    bool keep = false;
    // A notice whose voice, sound or callback is gone is dropped without a call.
    if (info->voice && info->voice->GetSound() && info->callback) {
      // A due time of 0 marks a follow-up source and is reported at once; any other value is
      // compared with the voice's clock. With 2500 due, a reading of 2400 sends the entry to the
      // back of the queue and a reading of 2500 calls OnEndOfData.
      if (info->dueTime == 0) {
        info->callback->OnNextDataSource(info->voice);
      } else if (info->voice->GetClock()->GetTime() >= info->dueTime) {
        info->callback->OnEndOfData(info->voice);
      } else {
        keep = true;
      }
    }
    if (keep) {
      TManagerLock lock(mMutex);
      mQueue.push_back(info);
    } else {
      delete info;
    }
  }
}

void TSoundManager::NextSound(const boost::shared_ptr<TSoundInstance>& voice,
                              const boost::shared_ptr<TSound>& sound) {
  // Swaps only the sound the instance refers to; the voice's data queue is not touched.
  if (voice && sound) voice->SetSound(sound);
}

bool TSoundManager::HasDevice() const { return TSoundManagerData::HasDevice(); }

size_t TSoundManager::GetVoiceCount() {
  TManagerLock lock(mMutex);
  return mVoices.size();
}

}  // namespace QL51
