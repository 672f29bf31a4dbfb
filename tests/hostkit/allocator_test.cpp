// The allocator set at start-up keeps a frame's freed scene blocks for the
// next frame; with the setting off the C library gives them back as usual.
// Once a memory warning has reached the application every freed page goes
// back. Each case runs in a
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
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "hostkit/application.h"
#include "hostkit/screen.h"
#include "hostkit/settings.h"
#include "support/sanitizers.h"
#include "support/test_paths.h"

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

// The application of PicturesGivenBackInAChild: 80 MiB of pictures made at
// launch between blocks still held, so that freeing them leaves holes in
// the heap that cannot go from its top, and freed by the delegate when a
// memory warning comes, as the game gives its pictures back. The process's
// resident bytes when they were made, when the delegate had freed them, and
// at the end.
struct PictureFigures {
  size_t full = 0, freed = 0, after = 0;
  std::vector<void*> pictures, held;
};
PictureFigures& Figures() {
  static PictureFigures figures;
  return figures;
}

class PicturesDelegate : public hostkit::ApplicationDelegate {
 public:
  void DidFinishLaunching(hostkit::Application&) override {
    const size_t kPicture = size_t(4) << 20, kHeld = 64 * 1024;
    for (int i = 0; i < 20; ++i) {
      Figures().pictures.push_back(std::malloc(kPicture));
      std::memset(Figures().pictures.back(), 1, kPicture);
      Figures().held.push_back(std::malloc(kHeld));
      std::memset(Figures().held.back(), 1, kHeld);
    }
    Figures().full = Resident();
  }
  void DidReceiveMemoryWarning(hostkit::Application&) override {
    for (void* picture : Figures().pictures) std::free(picture);
    Figures().pictures.clear();
    Figures().freed = Resident();
  }
  void WillTerminate(hostkit::Application&) override { Figures().after = Resident(); }
};

// In a child process with freed memory kept, the application above gets a
// memory warning from its input script. Exit status: 0 the pictures' pages
// stayed resident until the delegate had let go of them and went once the
// warning had reached it, 1 they stayed, 2 they had gone before, 3 the run
// did not go as scripted.
int PicturesGivenBackInAChild(const zvtest::TempDir& dir) {
  const pid_t child = fork();
  if (child == 0) {
    const std::string input = dir.file("input.txt");
    if (FILE* script = std::fopen(input.c_str(), "w")) {
      std::fputs("100 memory-warning\n200 terminate\n", script);
      std::fclose(script);
    }
    setenv("HOSTKIT_KEEP_FREED_MEMORY", "1", 1);
    setenv("HOSTKIT_VIRTUAL_CLOCK", "16", 1);
    setenv("HOSTKIT_INPUT", input.c_str(), 1);
    setenv("HOSTKIT_HOME", dir.path().c_str(), 1);
    setenv("HOSTKIT_BUNDLE", dir.path().c_str(), 1);
    hostkit::Application::RegisterDelegateClass("PicturesDelegate",
                                                [] { return std::make_unique<PicturesDelegate>(); });
    char name[] = "spindrell";
    char* argv[] = {name, nullptr};
    if (hostkit::Application::Main(1, argv, "PicturesDelegate") != 0 || !hostkit::Allocator::KeepsFreedMemory()) {
      _exit(3);
    }
    const PictureFigures& f = Figures();
    if (!f.full || !f.freed || !f.after) _exit(3);
    if (f.freed + (size_t(8) << 20) < f.full) _exit(2);
    _exit(f.after + (size_t(72) << 20) < f.freed ? 0 : 1);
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


TEST(Allocator, FreedPicturesGoBackWhenAMemoryWarningHasReachedTheApplication) {
  if (kOwnAllocator) GTEST_SKIP() << "a sanitizer's allocator has no such settings";
  zvtest::TempDir dir;
  EXPECT_EQ(PicturesGivenBackInAChild(dir), 0);
}

}  // namespace
