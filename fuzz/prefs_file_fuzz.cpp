// Arbitrary bytes as the content of "user:prefs.dat", read by the chunked
// preferences store: no input may crash it or leave it inconsistent, and
// what it reports for a value must agree with what it copies out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz_support.h"
#include "zv/file.h"
#include "zv/platform.h"
#include "zv/prefs_file.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool Setup() {
  QL51::TPlatform::SetConfig("encryptionkey", "fuzz-key");
  QL51::TFile::SetUserDataDirs("/nonexistent/zv-fuzz-user", "", "");
  return true;
}

void Probe(QL51::TPrefs& prefs, const char* key, int user) {
  const int size = prefs.GetBinary(key, nullptr, 0, user);
  if (size < 0) {
    Check(prefs.GetStr(key, "default", user) == QL51::str("default"));
    return;
  }
  std::vector<char> buffer(static_cast<size_t>(size) + 1);
  Check(prefs.GetBinary(key, buffer.data(), static_cast<unsigned int>(size), user) == 0);
  prefs.GetInt(key, 0, user);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  static const bool ready = Setup();
  (void)ready;
  static char none = 0;
  // The store reads the registered block through the file system, as it
  // would read the file.
  QL51::TFile::AddMemoryFile("user:prefs.dat", size ? const_cast<uint8_t*>(data) : reinterpret_cast<uint8_t*>(&none),
                             static_cast<unsigned int>(size));
  {
    QL51::TPrefs prefs(false);
    const int users = prefs.GetNumUsers();
    Check(users >= 0 && users <= static_cast<int>(QL51::TPrefs::kMaxSlot));
    for (int user = -1; user <= users && user < 4; ++user) {
      for (const char* key : {"a", "name", "level", "curuser", ""}) Probe(prefs, key, user);
    }
    if (users > 0) {
      prefs.DeleteUser(0);
      Check(prefs.GetNumUsers() == users - 1);
    }
    const int next = prefs.GetNumUsers();
    if (next < static_cast<int>(QL51::TPrefs::kMaxSlot)) {
      prefs.SetStr("added", "value", next, false);
      Check(prefs.GetStr("added", "", next) == QL51::str("value"));
    }
  }
  QL51::TFile::AddMemoryFile("user:prefs.dat", nullptr, 0);
  return 0;
}
