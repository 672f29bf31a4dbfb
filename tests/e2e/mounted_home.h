// A player's home on a file system of its own: a small tmpfs mounted for the
// test, holding a copy of a home made before, then filled up to its last
// byte or remounted read-only, as a phone's storage that filled up or a
// read-only mount leaves it. The test program moves into a mount namespace
// of its own first, so the mount is seen by it and the games it starts,
// and by nothing else on the machine. Mounting needs the right to (root, or
// a container that lets it): where it is refused, the home says why
// (Refused) and the test skips with that reason.
#pragma once

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/test_paths.h"

namespace e2e {

class MountedHome {
 public:
  enum Fault { kFull, kReadOnly };

  // A tmpfs of `bytes` at <dir>/disk holding a copy of the home `staged`,
  // then made full or read-only.
  MountedHome(const std::string& staged, long bytes, Fault fault) : mPath(mDir.path() + "/disk") {
    std::filesystem::create_directories(mPath);
    if (!OwnMountNamespace(&mRefused)) return;
    const std::string size = "size=" + std::to_string(bytes);
    if (mount("none", mPath.c_str(), "tmpfs", 0, size.c_str()) != 0) {
      mRefused = "mounting a tmpfs is not permitted here: " + std::string(std::strerror(errno));
      return;
    }
    mMounted = true;
    std::filesystem::copy(staged, mPath, std::filesystem::copy_options::recursive);
    if (fault == kFull) {
      // Written until the disk takes no more.
      std::ofstream filler(mPath + "/filler", std::ios::binary);
      const std::vector<char> block(4096, '\0');
      while (filler.write(block.data(), std::streamsize(block.size()))) filler.flush();
    } else if (mount(nullptr, mPath.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
      mRefused = "remounting the tmpfs read-only is not permitted here: " + std::string(std::strerror(errno));
    }
  }
  ~MountedHome() {
    if (mMounted) umount2(mPath.c_str(), MNT_DETACH);
  }
  MountedHome(const MountedHome&) = delete;
  MountedHome& operator=(const MountedHome&) = delete;

  // The home, to give the game as HOSTKIT_HOME.
  const std::string& Path() const { return mPath; }
  // Why the file system could not be made as asked; empty when it was.
  const std::string& Refused() const { return mRefused; }
  // Bytes free on it.
  long Free() const {
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(mPath, error);
    return error ? -1 : long(space.available);
  }

 private:
  // Once for the test program: its mounts from then on are its own, and
  // none of them reach the machine's.
  static bool OwnMountNamespace(std::string* refused) {
    static const std::string why = [] {
      if (unshare(CLONE_NEWNS) != 0) {
        return "a mount namespace of its own is not permitted here: " + std::string(std::strerror(errno));
      }
      if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return "the mounts cannot be made private here: " + std::string(std::strerror(errno));
      }
      return std::string();
    }();
    *refused = why;
    return why.empty();
  }

  zvtest::TempDir mDir;
  std::string mPath;
  std::string mRefused;
  bool mMounted = false;
};

}  // namespace e2e
