#include "razu5/application/swt_application.h"

#include "razu5/data/swt_asset_manager.h"
#include "razu5/game/swt_game.h"
#include "razu5/sound/swt_sound_manager.h"
#include "zv/window_manager.h"

swtApplication* swtApplication::mInstance = nullptr;

void swtApplication::create(int width, int height) {
  if (!mInstance) mInstance = new swtApplication(width, height);
}

void swtApplication::free() {
  delete mInstance;
  mInstance = nullptr;
}

swtApplication::swtApplication(int width, int height) : mWidth(width), mHeight(height) {}

swtApplication::~swtApplication() {
  if (mGame) mGame->onEnd();
  delete mGame;
  delete mAssets;
  delete mSounds;
}

void swtApplication::init(int, bool, const char*, const char*, const char*, const char*) {
  // The sound manager resolves names through the catalogue, so the catalogue
  // comes first.
  if (!mAssets) mAssets = new swtAssetManager();
  if (!mSounds) mSounds = new swtSoundManager();
}

void swtApplication::setGame(swtGame* game) {
  if (game == mGame) return;
  delete mGame;
  mGame = game;
}

void swtApplication::onUpdate(float seconds) {
  if (QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance()) manager->Update(seconds);
  if (mGame) mGame->update(-1);
}

void swtApplication::registerWindowClass(const swtString& name, QL51::TClassId classId) {
  if (QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance()) manager->AddWindowType(name, classId);
}
