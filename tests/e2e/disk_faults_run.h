// Starts a program of the build with the test-only library "disk_faults"
// preloaded (disk_faults/disk_faults.c), acting on the files under one
// folder: a full disk, a slow one, or the program killed at a chosen write
// or sync.
#pragma once

#include <cstdlib>
#include <string>

#include "e2e/run_program.h"

namespace e2e {

inline void PreloadDiskFaults(Run& run, const std::string& folder) {
  std::string& preload = run.env["LD_PRELOAD"];
  preload = preload.empty() ? std::string(ZV_DISK_FAULTS) : std::string(ZV_DISK_FAULTS) + ":" + preload;
  run.env["DISK_FAULTS_FOLDER"] = folder;
  // The sanitizer's runtime need not come first among the libraries.
  const char* asan = std::getenv("ASAN_OPTIONS");
  run.env["ASAN_OPTIONS"] = std::string(asan ? asan : "") + ":verify_asan_link_order=0";
}

// The disk under the folder is full.
inline void FullDisk(Run& run, const std::string& folder) {
  PreloadDiskFaults(run, folder);
  run.env["DISK_FAULTS_FULL"] = "1";
}

// Every read of a file under the folder takes `ms` milliseconds more.
inline void SlowDisk(Run& run, const std::string& folder, int ms) {
  PreloadDiskFaults(run, folder);
  run.env["DISK_FAULTS_SLOW_READ_MS"] = std::to_string(ms);
}

// The disk under the folder has room for `bytes` more and then is full.
inline void RoomOnDisk(Run& run, const std::string& folder, long bytes) {
  PreloadDiskFaults(run, folder);
  run.env["DISK_FAULTS_ROOM"] = std::to_string(bytes);
}

// The program is killed at the n-th write or sync under the folder, before
// it or just after it; n = 0 kills nothing and lists them all
// ("disk_faults: <n> <call> <file>").
inline void KillAtWrite(Run& run, const std::string& folder, long n, bool after) {
  PreloadDiskFaults(run, folder);
  run.env["DISK_FAULTS_KILL_AT"] = std::to_string(n);
  if (after) run.env["DISK_FAULTS_KILL_AFTER"] = "1";
}

}  // namespace e2e
