// The allocator set at start-up keeps a frame's freed scene blocks for the
// next frame; with the setting off the C library gives them back as usual.
// When memory runs short every freed page goes back. A runway of free heap
// is kept faulted in ahead. Each case runs in a
// child process, as the allocator's settings last for the whole process.
#include "hostkit/allocator.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "hostkit/screen.h"
#include "hostkit/settings.h"
#include "support/sanitizers.h"

namespace {

#if defined(ZV_TEST_ASAN) || defined(ZV_TEST_TSAN)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif

// Takes and frees a frame's worth of blocks the size of Mesa's scene
// blocks, in the order a frame frees them, and answers the bytes of heap
// the allocator gave back to the system on the way. 80 MB: more than the
// library's own threshold can have grown to (twice its largest mapped
// block, 32 MiB), less than the one start-up sets.
size_t HeapGivenBackByAFrame() {
  const size_t kBlock = 66 * 1024;
  std::vector<void*> blocks;
  for (int i = 0; i < 1200; ++i) {
    void* block = std::malloc(kBlock);
    std::memset(block, 1, kBlock);
    blocks.push_back(block);
  }
  const size_t held = mallinfo2().arena;
  for (void* block : blocks) std::free(block);
  const size_t after = mallinfo2().arena;
  return held > after ? held - after : 0;
}

// Starts the video with HOSTKIT_KEEP_FREED_MEMORY set to `setting` in a
// child process; its exit status: 0 freed memory kept, 1 given back, 2 the
// allocator's state did not match.
int FrameInAChild(const char* setting) {
  const pid_t child = fork();
  if (child == 0) {
    setenv("HOSTKIT_KEEP_FREED_MEMORY", setting, 1);
    hostkit::Settings::Load();
    if (!hostkit::Screen::Main().StartVideo()) _exit(3);
    const bool keeps = hostkit::Allocator::KeepsFreedMemory();
    if (keeps != hostkit::Settings::Current().keepFreedMemory) _exit(2);
    _exit(HeapGivenBackByAFrame() ? 1 : 0);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The process's resident bytes.
size_t Resident() {
  long pages = 0, resident = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(statm);
  return size_t(resident) * size_t(sysconf(_SC_PAGESIZE));
}

// In a child process with freed memory kept: 80 MiB of pictures freed
// between blocks still held, so that they leave holes in the heap that
// cannot go from its top, as when a memory warning gives pictures back. Exit status: 0
// their pages stayed resident until GiveBackFreedMemory and went then, 1
// they stayed, 2 they had gone before.
int PicturesGivenBackInAChild() {
  const pid_t child = fork();
  if (child == 0) {
    setenv("HOSTKIT_KEEP_FREED_MEMORY", "1", 1);
    hostkit::Settings::Load();
    if (!hostkit::Screen::Main().StartVideo() || !hostkit::Allocator::KeepsFreedMemory()) _exit(3);
    const size_t kPicture = size_t(4) << 20, kHeld = 64 * 1024;
    std::vector<void*> pictures, held;
    for (int i = 0; i < 20; ++i) {
      pictures.push_back(std::malloc(kPicture));
      std::memset(pictures.back(), 1, kPicture);
      held.push_back(std::malloc(kHeld));
      std::memset(held.back(), 1, kHeld);
    }
    const size_t full = Resident();
    for (void* picture : pictures) std::free(picture);
    const size_t freed = Resident();
    hostkit::Allocator::GiveBackFreedMemory();
    const size_t given = Resident();
    for (void* block : held) std::free(block);
    if (freed + (size_t(8) << 20) < full) _exit(2);
    _exit(given + (size_t(72) << 20) < freed ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(Allocator, FreedSceneBlocksStayForTheNextFrameOnceTheVideoStarts) {
  if (kOwnAllocator) GTEST_SKIP() << "a sanitizer's allocator has no such settings";
  EXPECT_EQ(FrameInAChild("1"), 0);
}

TEST(Allocator, TheSettingOffLeavesTheLibrarysOwnHabitOfGivingThemBack) {
  if (kOwnAllocator) GTEST_SKIP() << "a sanitizer's allocator has no such settings";
  EXPECT_EQ(FrameInAChild("0"), 1);
}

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

TEST(Allocator, FreedPicturesGoBackWhenMemoryRunsShort) {
  if (kOwnAllocator) GTEST_SKIP() << "a sanitizer's allocator has no such settings";
  EXPECT_EQ(PicturesGivenBackInAChild(), 0);
}

}  // namespace
