/*
 * Brings the game up from a window animation step: PostChildrenInit schedules OnTaskAnimate, which
 * does the whole start-up in one call and then returns false. The game object reads its settings
 * before the application receives it, and the script runs last, once game and assets are in place.
 */
#include "gui/wnd_init.h"

#include "game/gm_spindrell.h"
#include "gui/screen_services.h"
#include "razu5/data/swt_asset_manager.h"
#include "zv/diagnostic.h"

ZV_IMPLEMENT_IDENTITY(wndInit, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndInitDynamicCreate))

QL51::TWindow* wndInitDynamicCreate() { return new wndInit(); }

wndInit::wndInit() : mAssets(swtApplication::mInstance ? swtApplication::mInstance->getAssetManager() : nullptr) {}

void wndInit::PostChildrenInit(QL51::TWindowStyle& style) {
  QL51::TWindow::PostChildrenInit(style);
  wndSetArrowCursor();
  StartWindowAnimation(50, QL51::TAnimTask::kRepeatFromRun);
}

bool wndInit::OnTaskAnimate() {
  // Once only: a script that does not replace the screen must not make a
  // second game object.
  if (mStarted) return false;
  // Set before the work, so neither a return further down nor a call made while the script runs
  // can start it twice.
  mStarted = true;
  swtApplication* application = swtApplication::mInstance;
  if (!application) return false;
  if (!mAssets || !mAssets->loadXml("assets.xml", false)) {
    QL51::zvWriteError("the asset catalogue \"assets.xml\" could not be read; the game starts without its assets");
  }
  gmSpindrell* game = new gmSpindrell();
  game->loadGameSettings("config.xml");
  application->setGame(game);
  // An unread catalogue does not skip this step; only a missing asset manager does.
  if (mAssets) {
    mAssets->loadAssetForGame("Spindrell", false);
    mAssets->assignAssetForGame("Spindrell");
  }
  application->doScript("onInitFinished();");
  return false;
}
