/*
 * Shows the trophies the player has earned and a description box beside the one touched.
 * PostChildrenInit() finds the pictures, counts the expert levels from the high scores and shows
 * what Earned() grants. OnMouseDown() tests the touch against the pictures, and showDescription()
 * lets placeBox() try one side, then the other. The constructor also gives Lua a function that
 * leaves for the bonus store.
 */
#include "gui/wnd_trophies.h"

#include "game/gm_spindrell.h"
#include "game/profile/cls_player.h"
#include "game/ui_lua_state.h"
#include "gui/screen_services.h"
#include "gui/stand_in_picture.h"
#include "gui/wnd_front_end.h"
#include "gui/wnd_transition.h"
#include "razu5/math/units.h"
#include "zv/image_window.h"
#include "zv/text_window.h"
#include "game/profile/player_keys.h"

ZV_IMPLEMENT_IDENTITY(wndTrophies, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndTrophiesDynamicCreate))

QL51::TWindow* wndTrophiesDynamicCreate() { return new wndTrophies(); }

namespace {

// The screen and a description box, in game units.
const int kScreenWidth = 800, kScreenHeight = 600;
const int kBoxWidth = 220, kBoxHeight = 159;

// Whether trophy i is earned, by the player's progress and the expert count.
bool Earned(clsPlayer& player, int trophy, int expertCount) {
  // Trophies 0 to 4 ask for 10, 20, 30, 40 and 50 expert levels: trophy 2 needs (2 + 1) * 10 = 30.
  // The others each have their own record in the player.
  switch (trophy) {
    case 0: case 1: case 2: case 3: case 4:
      return expertCount >= (trophy + 1) * 10;
    case 5: return player.getTrophieClearFirstLevel();
    case 6: return player.getTrophieShootScene() >= 100;
    case 7: return player.getTrophiePlaceProp() >= 200;
    case 8: return player.getTrophieFinishAllBonusLevels();
    case 9: return player.getTrophieMakeupHairMinigame() >= 100;
    case 10: return player.getTrophieUpgradeStudio();
    case 11: return player.getTrophieEndGame();
    case 12: return player.getTrophieBuy15Features();
    case 13: return player.getTrophie30KinSeasonFinale();
    default: return false;
  }
}

}  // namespace

wndTrophies::wndTrophies() {
  if (lua_State* L = gmUiLuaState()) mLuaGlobals.setFunction(L, "gfn_ShowBonusShop", this, &wndTrophies::showBonusShop);
}

// The Lua function is bound to this object, so the binding has to go with it.
wndTrophies::~wndTrophies() { mLuaGlobals.clear(); }

void wndTrophies::PostChildrenInit(QL51::TWindowStyle& style) {
  QL51::TWindow::PostChildrenInit(style);
  wndSetArrowCursor();
  swtApplication* application = swtApplication::mInstance;
  for (int i = 0; i < kTrophies && application; ++i) {
    // Names count from 1 and the array from 0, so mTrophies[0] is "bmpThropie1". All start hidden,
    // so without a player none is shown.
    mTrophies[i] = application->getChild<QL51::TImage>(this, QL51::str::getFormatted("bmpThropie%i", i + 1), -1);
    wndSetVisible(mTrophies[i], false);
  }
  gmSpindrell* game = gmSpindrell::current();
  clsPlayer* player = game ? game->getPlayer() : nullptr;
  if (player) {
    int expert = 0;
    for (int v = 0; v < player_keys::kLocations; ++v) {
      for (int l = 0; l < player_keys::kLevelsPerLocation; ++l) {
        // Levels without a goal record do not count.
        const dtLevelGoal* goal = game->getDataLevelGoal(v, l);
        // Reaching the expert score exactly is enough.
        if (goal && player->getHighScoreLocationLevel(v, l) >= goal->expert) ++expert;
      }
    }
    player->setTrophieExpertCount(expert);
    for (int i = 0; i < kTrophies; ++i) {
      const bool earned = Earned(*player, i, expert);
      wndSetVisible(mTrophies[i], earned);
      // An earned trophy whose picture is missing shows a plain cup.
      if (earned) wndStandInForMissingPicture(mTrophies[i], "wndTrophies", "gpx/art/trophy00");
    }
  }
  hideDescription();
}

bool wndTrophies::isTrophyShown(int trophy) const {
  return trophy >= 0 && trophy < kTrophies && mTrophies[trophy] &&
         (mTrophies[trophy]->GetFlags() & kVisible) != 0;
}

void wndTrophies::hideDescription() {
  swtApplication* application = swtApplication::mInstance;
  if (!application) return;
  wndSetVisible(application->getChild<QL51::TImage>(this, "bmpThropieBox1", -1), false);
  wndSetVisible(application->getChild<QL51::TImage>(this, "bmpThropieBox2", -1), false);
}

bool wndTrophies::OnMouseDown(QL51::TPoint point) {
  for (int i = 0; i < kTrophies; ++i) {
    if (!mTrophies[i]) continue;
    const QL51::TRect rect = mTrophies[i]->GetWindowRect();
    // The edges themselves do not count as hits, and the first match wins. Visibility is not
    // tested, so the place of a trophy not yet earned opens its description too.
    if (rect.left < point.x && point.x < rect.right && rect.top < point.y && point.y < rect.bottom) {
      showDescription(i);
      return false;
    }
  }
  hideDescription();
  return false;
}

bool wndTrophies::placeBox(int box, int x, int y, const swtString& title, const swtString& description) {
  // The whole box must lie inside the screen: in game units x must be above 0 and below 580 (800 -
  // 220), and y above 0 and below 441 (600 - 159). False tells the caller to try the other side.
  if (!(x > 0 && x + TGameUnit(kBoxWidth) < TGameUnit(kScreenWidth) && y > 0 &&
        y + TGameUnit(kBoxHeight) < TGameUnit(kScreenHeight))) {
    return false;
  }
  // Not tested for null here, because showDescription() has already returned in that case.
  swtApplication* application = swtApplication::mInstance;
  QL51::TImage* image = application->getChild<QL51::TImage>(this, QL51::str::getFormatted("bmpThropieBox%i", box), -1);
  // True although nothing is shown: the place did fit, so the caller does not go on to the second
  // box.
  if (!image) return true;
  image->SetWindowPos(x, y);
  wndSetVisible(image, true);
  if (QL51::TText* text =
          application->getChild<QL51::TText>(this, QL51::str::getFormatted("lblThropieBox%iTitle", box), -1)) {
    text->SetText(title);
  }
  if (QL51::TText* text =
          application->getChild<QL51::TText>(this, QL51::str::getFormatted("lblThropieBox%iDescription", box), -1)) {
    text->SetText(description);
  }
  return true;
}

void wndTrophies::showDescription(int trophy) {
  hideDescription();
  if (trophy < 0 || trophy >= kTrophies || !mTrophies[trophy] || !swtApplication::mInstance) return;
  const QL51::TRect rect = mTrophies[trophy]->GetWindowRect();
  const swtString title = wndLocalised(QL51::str::getFormatted("lblThropiesTitle%i", trophy + 1));
  const swtString description = wndLocalised(QL51::str::getFormatted("lblThropiesDescription%i", trophy + 1));
  // Lines up the bottom of the box with the bottom of the trophy.
  const int y = rect.bottom - TGameUnit(kBoxHeight);
  // Box 1 overlaps the trophy's right edge by 10 units. With that edge at 600, x is 590 and 590 +
  // 220 passes 800, so box 2 is tried on the left; a left edge at 500 puts it at 290. If y is not
  // above 0, neither fits and no box appears.
  if (placeBox(1, rect.right - TGameUnit(10), y, title, description)) return;
  placeBox(2, rect.left - TGameUnit(kBoxWidth) + TGameUnit(10), y, title, description);
}

void wndTrophies::showBonusShop() {
  // Both flags are shared by all clappers and stay set until the next opening and closing
  // complete, which then go without the slate.
  wndTransition::disableOpenOnce = true;
  wndTransition::disableCloseOnce = true;
  // Calls the close function published by the transition named "TransitionFade_Thropies", handing
  // it the script that opens the store.
  wndDoScript("CloseTransitionFade_Thropies(\"DoModal('scripts/bonusstore.lua');\");");
}
