#include "gui/wnd_pause.h"

#include "game/gm_spindrell.h"
#include "game/level/cls_level.h"
#include "game/profile/cls_player.h"
#include "gui/screen_services.h"
#include "razu5/gui/swt_custom_button.h"

ZV_IMPLEMENT_IDENTITY(wndPause, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndPauseDynamicCreate))

QL51::TWindow* wndPauseDynamicCreate() { return new wndPause(); }

namespace {

const char kPauseScreen[] = "wndPause";

}  // namespace

wndPause::wndPause() {}

wndPause::~wndPause() {}

void wndPause::PostChildrenInit(QL51::TWindowStyle& style) {
  QL51::TWindow::PostChildrenInit(style);
  wndSetArrowCursor();
  swtCustomButton* map = wndFindChild<swtCustomButton>(this, kPauseScreen, "btnPauseMap");
  gmSpindrell* game = gmSpindrell::current();
  if (!game) return;
  clsPlayer* player = game->getPlayer();
  if (player && map && player->getMaxLevel() == 0 && player->getMaxLocation() == 0) map->setEnabled(false);
  swtCustomButton* restart = wndFindChild<swtCustomButton>(this, kPauseScreen, "btnPauseRestart");
  if (restart && game->isPlayingEndGame()) restart->setEnabled(false);
  if (clsLevel* level = dynamic_cast<clsLevel*>(game->getLevelObject())) level->onMenuPause();
}
