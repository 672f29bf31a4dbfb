/*
 * Keeps the play time, named millisecond timers and state texts of a game, and appends timestamped
 * rows to a metrics file. SetPath chooses the folder that holds both the metrics and the play-time
 * file; while it is empty, saving, loading and writing rows do nothing. Total play time is the
 * clock since construction plus what LoadElapsedTime brought in. UpdateTime changes the timers
 * that GetTime and ReadTimer report.
 */
#include "zv/game_data.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/gamestate/csv_row.h"
#include "zv/diagnostic.h"
#include "zv/platform.h"

namespace QL51 {

namespace {

const char kElapsedPrefix[] = "elapsed-time";
const size_t kElapsedPrefixLength = sizeof(kElapsedPrefix) - 1;

bool IsElapsedKey(const char* key) {
  return key && std::strncmp(key, kElapsedPrefix, kElapsedPrefixLength) == 0;
}

// The timer an "elapsed-time" key names: whatever follows the prefix and one
// separator character.
str ElapsedTimerName(const char* key) {
  // A key of "elapsed-time:level" yields "level"; the bare prefix, or the prefix with only a
  // separator, yields the empty name.
  const size_t length = std::strlen(key);
  return length > kElapsedPrefixLength + 1 ? str(key + kElapsedPrefixLength + 1) : str();
}

// Signed millisecond arithmetic on the unsigned platform clock, wrapping
// rather than overflowing.
int Plus(int ms, unsigned now) { return static_cast<int>(static_cast<unsigned>(ms) + now); }
int Minus(int ms, unsigned now) { return static_cast<int>(static_cast<unsigned>(ms) - now); }

// True when `name` (already given its leading "/") stays inside the folder
// it is appended to.
bool StaysInFolder(const char* name) {
  const char* rest = name + 1;
  if (*rest == '\0' || *rest == '/') return false;
  const char* part = rest;
  for (const char* p = rest;; ++p) {
    if (*p == '/' || *p == '\\' || *p == '\0') {
      // Only a part of exactly two dots is refused, whether a slash or a backslash ends it:
      // "/a/../b" fails at its second part, while "/a..b" passes.
      if (p - part == 2 && part[0] == '.' && part[1] == '.') return false;
      if (*p == '\0') return true;
      part = p + 1;
    }
  }
}

}  // namespace

TGameData::TGameData()
    : mSessionStart(TPlatform::GetTime()), mStoredElapsed(0), mOutputFile("/metrics.txt") {}

TGameData::~TGameData() { WriteComputerSpecs(); }

// Unsigned subtraction gives the right span across one wrap of the clock: a start of 4294967000
// and a reading of 704 give 1000 ms.
unsigned int TGameData::SessionTime() const { return TPlatform::GetTime() - mSessionStart; }

unsigned int TGameData::ElapsedTime() const { return SessionTime() + mStoredElapsed; }

void TGameData::SaveElapsedTime() {
  if (mTimePath.empty()) return;
  FILE* file = std::fopen(mTimePath.get_utf8(), "wb");
  if (!file) return;
  const unsigned int elapsed = ElapsedTime();
  // Lowest byte first, whatever the machine's own order: 70000 ms is stored as 112, 17, 1, 0,
  // which LoadElapsedTime reassembles.
  const unsigned char bytes[4] = {
      static_cast<unsigned char>(elapsed), static_cast<unsigned char>(elapsed >> 8),
      static_cast<unsigned char>(elapsed >> 16), static_cast<unsigned char>(elapsed >> 24)};
  const bool written = std::fwrite(bytes, 1, sizeof(bytes), file) == sizeof(bytes);
  // Closing comes first in the test so that it runs even after a short write; buffered bytes may
  // also fail only at this point.
  if (std::fclose(file) != 0 || !written) {
    zvWriteError(str::getFormatted("could not write the play time to %s", mTimePath));
  }
}

void TGameData::LoadElapsedTime() {
  if (mTimePath.empty()) return;
  FILE* file = std::fopen(mTimePath.get_utf8(), "rb");
  if (!file) return;
  unsigned char bytes[4];
  const size_t count = std::fread(bytes, 1, sizeof(bytes), file);
  std::fclose(file);
  // A short file replaces only the low-order bytes it holds.
  for (size_t i = 0; i < count; ++i) {
    const unsigned shift = static_cast<unsigned>(i) * 8;
    mStoredElapsed = (mStoredElapsed & ~(0xFFu << shift)) | (static_cast<unsigned>(bytes[i]) << shift);
  }
  if (count < sizeof(bytes)) {
    zvWriteWarning(str::getFormatted("%s holds %d of 4 bytes", mTimePath, static_cast<int>(count)));
  }
}

str TGameData::GetTimeStamp() const {
  const std::time_t now = std::time(nullptr);
  std::tm local = {};
  localtime_r(&now, &local);
  // The stamp itself holds commas, so it fills three columns of a row: date, time and whole
  // seconds played.
  return str::getFormatted("%02d.%02d.%04d,%02d:%02d:%02d,%d", local.tm_mday, local.tm_mon + 1,
                           local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec,
                           static_cast<int>(ElapsedTime() / 1000));
}

void TGameData::SetPath(str folder) {
  mFolder = folder;
  if (mFolder.empty()) {
    mMetricsPath = str();
    mTimePath = str();
  } else {
    mMetricsPath = mFolder + mOutputFile;
    mTimePath = mFolder + "/time.dat";
  }
  TPlatform::SetConfig("collectspecs", mFolder);
}

void TGameData::SetOutputFile(str name) {
  // An empty name becomes "/" here and is then refused below.
  if (name.get_utf8()[0] != '/') name = "/" + name;
  // The name arrives from scripts: it may only name a file inside the folder.
  if (!StaysInFolder(name.get_utf8())) {
    zvWriteWarning(str::getFormatted("output file \"%s\" refused: not a file inside the user data folder; still %s",
                                     name, mOutputFile));
    return;
  }
  mOutputFile = name;
  // Without a folder only the name is kept; SetPath joins the two later.
  if (!mFolder.empty()) mMetricsPath = mFolder + mOutputFile;
}

void TGameData::Write(str name, const std::vector<str>& values) {
  if (mMetricsPath.empty()) return;
  const str row = CsvRow(name, GetTimeStamp(), values);
  FILE* file = std::fopen(mMetricsPath.get_utf8(), "ab");
  if (!file) return;
  std::fwrite(row.get_utf8(), 1, static_cast<size_t>(row.bytes()), file);
  std::fclose(file);
}

const char* TGameData::GetTime(const char* key, const char* current) {
  if (!IsElapsedKey(key)) return current;
  const str name = ElapsedTimerName(key);
  mTimers[name];
  // Per thread and bounded: "%12d" of any int fits, and no other thread's
  // call can overwrite the text while this one reads it.
  thread_local char sBuffer[16];
  std::snprintf(sBuffer, sizeof(sBuffer), "%12d", ReadTimer(name));
  return sBuffer;
}

// A key with the elapsed prefix sets its timer and stops it. For a plain key, which is itself the
// timer name, "0" pauses, text beginning with "restart" counts from zero, and anything else, null
// included, starts a stopped timer.
void TGameData::UpdateTime(const char* key, const char* value) {
  if (!key) return;
  if (!value) value = "";
  const unsigned now = TPlatform::GetTime();
  if (IsElapsedKey(key)) {
    TTimer& timer = mTimers[ElapsedTimerName(key)];
    timer.value = str(value).to_int();
    timer.running = false;
    return;
  }
  TTimer& timer = mTimers[key];
  if (std::strcmp(value, "0") == 0) {
    if (timer.running) {
      timer.value = Plus(timer.value, now);
      timer.running = false;
    }
  } else if (std::strncmp(value, "restart", 7) == 0) {
    timer.value = Minus(0, now);
    timer.running = true;
  } else if (!timer.running) {
    // A running timer stores its value minus the clock, so reading only adds the clock back: 0
    // started at 5000 holds -5000 and reads 3000 at 8000. Stopped there and resumed at 10000, it
    // holds -7000, so the pause is not counted.
    timer.value = Minus(timer.value, now);
    timer.running = true;
  }
}

str TGameData::GetStateText(const str& key) const {
  const std::map<str, str>::const_iterator it = mStates.find(key);
  return it == mStates.end() ? str() : it->second;
}

void TGameData::SetStateText(const str& key, const str& value) { mStates[key] = value; }

int TGameData::ReadTimer(const str& name) const {
  const std::map<str, TTimer>::const_iterator it = mTimers.find(name);
  if (it == mTimers.end()) return 0;
  return it->second.running ? Plus(it->second.value, TPlatform::GetTime()) : it->second.value;
}

}  // namespace QL51
