/*
 * Runs real threads through the thread wrapper, the process-wide thread numbers and the
 * thread-local slot. FunctionThread turns a callable into a task; a test starts it with StartTask,
 * spins until an atomic shows that the body has run, and stops it with KillThreadAndWait. That
 * call joins the thread, so counters read after it are final. The callables capture locals by
 * reference, so those locals are declared before the thread object and outlive it.
 */
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <thread>

#include "zv/thread.h"
#include "zv/tls.h"

using QL51::TThread;

namespace {

class FunctionThread : public TThread {
 public:
  explicit FunctionThread(std::function<void(bool*)> body) : mBody(std::move(body)) {}
  // Must stop the thread here: once this destructor returns, mBody is destroyed and Task is no
  // longer this class's, while a running thread would still use both.
  ~FunctionThread() override { KillThreadAndWait(); }
  void Task(bool* exitRequested) override { mBody(exitRequested); }

 private:
  std::function<void(bool*)> mBody;
};

// Entry point for a plain pthread, which never passes through TThread and so is given no number.
void* ReadThreadIdRaw(void* out) {
  *static_cast<int*>(out) = QL51::zvThreadId();
  return nullptr;
}

}  // namespace

// First in this file: the numbers are handed out process-wide, and the test
// needs to see the first worker.
TEST(ThreadNumbers, MainIsZeroFirstWorkerOneRawThreadZero) {
  // Survives repeated runs within one process, where the first worker's number is already taken.
  static bool sNumbersHandedOut = false;
  if (sNumbersHandedOut) GTEST_SKIP() << "numbers are handed out once per process";
  sNumbersHandedOut = true;
  // The main thread takes its number before any worker exists, which makes it 0.
  QL51::zvSetThreadId();
  EXPECT_EQ(QL51::zvThreadId(), 0);

  std::atomic<int> workerId{-1};
  {
    // Leaving the block destroys the worker and so joins it, which is why workerId can be checked
    // right after.
    FunctionThread worker([&](bool*) { workerId = QL51::zvThreadId(); });
    ASSERT_EQ(worker.StartTask(), 0);
  }
  EXPECT_EQ(workerId, 1);

  int rawId = -1;
  pthread_t raw;
  ASSERT_EQ(pthread_create(&raw, nullptr, &ReadThreadIdRaw, &rawId), 0);
  pthread_join(raw, nullptr);
  // An unnumbered thread reads 0 as well, so 0 alone does not prove that the caller is the main
  // thread.
  EXPECT_EQ(rawId, 0);
  EXPECT_EQ(QL51::zvThreadId(), 0);
}

TEST(Thread, ExitRequestEndsTheTaskAndTheThreadCanRunAgain) {
  std::atomic<int> runs{0};
  std::atomic<int> polls{0};
  FunctionThread worker([&](bool* exitRequested) {
    ++runs;
    while (!TThread::IsExitRequested(exitRequested)) {
      ++polls;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  ASSERT_EQ(worker.StartTask(TThread::kPriorityHigh), 0);
  while (polls == 0) std::this_thread::yield();
  // A poll has been counted, so the task is surely running and a second start is refused.
  EXPECT_EQ(worker.StartTask(), EBUSY);
  worker.KillThreadAndWait();
  EXPECT_EQ(runs, 1);

  // The request was cleared after the join: a new run polls again.
  polls = 0;
  ASSERT_EQ(worker.StartTask(), 0);
  while (polls == 0) std::this_thread::yield();
  worker.KillThreadAndWait();
  EXPECT_EQ(runs, 2);
}

TEST(Thread, StopsCleanlyWhetherFinishedOrNeverStarted) {
  {
    FunctionThread idle([](bool*) {});
  }
  std::atomic<bool> done{false};
  FunctionThread quick([&](bool*) { done = true; });
  ASSERT_EQ(quick.StartTask(), 0);
  while (!done) std::this_thread::yield();
  // The task has set done, but its thread may not have ended yet. The first call joins it, the
  // second finds nothing left to join.
  quick.KillThreadAndWait();
  quick.KillThreadAndWait();
}

// A stop that joined nothing (never started, or already joined) must not
// leave the request set for the next start.
TEST(Thread, StopWithoutARunningThreadLeavesNoRequestForTheNextStart) {
  std::atomic<int> sawRequestAtStart{-1};
  // Holds -1 until the task has looked, then 0 or 1 for what it saw.
  FunctionThread worker([&](bool* exitRequested) { sawRequestAtStart = TThread::IsExitRequested(exitRequested); });
  auto runOnce = [&] {
    // Reset before the start, since the new thread may write its answer at once.
    sawRequestAtStart = -1;
    EXPECT_EQ(worker.StartTask(), 0);
    while (sawRequestAtStart == -1) std::this_thread::yield();
    worker.KillThreadAndWait();
  };
  worker.KillThreadAndWait();
  runOnce();
  EXPECT_EQ(sawRequestAtStart, 0) << "stopped before it ever started";

  worker.KillThreadAndWait();
  runOnce();
  EXPECT_EQ(sawRequestAtStart, 0) << "stopped a second time after a join";
}

TEST(ThreadLocalSlot, EachThreadSeesItsOwnValue) {
  QL51::TZvTLS slot;
  EXPECT_EQ(slot.GetValue(), 0);
  slot.SetValue(5);
  int seen = -1;
  std::thread([&] {
    seen = slot.GetValue();
    slot.SetValue(7);
  }).join();
  // The other thread starts from 0 and not from the 5 set here, and its 7 does not come back to
  // this one.
  EXPECT_EQ(seen, 0);
  EXPECT_EQ(slot.GetValue(), 5);
}
