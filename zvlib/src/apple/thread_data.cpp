#include "apple/thread_data.h"

#include <cerrno>

#include "zv/thread.h"
#include "zv/tls.h"

namespace QL51 {

namespace {

// What the new thread gets: the thread object and its own share of the flag,
// taken before the creating thread can go on and destroy the object.
struct TThreadStart {
  TThread* thread;
  boost::shared_ptr<bool> exitRequested;
};

}  // namespace

TThreadData::TThreadData() : mExitRequested(new bool(false)), mThread(), mJoinable(false) {
  pthread_attr_init(&mAttributes);
  pthread_attr_setdetachstate(&mAttributes, PTHREAD_CREATE_JOINABLE);
}

TThreadData::~TThreadData() { pthread_attr_destroy(&mAttributes); }

int TThreadData::Start(TThread* thread) {
  if (mJoinable) return EBUSY;
  TThreadStart* start = new TThreadStart{thread, mExitRequested};
  const int error = pthread_create(&mThread, &mAttributes, &TThreadData::ThreadProc, start);
  if (error != 0) {
    delete start;
    return error;
  }
  mJoinable = true;
  return 0;
}

void TThreadData::RequestExit() { __atomic_store_n(mExitRequested.get(), true, __ATOMIC_RELEASE); }

void TThreadData::Join() {
  if (mJoinable) {
    pthread_join(mThread, nullptr);
    mJoinable = false;
  }
  // Cleared also when nothing was joined, so a request made on an idle object
  // does not reach the next start.
  __atomic_store_n(mExitRequested.get(), false, __ATOMIC_RELEASE);
}

void* TThreadData::ThreadProc(void* argument) {
  TThreadStart* start = static_cast<TThreadStart*>(argument);
  zvSetThreadId();
  boost::shared_ptr<bool> exitRequested = start->exitRequested;
  TThread* thread = start->thread;
  delete start;
  thread->Task(exitRequested.get());
  return nullptr;
}

}  // namespace QL51
