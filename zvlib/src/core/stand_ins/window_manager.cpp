#include "core/stand_ins/window_manager.h"

namespace QL51 {

TWindowManager* TWindowManager::sInstance = nullptr;

TWindowManager::TWindowManager() : mScript(nullptr) { sInstance = this; }

TWindowManager::~TWindowManager() {
  if (sInstance == this) sInstance = nullptr;
}

TWindowManager* TWindowManager::GetInstance() { return sInstance; }

void TWindowManager::AttachWindowScript(TWindowScript* script) { mScript = script; }

TWindowScript* TWindowManager::GetScript() const { return mScript; }

}  // namespace QL51
