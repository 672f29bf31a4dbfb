#pragma once
// The trophies screen, which "scripts/trophies.lua" builds: the fourteen
// trophies the current player has earned, a description box beside a
// trophy's place when it is touched (earned or not), the recount of the
// expert goals reached, and the way to the bonus store (gfn_ShowBonusShop,
// taken back when the screen goes).

#include "razu5/application/swt_lua_globals.h"
#include "zv/window.h"

namespace QL51 {
class TImage;
}

class wndTrophies : public QL51::TWindow {
  ZV_CLASS_IDENTITY(wndTrophies)

 public:
  static constexpr int kTrophies = 14;

  wndTrophies();
  ~wndTrophies() override;

  void PostChildrenInit(QL51::TWindowStyle& style) override;
  bool OnMouseDown(QL51::TPoint point) override;

  void showDescription(int trophy);
  void hideDescription();
  void showBonusShop();

  // Whether each trophy's image is shown.
  bool isTrophyShown(int trophy) const;

 private:
  // Places the box at (x, y) game units when it fits the screen, and fills
  // its texts.
  bool placeBox(int box, int x, int y, const swtString& title, const swtString& description);

  QL51::TImage* mTrophies[kTrophies] = {};
  swtLuaGlobals mLuaGlobals;
};

QL51::TWindow* wndTrophiesDynamicCreate();
