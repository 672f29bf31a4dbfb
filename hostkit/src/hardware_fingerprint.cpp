/*
 * Keeps one random 64-bit value per root folder in a file, so that later runs get the same one.
 * ForRoot looks in its map first, then in the file, and creates a value when neither has it. A new
 * value is written under a temporary name and then put in place in one step, so that other
 * processes do not read it half written. When it cannot be kept, the map still holds it for this
 * process.
 */
#include "hostkit/hardware_fingerprint.h"

#include <fcntl.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <fstream>
#include <map>
#include <mutex>

#include "hostkit/folders.h"
#include "hostkit/settings.h"
#include "hostkit/uuid.h"
#include "log.h"

namespace hostkit {

namespace {

constexpr const char* kFileName = "hardware-fingerprint";

// 16 hexadecimal digits and a line end; anything else is damaged.
bool ReadKept(const std::string& path, uint64_t* value, bool* damaged) {
  std::ifstream in(path);
  *damaged = false;
  if (!in) return false;
  std::string line;
  std::getline(in, line);
  bool hex = line.size() == 16 && line.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
  // Sixteen digits fit 64 bits, so stoull cannot overflow. Zero stands for damaged, which is why
  // Create draws again until its value is not zero.
  uint64_t v = hex ? std::stoull(line, nullptr, 16) : 0;
  if (v == 0) {
    *damaged = true;
    return false;
  }
  *value = v;
  return true;
}

// Writes a new value beside the file, then links it in place; the link fails
// when another process kept its own first, and that one is then used.
uint64_t Create(const std::string& dir, const std::string& path, bool replace) {
  uint64_t value = 0;
  while (value == 0) RandomBytes(&value, sizeof value);
  // Sixteen digits, the line end and the closing null make 18; the null is not written, hence 17
  // below.
  char text[18];
  std::snprintf(text, sizeof text, "%016" PRIx64 "\n", value);
  std::string temp = dir + "/." + kFileName + "-XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    LogWarning("the hardware fingerprint cannot be kept in " + dir + "; it changes every run");
    return value;
  }
  bool wrote = write(fd, text, 17) == 17 && fsync(fd) == 0;
  close(fd);
  // A damaged file has to be overwritten, which rename does and link refuses.
  if (wrote && replace) {
    wrote = rename(temp.c_str(), path.c_str()) == 0;
  } else if (wrote) {
    if (link(temp.c_str(), path.c_str()) != 0) {
      unlink(temp.c_str());
      uint64_t kept = 0;
      bool damaged;
      if (ReadKept(path, &kept, &damaged)) return kept;
      return value;
    }
  }
  // After a link the value lives on under its final name and just the temporary one goes; after a
  // rename nothing is left to remove.
  unlink(temp.c_str());
  if (!wrote) LogWarning("the hardware fingerprint cannot be kept in " + dir + "; it changes every run");
  return value;
}

}  // namespace

uint64_t HardwareFingerprint::ForRoot(const std::string& root) {
  static std::mutex mutex;
  static std::map<std::string, uint64_t> known;
  // Held through the file work too, so that two threads asking for the same root cannot create two
  // values.
  std::lock_guard<std::mutex> lock(mutex);
  auto it = known.find(root);
  if (it != known.end()) return it->second;
  std::string dir = root + "/Library";
  if (Folders::Make(root)) Folders::Make(dir);
  std::string path = dir + "/" + kFileName;
  uint64_t value = 0;
  bool damaged = false;
  if (!ReadKept(path, &value, &damaged)) {
    if (damaged) LogWarning(path + " is damaged; a new hardware fingerprint replaces it");
    value = Create(dir, path, damaged);
  }
  known[root] = value;
  return value;
}

uint64_t HardwareFingerprint::Get() { return ForRoot(Folders::Home()); }

}  // namespace hostkit
