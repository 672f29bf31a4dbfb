// The allocator set at start-up keeps a frame's freed scene blocks for the
// next frame; with the setting off the C library gives them back as usual.
// When memory runs short every freed page goes back. Each case runs in a
// child process, as the allocator's settings last for the whole process.
#include "hostkit/allocator.h"

#include <gtest/gtest.h>
#include <malloc.h>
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


TEST(Allocator, FreedPicturesGoBackWhenMemoryRunsShort) {
  if (kOwnAllocator) GTEST_SKIP() << "a sanitizer's allocator has no such settings";
  EXPECT_EQ(PicturesGivenBackInAChild(), 0);
}

}  // namespace
