/*
 * Turns a stream of key/value game states into metrics records: commands open a block, add values
 * to it and close it, while keys that are no command update the stored game data. Status blocks
 * are written at their end key, session blocks at shutdown, and elapsed blocks at the first call
 * after their minute mark is reached. The block mode and the current block pointer change together
 * and decide which parser gets the next key.
 */
#include <boost/make_shared.hpp>
#include <cstdlib>
#include <cstring>

#include "zv/metrics_handlers.h"

namespace QL51 {

namespace {

bool StartsWith(const str& text, const char* prefix) {
  return std::strncmp(text.get_utf8(), prefix, std::strlen(prefix)) == 0;
}

const char kBeginElapsed[] = "begin-elapsed";

}  // namespace

str TConstValue::GetValue(const TGameData&) const { return mText; }

TMetricsGameStateHandler::TMetricsGameStateHandler()
    : mBlockMode(kNoBlock), mElapsedTracking(false), mCurrentBlock(nullptr) {}

TMetricsGameStateHandler::~TMetricsGameStateHandler() {
  // Only a status block is allocated on its own; the other blocks belong to the maps or to the
  // handler itself and must not be deleted here.
  if (mBlockMode == kStatusBlock) delete mCurrentBlock;
}

void TMetricsGameStateHandler::FinishSession() {
  // Due blocks go out before the time is saved, because a later session skips every mark that the
  // stored time already covers.
  CheckElapsedTime();
  mData.SaveElapsedTime();
}

void TMetricsGameStateHandler::WriteError(const str& text) { mData.Write("TTolvaneHandlerError", {text}); }

bool TMetricsGameStateHandler::SetState(const char* key, const char* value) {
  // Runs before the key is handled, so a block that falls due is written with the data as it was
  // before this change.
  CheckElapsedTime();
  const str name = key ? key : "";
  const str text = value ? value : "";
  str rest = ProcessCommands(name, text);
  // Inside a block no key falls through.
  if (mBlockMode != kNoBlock) rest = str();
  // Empty means the key was consumed as a command. A null or empty key ends here too, since it
  // comes back unchanged.
  if (rest.empty()) return true;
  if (rest == str("commondatadir")) return false;
  if (rest == str("userdatadir")) {
    mData.SetPath(text);
    mData.LoadElapsedTime();
    // Until this is set, CheckElapsedTime writes no block, however many have been defined.
    mElapsedTracking = true;
    return false;
  }
  if (rest == str("outputfile")) {
    mData.SetOutputFile(text);
    mData.LoadElapsedTime();
    mElapsedTracking = true;
    return false;
  }
  mData.UpdateTime(name.get_utf8(), text.get_utf8());
  mData.SetStateText(name, text);
  return false;
}

str TMetricsGameStateHandler::ProcessCommands(const str& key, const str& value) {
  switch (mBlockMode) {
    case kNoBlock: return ProcessNoBlock(key, value);
    case kPassedBlock: return ProcessNullBlock(key, value);
    default: return ProcessBlock(key, value);
  }
}

str TMetricsGameStateHandler::ProcessNoBlock(const str& key, const str& value) {
  if (key == str("begin-status")) {
    mBlockMode = kStatusBlock;
    mCurrentBlock = new TStatusBlock(value);
    return str();
  }
  if (key == str("begin-session")) {
    mBlockMode = kSessionBlock;
    // A repeated session name finds its existing block, so new values join the earlier ones. Map
    // elements keep their address when others are inserted, which keeps the pointer valid.
    mCurrentBlock = &mSessionBlocks[value];
    mCurrentBlock->SetName(value);
    return str();
  }
  if (StartsWith(key, kBeginElapsed)) {
    // One separator character follows the word: "begin-elapsed(15)".
    const char* number = key.bytes() > 14 ? key.get_utf8() + 14 : "";
    // In "begin-elapsed(15)" the digits start at index 14 and atoi stops at the bracket, giving
    // 15. Text without digits gives 0 and is reported below.
    const unsigned minutes = static_cast<unsigned>(std::atoi(number));
    if (minutes == 0) {
      WriteError("Incorrect time value in: " + key);
      // Its commands up to the end key are swallowed with nothing to add to.
      mBlockMode = kPassedBlock;
      mCurrentBlock = &mNullBlock;
      return str();
    }
    // With 960000 stored, 960000 / 60000 is 16, so a mark of 15 is passed over and a mark of 17 is
    // kept.
    if (minutes <= mData.StoredElapsedTime() / 60000u) {
      mBlockMode = kPassedBlock;
      mCurrentBlock = &mNullBlock;
      return str();
    }
    mBlockMode = kElapsedBlock;
    mCurrentBlock = &mElapsedBlocks[minutes];
    mCurrentBlock->SetName(value);
    return str();
  }
  return key;
}

str TMetricsGameStateHandler::ProcessBlock(const str& key, const str& value) {
  // Any key with this prefix closes the open block; the rest of the key is not compared with the
  // one that began it.
  if (StartsWith(key, "end-")) {
    if (mBlockMode == kStatusBlock) {
      WriteStatusBlock(*mCurrentBlock, mData);
      delete mCurrentBlock;
    } else if (mBlockMode != kSessionBlock && mBlockMode != kElapsedBlock) {
      WriteError("Unexpected state in ProcessBlock: " + key);
    }
    mCurrentBlock = nullptr;
    mBlockMode = kNoBlock;
    return str();
  }
  if (key == str("add-state")) {
    mCurrentBlock->AddValue(boost::make_shared<TStatusValue>(value));
  } else if (key == str("add-timer")) {
    mCurrentBlock->AddValue(boost::make_shared<TElapsedTimeValue>(value));
  } else if (key == str("add-value")) {
    mCurrentBlock->AddValue(boost::make_shared<TConstValue>(value));
  } else {
    // SetState blanks this while the block is open, so an unknown key inside a block is dropped
    // and still counts as handled.
    return key;
  }
  return str();
}

str TMetricsGameStateHandler::ProcessNullBlock(const str& key, const str&) {
  if (StartsWith(key, "end-")) {
    mBlockMode = kNoBlock;
    mCurrentBlock = nullptr;
  }
  return str();
}

const char* TMetricsGameStateHandler::GetState(const char* key, const char* current) {
  CheckElapsedTime();
  return mData.GetTime(key, current);
}

bool TMetricsGameStateHandler::QueryRestartMode() {
  CheckElapsedTime();
  return false;
}

bool TMetricsGameStateHandler::QueryJumpToMenu() {
  CheckElapsedTime();
  return false;
}

bool TMetricsGameStateHandler::QueryMuteGame() {
  CheckElapsedTime();
  return false;
}

bool TMetricsGameStateHandler::QueryPauseGame() {
  CheckElapsedTime();
  return false;
}

void TMetricsGameStateHandler::ShutdownHandler() {
  // Taken out first: each is written once, even when shut down twice.
  std::map<str, TStatusBlock> blocks;
  blocks.swap(mSessionBlocks);
  // The open block's element has moved to the local map, so the pointer would dangle once this
  // method returns.
  if (mBlockMode == kSessionBlock) {
    mBlockMode = kNoBlock;
    mCurrentBlock = nullptr;
  }
  for (auto& block : blocks) WriteStatusBlock(block.second, mData);
  TGameStateHandler::ShutdownHandler();
}

void TMetricsGameStateHandler::CheckElapsedTime() {
  // Several marks may have passed since the last call. The loop relies on the blocks being sorted
  // by minutes, so the first one not yet due ends it.
  while (mElapsedTracking && !mElapsedBlocks.empty()) {
    auto first = mElapsedBlocks.begin();
    if (first->first > mData.ElapsedTime() / 60000u) return;
    // A block still being filled is written once its end key has come.
    if (mCurrentBlock == &first->second) return;
    // Copied because the erase destroys the element, and erased before the write so that each
    // block goes out once.
    TStatusBlock block = first->second;
    mElapsedBlocks.erase(first);
    WriteStatusBlock(block, mData);
  }
}

}  // namespace QL51
