// The online services' game-state handlers as far as the engine starts
// them: the metrics handler that turns measurement commands into status
// blocks over the game data, the logging handler that writes finished blocks
// to "metrics.txt" for the exit statistics, and the analytics handler
// (declared events recorded; no analytics client exists on this platform).
// The online services replace them.
#pragma once

#include <utility>
#include <vector>

#include "zv/game_data.h"
#include "zv/game_state.h"

namespace QL51 {

class TMetricsGameStateHandler : public TGameStateHandler {
 public:
  TMetricsGameStateHandler();
  // Saves the stored play time.
  ~TMetricsGameStateHandler() override;

  bool SetState(const char* key, const char* value) override;
  const char* GetState(const char* key, const char* current) override;
  bool QueryRestartMode() override;
  bool QueryJumpToMenu() override;
  bool QueryMuteGame() override;
  bool QueryPauseGame() override;
  // Writes every session block.
  void ShutdownHandler() override;

  TGameData& GetGameData() { return mData; }

 protected:
  virtual void WriteStatusBlock(const TStatusBlock& block);
  // Writes the blocks whose play-time mark has passed.
  void WriteDueElapsedBlocks();

  TGameData mData;

 private:
  enum EBlockKind { kNoBlock, kStatusBlock, kSessionBlock, kElapsedBlock };

  EBlockKind mOpenKind;
  TStatusBlock mOpen;
  unsigned mOpenMinutes;
  std::vector<TStatusBlock> mSessionBlocks;
  std::vector<std::pair<unsigned, TStatusBlock>> mElapsedBlocks;
};

class TTolvaneHandler : public TMetricsGameStateHandler {
 public:
  TTolvaneHandler();
};

class TFlurryGameStateHandler : public TMetricsGameStateHandler {
 public:
  explicit TFlurryGameStateHandler(const str& gameId);

  void AddFlurryEventDescriptor(const str& eventName, const std::vector<str>& parameterNames);

  const str& GetGameId() const { return mGameId; }
  const std::vector<std::pair<str, std::vector<str>>>& GetEvents() const { return mEvents; }

 private:
  str mGameId;
  std::vector<std::pair<str, std::vector<str>>> mEvents;
};

}  // namespace QL51
