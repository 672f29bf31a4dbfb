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

// A button the dialog does not offer here: it takes no press and is drawn
// faded, so that the player sees it is not there to use.
void Withhold(swtCustomButton* button) {
  if (!button) return;
  button->setEnabled(false);
  button->setAlpha(0.35f);
}

}  // namespace

wndPause::wndPause() {}

wndPause::~wndPause() {}

void wndPause::PostChildrenInit(QL51::TWindowStyle& style) {
  QL51::TWindow::PostChildrenInit(style);
  wndSetArrowCursor();
  swtCustomButton* map = wndFindChild<swtCustomButton>(this, kPauseScreen, "btnPauseMap");
  gmSpindrell* game = gmSpindrell::current();
  if (!game) return;
  clsLevel* level = dynamic_cast<clsLevel*>(game->getLevelObject());
  // Over a level that is over, whose card is to come, neither Restart nor
  // Map may skip the card.
  const bool over = level && level->isOver();
  clsPlayer* player = game->getPlayer();
  const bool newPlayer = player && player->getMaxLevel() == 0 && player->getMaxLocation() == 0;
  if (newPlayer || over) Withhold(map);
  swtCustomButton* restart = wndFindChild<swtCustomButton>(this, kPauseScreen, "btnPauseRestart");
  if (game->isPlayingEndGame() || over) Withhold(restart);
  if (level) level->onMenuPause();
}
