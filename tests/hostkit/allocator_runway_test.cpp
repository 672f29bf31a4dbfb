// The runway of free heap that hostkit's allocator keeps faulted in ahead:
// laid when the video starts, laid again once the program has used it up,
// and not laid again after a memory warning's give-back until the program
// grows the heap itself. Each case runs in a process started afresh, as the
// allocator's settings last for the whole process.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "hostkit/allocator.h"
#include "hostkit/screen.h"
#include "hostkit/settings.h"
#include "support/sanitizers.h"

// The whole file in a namespace of its own: the test programs compile in
// unity batches.
namespace allocator_runway_test {

#if defined(ZV_TEST_ASAN) || defined(ZV_TEST_TSAN)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif

// Presents frames (as far as the allocator sees them) until the helper
// thread has faulted in `bytes` more than `before` and its block was
// handed over, or five seconds passed; false on the time-out.
bool FramesUntilWarmed(size_t before, size_t bytes) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < until) {
    for (int i = 0; i < 8; ++i) hostkit::Allocator::FramePresented();
    if (hostkit::Allocator::WarmedBytes() >= before + bytes) {
      // One more frame hands the block over.
      hostkit::Allocator::FramePresented();
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// The minor page faults of the calling thread so far.
long Faults() {
  rusage used{};
  getrusage(RUSAGE_THREAD, &used);
  return used.ru_minflt;
}

// Takes a block of `bytes` and writes it whole; answers the pages that
// faulted in meanwhile.
long FaultsOfABlock(size_t bytes, std::vector<void*>* taken) {
  const long before = Faults();
  taken->push_back(std::malloc(bytes));
  std::memset(taken->back(), 1, bytes);
  return Faults() - before;
}

// Starts the video with HOSTKIT_WARM_HEAP set to `mebibytes` in this
// process (a fresh one, so that the heap has no free memory of its own to
// serve a block) and exits. Exit status: 0 the runway was faulted in ahead
// and a block as large as half of it took no page fault; once the program
// grew the heap, using it up, it was laid again, but not after a memory
// warning's give-back until the program grew the heap past that; 1
// nothing was faulted in; 2 a block from the runway faulted pages in; 3 it
// was not laid again once used; 4 it was laid again right after the
// give-back; 5 the video did not start; 6 something was faulted in without
// a runway.
void RunwayAndExit(const char* mebibytes) {
  setenv("HOSTKIT_WARM_HEAP", mebibytes, 1);
  hostkit::Settings::Load();
  if (!hostkit::Screen::Main().StartVideo()) _exit(5);
  const size_t runway = size_t(hostkit::Settings::Current().warmHeapMiB) << 20;
  if (runway == 0) {
    for (int i = 0; i < 64; ++i) hostkit::Allocator::FramePresented();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    _exit(hostkit::Allocator::WarmedBytes() == 0 ? 1 : 6);
  }
  if (!FramesUntilWarmed(0, runway)) _exit(1);
  std::vector<void*> taken;
  // A page or two for the heap's own records, not the 2,048 of the block.
  if (FaultsOfABlock(runway / 2, &taken) > 64) _exit(2);
  // The program takes more than the runway held: the heap grows.
  FaultsOfABlock(runway, &taken);
  if (!FramesUntilWarmed(runway, runway)) _exit(3);
  for (void* block : taken) std::free(block);
  hostkit::Allocator::GiveBackFreedMemory();
  const size_t warmed = hostkit::Allocator::WarmedBytes();
  for (int i = 0; i < 64; ++i) hostkit::Allocator::FramePresented();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  _exit(hostkit::Allocator::WarmedBytes() == warmed ? 0 : 4);
}

TEST(Allocator, ARunwayOfFreeHeapIsFaultedInAheadAndLaidAgainOnceUsed) {
  if (kOwnAllocator) GTEST_SKIP() << "a sanitizer's allocator has no such settings";
  // Each case in a process started afresh, not forked from this one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunwayAndExit("16"), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(RunwayAndExit("0"), ::testing::ExitedWithCode(1), "");
}

}  // namespace allocator_runway_test
