/*
 * Builds and frees a level's actor list, borrows the application's managers, which stay null
 * without an application, and passes drawing and unpaused time to the actors.
 */
#include "razu5/game/swt_game_level.h"

#include "razu5/application/swt_application.h"

swtGameLevel::swtGameLevel() : actors(new swtActorList()) {
  if (swtApplication* application = swtApplication::mInstance) {
    assets = application->getAssetManager();
    sounds = application->getSoundManager();
  }
}

swtGameLevel::~swtGameLevel() {
  actors->free();
  delete actors;
}

void swtGameLevel::onStart() {
  started = true;
  paused = false;
}

void swtGameLevel::renderLevel() { actors->render(); }

void swtGameLevel::updateLevel(int ms) {
  if (!paused) actors->update(ms);
}
