#include "razu5/game/swt_game_window.h"

#include "razu5/application/swt_application.h"
#include "razu5/game/swt_game.h"
#include "zv/window_manager.h"

ZV_IMPLEMENT_IDENTITY(swtGameWindow, QL51::TWindow, ZV_FACTORY_CLASS_ID(swtGameWindowDynamicCreate))

QL51::TWindow* swtGameWindowDynamicCreate() { return new swtGameWindow(); }

// The focus bit belongs to constructors: SetFlags refuses to change it.
swtGameWindow::swtGameWindow() { mFlags |= kTakesFocus; }

swtGameWindow::~swtGameWindow() {}

bool swtGameWindow::registerClass() {
  QL51::TWindow::RegisterFactory(ClassId(), &swtGameWindowDynamicCreate);
  if (!swtApplication::mInstance) return false;
  swtApplication::mInstance->registerWindowClass("swtGameWindow", ClassId());
  return true;
}

void swtGameWindow::takeClock() {
  QL51::TWindowAnim* anim = GetWindowAnim();
  clock = anim ? anim->GetClock() : boost::shared_ptr<QL51::TClock>();
  lastTime = clock ? clock->GetTime() : 0;
}

void swtGameWindow::Init(QL51::TWindowStyle& style) {
  QL51::TWindow::Init(style);
  takeClock();
}

void swtGameWindow::PostChildrenInit(QL51::TWindowStyle& style) { QL51::TWindow::PostChildrenInit(style); }

void swtGameWindow::Draw() {
  QL51::TWindow::Draw();
  // A window whose game another window hosts (the store over the level's
  // screen) leaves the drawing to the host, which covers it: drawn here too
  // the floor would be drawn twice a frame, once for nothing.
  if (game && (!game->hostWindow || game->hostWindow == this)) game->render();
}

void swtGameWindow::PostDraw() { QL51::TWindow::PostDraw(); }

bool swtGameWindow::OnTaskAnimate() {
  if (QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance()) manager->InvalidateScreen();
  // A window built without a style has not taken its clock yet: it starts
  // measuring now.
  if (!clock) takeClock();
  const unsigned int now = clock ? clock->GetTime() : 0;
  elapsed = now - lastTime;
  lastTime = now;
  update(elapsed);
  return true;
}

bool swtGameWindow::OnMouseDown(QL51::TPoint point) { return game && game->onMouseDown(point.x, point.y); }
bool swtGameWindow::OnExtendedMouseEvent(QL51::TPoint point, uint32_t event) {
  return game && game->onExtendedMouseEvent(point.x, point.y, static_cast<int>(event));
}
bool swtGameWindow::OnMouseUp(QL51::TPoint point) { return game && game->onMouseUp(point.x, point.y); }
bool swtGameWindow::OnMouseMove(QL51::TPoint point) { return game && game->onMouseMove(point.x, point.y); }
bool swtGameWindow::OnMouseLeave() { return game && game->onMouseLeave(); }
bool swtGameWindow::OnKeyDown(signed char key, unsigned int flags) { return game && game->onKeyDown(key, flags); }
bool swtGameWindow::OnKeyUp(signed char key) { return game && game->onKeyUp(key); }

void swtGameWindow::update(unsigned int ms) {
  if (game) game->update(static_cast<int>(ms));
}
