// What the game-state handlers build their measurement records from:
// TGameData keeps the latest value of every state, named stopwatch timers and
// the play time (this session's and, through "time.dat", all sessions'), and
// appends comma-separated rows to a metrics file; a TStatusBlock is a named,
// ordered list of values that make up one row. Main thread only.
#pragma once

#include <map>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "zv/str.h"

namespace QL51 {

class TGameData {
 public:
  TGameData();
  // Writes the computer specifications first.
  ~TGameData();
  TGameData(const TGameData&) = delete;
  TGameData& operator=(const TGameData&) = delete;

  // Milliseconds since this object was made, on the platform clock.
  unsigned int SessionTime() const;
  // SessionTime() plus the play time of earlier sessions read from "time.dat".
  unsigned int ElapsedTime() const;
  // The play time of earlier sessions, as read from "time.dat".
  unsigned int StoredElapsedTime() const { return mStoredElapsed; }
  void SaveElapsedTime();
  void LoadElapsedTime();

  // "dd.mm.yyyy,hh:mm:ss,<elapsed play seconds>" in local time.
  str GetTimeStamp() const;

  // The folder that holds the metrics file and "time.dat". Nothing is read or
  // written before it is set.
  void SetPath(str folder);
  // The metrics file's name inside the folder. A name that would leave the
  // folder is refused (the previous name stays).
  void SetOutputFile(str name);
  // Appends the row `name`, time stamp, values to the metrics file.
  void Write(str name, const std::vector<str>& values);
  // Rows "ComputerSpecFields" and "ComputerSpecs" from the XML description in
  // the configuration value "specs", when there is one.
  void WriteComputerSpecs();

  // A timer reading, right-aligned in 12 characters, for a key beginning
  // "elapsed-time"; otherwise `current`. The text lives in a per-thread buffer
  // that the thread's next call reuses, so read it at once.
  const char* GetTime(const char* key, const char* current);
  // Starts, stops, restarts or sets the timer behind a state change.
  void UpdateTime(const char* key, const char* value);

  // The last value of a state, or the empty text.
  str GetStateText(const str& key) const;
  void SetStateText(const str& key, const str& value);
  // A timer's reading in milliseconds, a running one up to now; 0 when the
  // timer does not exist.
  int ReadTimer(const str& name) const;

 private:
  // A stopped timer holds its accumulated time; a running one holds
  // accumulated time minus the platform time it was last started at, so its
  // reading is that value plus the time now. The flag is kept apart from the
  // value so that a timer started when both are equal still runs.
  struct TTimer {
    int value = 0;
    bool running = false;
  };

  std::map<str, str> mStates;
  std::map<str, TTimer> mTimers;
  unsigned int mSessionStart;
  unsigned int mStoredElapsed;
  str mFolder;
  str mOutputFile;
  str mMetricsPath;
  str mTimePath;
};

// One value of a status block, computed from the game data when the block is
// written.
class TGameStateValue {
 public:
  virtual ~TGameStateValue() = default;
  virtual str GetValue(const TGameData& data) const = 0;
};

// A timer in whole seconds (truncated); "0" for a timer that does not exist.
class TElapsedTimeValue : public TGameStateValue {
 public:
  explicit TElapsedTimeValue(str timerName) : mTimerName(timerName) {}
  str GetValue(const TGameData& data) const override;

 private:
  str mTimerName;
};

// The text of a state; empty when it was never set.
class TStatusValue : public TGameStateValue {
 public:
  explicit TStatusValue(str stateKey) : mStateKey(stateKey) {}
  str GetValue(const TGameData& data) const override;

 private:
  str mStateKey;
};

// A named, ordered list of values: one measurement record. Copies share the
// values.
class TStatusBlock {
 public:
  explicit TStatusBlock(const str& name = str()) : mName(name) {}
  TStatusBlock(const TStatusBlock& other) = default;
  TStatusBlock& operator=(const TStatusBlock& other) = default;
  virtual ~TStatusBlock() = default;

  const str& GetName() const { return mName; }
  void SetName(const str& name) { mName = name; }
  void AddValue(boost::shared_ptr<TGameStateValue> value);
  // Appends each value's text to `out`, in the block's order.
  void CollectGameStateValues(const TGameData& data, std::vector<str>& out) const;

 private:
  str mName;
  std::vector<boost::shared_ptr<TGameStateValue>> mValues;
};

}  // namespace QL51
