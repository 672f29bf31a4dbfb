// The game-state handlers that turn the game's measurement commands into
// named status blocks, and the two sinks for finished blocks:
//
//   "begin-status" <name>        a status block, written at its end key;
//   "begin-session" <name>       a session block (the same name adds to the
//                                same block), written at shutdown;
//   "begin-elapsed(N)" <name>    an elapsed block, written once N minutes of
//                                play time (all sessions) have passed; one
//                                already passed in earlier sessions is
//                                dropped with its commands;
//   "add-state" / "add-timer" / "add-value" <value>
//                                a state's text, a timer's seconds, a fixed
//                                text, read when the block is written;
//   a key beginning "end-"       closes the block.
//
// Inside a block every key is consumed. Outside, "userdatadir" and
// "outputfile" place the output files ("metrics.txt", "time.dat") and
// every other state is kept with its timer. Main thread only.
#pragma once

#include <map>
#include <vector>

#include "zv/game_data.h"
#include "zv/game_state.h"

namespace QL51 {

// A block value with fixed text ("add-value").
class TConstValue : public TGameStateValue {
 public:
  explicit TConstValue(str text) : mText(text) {}
  str GetValue(const TGameData& data) const override;

 private:
  str mText;
};

class TMetricsGameStateHandler : public TGameStateHandler {
 public:
  TMetricsGameStateHandler();
  // Releases the blocks. Writing is the concrete handler's, so its own
  // destructor writes the due blocks first (FinishSession).
  ~TMetricsGameStateHandler() override;
  TMetricsGameStateHandler(const TMetricsGameStateHandler&) = delete;
  TMetricsGameStateHandler& operator=(const TMetricsGameStateHandler&) = delete;

  // True when the key was consumed by the block language.
  bool SetState(const char* key, const char* value) override;
  const char* GetState(const char* key, const char* current) override;
  bool QueryRestartMode() override;
  bool QueryJumpToMenu() override;
  bool QueryMuteGame() override;
  bool QueryPauseGame() override;
  // Writes every session block, in name order.
  void ShutdownHandler() override;

  // Writes the elapsed blocks whose minute mark has passed.
  void CheckElapsedTime();

  TGameData& GetGameData() { return mData; }

 protected:
  virtual void WriteStatusBlock(TStatusBlock& block, TGameData& data) = 0;
  // For the concrete handlers' destructors: writes the due elapsed blocks
  // and saves the play time to "time.dat".
  void FinishSession();
  // An error line "TTolvaneHandlerError,<time stamp>,<text>" in the output
  // file.
  void WriteError(const str& text);

 private:
  enum EBlockMode { kNoBlock = 0, kSessionBlock = 1, kStatusBlock = 2, kElapsedBlock = 3, kPassedBlock = 4 };

  // Each returns the rest of the key: empty when consumed, else the key.
  str ProcessCommands(const str& key, const str& value);
  str ProcessNoBlock(const str& key, const str& value);
  str ProcessBlock(const str& key, const str& value);
  str ProcessNullBlock(const str& key, const str& value);

  TGameData mData;
  EBlockMode mBlockMode;
  bool mElapsedTracking;
  // Owned only in status-block mode; otherwise one of the maps' blocks or
  // the unnamed block.
  TStatusBlock* mCurrentBlock;
  std::map<str, TStatusBlock> mSessionBlocks;
  std::map<unsigned, TStatusBlock> mElapsedBlocks;
  TStatusBlock mNullBlock;
};

// Appends every finished block to the output file as one comma-separated
// line: name, time stamp, values (quoted unless they begin with a digit and
// hold no comma), CR LF. The exit statistics send that file.
class TTolvaneHandler : public TMetricsGameStateHandler {
 public:
  TTolvaneHandler();
  ~TTolvaneHandler() override;

 protected:
  void WriteStatusBlock(TStatusBlock& block, TGameData& data) override;
};

// Sends every finished block as an event of the analytics service, with the
// values named as the bundle's "flurryevents.xml" declares for the block's
// name (a declared name ending in "*" stands for every name it begins).
// Also starts the analytics session and reports an uncaught exception to
// the service before the process ends.
class TFlurryGameStateHandler : public TMetricsGameStateHandler {
 public:
  explicit TFlurryGameStateHandler(const str& applicationKey);
  ~TFlurryGameStateHandler() override;

  // Declares (or replaces) an event and the names of its parameters.
  void AddFlurryEventDescriptor(const str& eventName, const std::vector<str>& parameterNames);
  const std::map<str, std::vector<str>>& GetEventDescriptors() const { return mDescriptors; }

 protected:
  void WriteStatusBlock(TStatusBlock& block, TGameData& data) override;

 private:
  std::map<str, std::vector<str>> mDescriptors;
};

}  // namespace QL51
