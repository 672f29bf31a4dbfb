#include "zv/game_state.h"

#include <climits>

#include "core/gamestate/game_state_data.h"
#include "zv/platform.h"
#include "zv/sound_manager.h"
#include "zv/window_manager.h"

namespace QL51 {

TGameState* TGameStateData::mGameState = nullptr;

std::vector<TGameStateHandler*>& TGameStateData::Handlers() {
  static std::vector<TGameStateHandler*> sHandlers;
  return sHandlers;
}

namespace {

// The registry belongs to the running engine: it is made once the platform
// object exists (whose construction attaches the UI script that receives the
// registry's Lua functions).
bool UiScriptReady() { return TPlatform::GetInstance() != nullptr; }

}  // namespace

TGameState* TGameState::GetInstance() {
  if (!TGameStateData::mGameState && UiScriptReady()) {
    TGameStateData::mGameState = new TGameState();
    RegisterGameStateLuaFunctions();
  }
  return TGameStateData::mGameState;
}

void TGameState::Delete() {
  // Taken out of the class-wide list first, so that a handler that sets a
  // state or registers another one while shutting down cannot disturb the
  // walk.
  std::vector<TGameStateHandler*> handlers;
  handlers.swap(TGameStateData::Handlers());
  for (TGameStateHandler* handler : handlers) {
    handler->ShutdownHandler();
    delete handler;
  }
  delete TGameStateData::mGameState;
  TGameStateData::mGameState = nullptr;
}

void TGameState::RegisterHandler(TGameStateHandler* handler) {
  if (handler) TGameStateData::Handlers().push_back(handler);
}

TGameState::TGameState() : mData(new TGameStateData()) {}

TGameState::~TGameState() { delete mData; }

void TGameState::SetState(str key, str value) {
  if (key.bytes() >= 2 && key.get_utf8()[0] == '+' && key.get_utf8()[1] == '+') {
    key = str(key.get_utf8() + 2);
    const int current = GetState(key).to_int();
    value = str::getFormatted("%d", current == INT_MAX ? current : current + 1);
  }

  str& stored = mData->mStates[key];
  const str previous = stored;
  stored = value;

  // Indexed, not iterated: a handler may register another one meanwhile.
  std::vector<TGameStateHandler*>& handlers = TGameStateData::Handlers();
  for (size_t i = 0; i < handlers.size(); ++i) {
    if (handlers[i]->SetState(key.get_utf8(), value.get_utf8())) return;
  }

  if (key == kMute) {
    const bool wasMuted = previous.to_int() != 0;
    const bool muted = value.to_int() != 0;
    TSoundManager* sound = TSoundManager::GetInstance();
    if (!sound || wasMuted == muted) return;
    if (muted) {
      mData->mSavedVolume = sound->GetVolume(-1);
      sound->SetVolume(0.0f);
    } else {
      sound->SetVolume(mData->mSavedVolume);
      mData->mSavedVolume = 0.0f;
    }
  }
}

void TGameState::SetState(str key, int value) { SetState(key, str::getFormatted("%d", value)); }

str TGameState::GetState(str key) {
  str value = mData->mStates[key];
  std::vector<TGameStateHandler*>& handlers = TGameStateData::Handlers();
  for (size_t i = 0; i < handlers.size(); ++i) {
    // Copied at once: a handler may answer from a buffer that its next call
    // reuses.
    const char* answer = handlers[i]->GetState(key.get_utf8(), value.get_utf8());
    value = str(answer);
  }
  return value;
}

bool TGameState::QueryMuteGame() {
  std::vector<TGameStateHandler*>& handlers = TGameStateData::Handlers();
  for (size_t i = 0; i < handlers.size(); ++i) {
    if (handlers[i]->QueryMuteGame()) return true;
  }
  return GetState(kMute).to_int() != 0;
}

bool TGameState::QueryRestartMode() {
  std::vector<TGameStateHandler*>& handlers = TGameStateData::Handlers();
  for (size_t i = 0; i < handlers.size(); ++i) {
    if (handlers[i]->QueryRestartMode()) return true;
  }
  return false;
}

bool TGameState::QueryJumpToMenu() {
  std::vector<TGameStateHandler*>& handlers = TGameStateData::Handlers();
  for (size_t i = 0; i < handlers.size(); ++i) {
    if (handlers[i]->QueryJumpToMenu()) return true;
  }
  return false;
}

}  // namespace QL51
