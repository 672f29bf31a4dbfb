/*
 * Hands thread control to TThreadData; destruction requests exit and joins before freeing that
 * data.
 */
#include "zv/thread.h"

#include "apple/thread_data.h"

namespace QL51 {

TThread::TThread() : mData(new TThreadData) {}

TThread::~TThread() {
  KillThreadAndWait();
  delete mData;
  mData = nullptr;
}

void TThread::ExitRequest() {
  if (mData) mData->RequestExit();
}

// The priority is ignored; the result is 0 or an error code, EBUSY before a join.
int TThread::StartTask(EPriority) { return mData->Start(this); }

void TThread::KillThreadAndWait() {
  if (!mData) return;
  ExitRequest();
  mData->Join();
}

bool TThread::IsExitRequested(const bool* exitRequested) {
  return __atomic_load_n(exitRequested, __ATOMIC_ACQUIRE);
}

}  // namespace QL51
