/*
 * Forwards pause, input, time and drawing to the current level and treats a null level as a normal
 * state, in which events are dropped, input answers false and nothing is drawn. Time reaches the
 * level in two steps behind a single pause test, and drawing in three steps inside one 2D block.
 */
#include "razu5/game/swt_game.h"

#include "razu5/game/swt_game_level.h"
#include "zv/platform.h"
#include "zv/renderer.h"

swtGame::~swtGame() {}

void swtGame::onPause(bool paused) {
  if (level) level->onPause(paused);
}

void swtGame::onStart() {
  if (level) level->onStart();
}

void swtGame::onQuit() {
  if (level) level->onQuit();
  // Comes after the level's onQuit, so the level can still finish its work before the exit is
  // requested.
  if (QL51::TPlatform* platform = QL51::TPlatform::GetInstance()) platform->Exit(0);
}

bool swtGame::onKeyDown(char key, unsigned int flags) { return level && level->onKeyDown(key, flags); }
bool swtGame::onKeyUp(char key) { return level && level->onKeyUp(key); }
bool swtGame::onMouseDown(int x, int y) { return level && level->onMouseDown(x, y); }
bool swtGame::onExtendedMouseEvent(int x, int y, int event) {
  return level && level->onExtendedMouseEvent(x, y, event);
}
bool swtGame::onMouseUp(int x, int y) { return level && level->onMouseUp(x, y); }
bool swtGame::onMouseMove(int x, int y) { return level && level->onMouseMove(x, y); }
bool swtGame::onMouseLeave() { return level && level->onMouseLeave(); }

void swtGame::update(int ms) {
  if (!level || level->isPaused()) return;
  // Actors move before the level's own update, which therefore sees their new state.
  level->updateLevel(ms);
  level->update(ms);
}

void swtGame::render() {
  if (!level) return;
  // End2d only closes a block this call opened. Nothing makes a renderer
  // here: where none exists there is no frame to open a block in.
  QL51::TRenderer* renderer = QL51::TRenderer::Exists() ? QL51::TRenderer::GetInstance() : nullptr;
  const bool opened = renderer && renderer->Begin2d();
  level->preRender();
  level->renderLevel();
  level->postRender();
  if (opened) renderer->End2d();
}

void swtGame::loadGameSettings(const char*) {}
