/*
 * Takes game state as key and value texts and writes reports from it. A begin- key opens a block,
 * add- keys append values to it and an end- key closes it; outside a block, keys other than the
 * directory and file settings are stored as plain state. A status block is written on closing, a
 * session block at shutdown, and an elapsed block once its minutes have passed. The Query methods
 * serve as the moments for checking that time and answer false.
 */
#include "zv/metrics_handlers.h"

#include <boost/make_shared.hpp>
#include <cstdlib>
#include <cstring>

#include "zv/debug.h"

namespace QL51 {

namespace {

// "add-value": a constant text.
class TConstantValue : public TGameStateValue {
 public:
  explicit TConstantValue(str text) : mText(text) {}
  str GetValue(const TGameData&) const override { return mText; }

 private:
  str mText;
};

bool StartsWith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

TMetricsGameStateHandler::TMetricsGameStateHandler() : mOpenKind(kNoBlock), mOpenMinutes(0) {}

TMetricsGameStateHandler::~TMetricsGameStateHandler() { mData.SaveElapsedTime(); }

// Returns true for keys that belong to a block and false for those handled outside one.
bool TMetricsGameStateHandler::SetState(const char* key, const char* value) {
  if (!key) return false;
  if (!value) value = "";
  if (std::strcmp(key, "begin-status") == 0 || std::strcmp(key, "begin-session") == 0 ||
      StartsWith(key, "begin-elapsed")) {
    mOpen = TStatusBlock(value);
    // Index 6 is the first letter after "begin-": "st" means status, any other "s" means session,
    // and what remains is elapsed.
    mOpenKind = key[6] == 's' && key[7] == 't' ? kStatusBlock : key[6] == 's' ? kSessionBlock : kElapsedBlock;
    mOpenMinutes = 0;
    if (mOpenKind == kElapsedBlock) {
      const char* open = std::strchr(key, '(');
      // "begin-elapsed(5)" gives 5 minutes. Without a bracket the block gets 0 and is due at the
      // next check.
      mOpenMinutes = open ? static_cast<unsigned>(std::strtoul(open + 1, nullptr, 10)) : 0;
    }
    return true;
  }
  if (mOpenKind == kNoBlock) {
    if (std::strcmp(key, "commondatadir") == 0) return false;
    if (std::strcmp(key, "userdatadir") == 0) {
      mData.SetPath(value);
      mData.LoadElapsedTime();
      return false;
    }
    if (std::strcmp(key, "outputfile") == 0) {
      mData.SetOutputFile(value);
      mData.LoadElapsedTime();
      return false;
    }
    mData.SetStateText(key, value);
    mData.UpdateTime(key, value);
    return false;
  }
  if (std::strcmp(key, "add-state") == 0) {
    mOpen.AddValue(boost::make_shared<TStatusValue>(str(value)));
  } else if (std::strcmp(key, "add-timer") == 0) {
    mOpen.AddValue(boost::make_shared<TElapsedTimeValue>(str(value)));
  } else if (std::strcmp(key, "add-value") == 0) {
    mOpen.AddValue(boost::make_shared<TConstantValue>(str(value)));
  } else if (StartsWith(key, "end-")) {
    // The open block decides what happens, not the text after "end-", so any such key closes it.
    switch (mOpenKind) {
      case kStatusBlock: WriteStatusBlock(mOpen); break;
      case kSessionBlock: mSessionBlocks.push_back(mOpen); break;
      case kElapsedBlock: mElapsedBlocks.emplace_back(mOpenMinutes, mOpen); break;
      case kNoBlock: break;
    }
    mOpenKind = kNoBlock;
  }
  // Unknown keys inside a block also end here, so they never reach mData as state.
  return true;
}

const char* TMetricsGameStateHandler::GetState(const char* key, const char* current) {
  return mData.GetTime(key, current);
}

// Values are collected at the time of writing, so a session block reports the state at shutdown
// and not the state when it was declared.
void TMetricsGameStateHandler::WriteStatusBlock(const TStatusBlock& block) {
  std::vector<str> values;
  block.CollectGameStateValues(mData, values);
  mData.Write(block.GetName(), values);
}

void TMetricsGameStateHandler::WriteDueElapsedBlocks() {
  const unsigned elapsed = mData.ElapsedTime();
  for (auto it = mElapsedBlocks.begin(); it != mElapsedBlocks.end();) {
    // Minutes become milliseconds, so a block set for 5 is due at 300000. It is erased once
    // written and therefore appears a single time.
    if (elapsed >= it->first * 60000u) {
      WriteStatusBlock(it->second);
      it = mElapsedBlocks.erase(it);
    } else {
      ++it;
    }
  }
}

bool TMetricsGameStateHandler::QueryRestartMode() {
  WriteDueElapsedBlocks();
  return false;
}

bool TMetricsGameStateHandler::QueryJumpToMenu() {
  WriteDueElapsedBlocks();
  return false;
}

bool TMetricsGameStateHandler::QueryMuteGame() {
  WriteDueElapsedBlocks();
  return false;
}

bool TMetricsGameStateHandler::QueryPauseGame() {
  WriteDueElapsedBlocks();
  return false;
}

void TMetricsGameStateHandler::ShutdownHandler() {
  for (const TStatusBlock& block : mSessionBlocks) WriteStatusBlock(block);
  // Emptied so that a second shutdown call does not write the session blocks again.
  mSessionBlocks.clear();
  mShutdown = true;
}

TTolvaneHandler::TTolvaneHandler() { mData.SetOutputFile("metrics.txt"); }

TFlurryGameStateHandler::TFlurryGameStateHandler(const str& gameId) : mGameId(gameId) {
  zvWriteDbg(str::getFormatted("Analytics session started for game %s (no analytics client on this platform)",
                               gameId));
}

void TFlurryGameStateHandler::AddFlurryEventDescriptor(const str& eventName,
                                                       const std::vector<str>& parameterNames) {
  // The description is only stored; nothing is sent from here.
  mEvents.emplace_back(eventName, parameterNames);
}

}  // namespace QL51
