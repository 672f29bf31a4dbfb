/*
 * Checks the engine's mutex across threads: timed and endless waits, recursion, misuse of Unlock
 * and mutual exclusion. Holder and LockFromOtherThread supply the second thread that contention
 * needs, since the owning thread may lock again without waiting. DebugCapture collects the text
 * that refused calls write, so several tests compare the log as well as the result. A Holder must
 * be declared after its mutex, because its destructor joins a thread that still uses that mutex.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "support/debug_capture.h"
#include "support/quickest.h"
#include "zv/mutex.h"

using QL51::TMutex;

namespace {

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Locks `mutex` on another thread, keeps it for `holdMs`, then unlocks it.
// The constructor returns once the lock is held.
class Holder {
 public:
  Holder(TMutex& mutex, int holdMs) {
    std::promise<void> locked;
    std::future<void> isLocked = locked.get_future();
    mThread = std::thread([this, &mutex, holdMs, &locked] {
      mutex.Lock(-1);
      locked.set_value();
      std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
      mReleasing = true;
      mutex.Unlock();
    });
    isLocked.wait();
  }
  ~Holder() { mThread.join(); }
  // Set just before the holder unlocks.
  std::atomic<bool> mReleasing{false};

 private:
  std::thread mThread;
};

// Unlocks on the same thread that locked, so a successful probe leaves the mutex free again. The
// join comes before `locked` is read, so the plain bool needs no synchronisation.
bool LockFromOtherThread(TMutex& mutex, int timeoutMs) {
  bool locked = false;
  std::thread([&] {
    locked = mutex.Lock(timeoutMs);
    if (locked) mutex.Unlock();
  }).join();
  return locked;
}

}  // namespace

TEST(Mutex, HeldLockTimesOutWithItsNameAndMinusOneWaits) {
  TMutex mutex;
  // 300 ms is meant to outlast both failing attempts below, which together need little more than
  // 30 ms.
  Holder holder(mutex, 300);

  zvtest::DebugCapture capture;
  const Clock::time_point start = Clock::now();
  EXPECT_FALSE(mutex.Lock(0));
  EXPECT_FALSE(mutex.Lock(30));
  EXPECT_GE(MsSince(start), 30);
  const std::string log = capture.Text();
  EXPECT_TRUE(log.rfind("Failed to lock TMutex QuintaLoomMutex.", 0) == 0) << log;
  // One line per failed attempt, each naming the same mutex.
  const std::string firstLine = log.substr(0, log.find('\n') + 1);
  EXPECT_EQ(log, firstLine + firstLine);
  EXPECT_EQ(firstLine.back(), '\n');
  EXPECT_EQ(firstLine[firstLine.size() - 2], '.');

  EXPECT_TRUE(mutex.Lock(-1));
  // The flag is set before the holder unlocks, so a Lock(-1) that returned too early would find it
  // false.
  EXPECT_TRUE(holder.mReleasing);
  mutex.Unlock();
}

// A lock that missed the release would wait out its two seconds every time.
TEST(Mutex, TimedLockSucceedsSoonAfterRelease) {
  TMutex mutex;
  const auto quickest = zvtest::Quickest(3, std::chrono::milliseconds(500), [&] {
    Holder holder(mutex, 20);
    const Clock::time_point start = Clock::now();
    // The holder lets go after about 20 ms, which leaves a wide margin below the 500 ms limit.
    EXPECT_TRUE(mutex.Lock(2000));
    const auto took = Clock::now() - start;
    mutex.Unlock();
    return took;
  });
  EXPECT_LT(quickest, std::chrono::milliseconds(500));
}

TEST(Mutex, RecursiveLockNeedsEveryUnlock) {
  TMutex mutex;
  ASSERT_TRUE(mutex.Lock(-1));
  ASSERT_TRUE(mutex.Lock(0));
  zvtest::DebugCapture capture;
  EXPECT_FALSE(LockFromOtherThread(mutex, 0));
  mutex.Unlock();
  // One of the two locks is still held here, so the other thread must be refused again.
  EXPECT_FALSE(LockFromOtherThread(mutex, 0));
  mutex.Unlock();
  EXPECT_TRUE(LockFromOtherThread(mutex, 0));
}

TEST(Mutex, UnlockWithoutLockOnlyWritesADiagnostic) {
  TMutex mutex;
  zvtest::DebugCapture capture;
  mutex.Unlock();
  const std::string log = capture.Text();
  EXPECT_TRUE(log.rfind("Attempt to unlock QuintaLoomMutex.", 0) == 0) << log;
  EXPECT_NE(log.find(" by TMutexData 0x"), std::string::npos) << log;
  EXPECT_NE(log.find(" that does not have lock.\n"), std::string::npos) << log;

  // Nothing was released or miscounted: the mutex locks and unlocks normally.
  ASSERT_TRUE(mutex.Lock(0));
  EXPECT_FALSE(LockFromOtherThread(mutex, 0));
  mutex.Unlock();
  EXPECT_TRUE(LockFromOtherThread(mutex, 0));
}

TEST(Mutex, UnlockByAnotherThreadIsRefused) {
  TMutex mutex;
  Holder holder(mutex, 100);
  zvtest::DebugCapture capture;
  mutex.Unlock();
  // Read before the Lock(0) below, whose own failure would add a line to the capture.
  EXPECT_EQ(capture.Text(), "TMutex::Unlock : Failed with error code Mutex not locked(1)\n");
  // The holder still holds it; its own unlock then frees it.
  EXPECT_FALSE(mutex.Lock(0));
  EXPECT_TRUE(mutex.Lock(2000));
  mutex.Unlock();
}

TEST(Mutex, ExcludesOtherThreads) {
  TMutex mutex;
  long counter = 0;
  auto work = [&] {
    for (int i = 0; i < 20000; ++i) {
      mutex.Lock(-1);
      // A plain long: two threads inside at once could lose increments and end below 2 x 20000 =
      // 40000.
      ++counter;
      mutex.Unlock();
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(counter, 40000);
}
