#pragma once
// The pause dialog, which "scripts/pause.lua" builds over a running level,
// the store or the climax scene. It prepares its buttons (a player who has
// not passed the first level cannot leave to the map; the end-of-game level
// cannot be restarted) and tells the level that its menu opened. The
// buttons' commands and closing the dialog are the script's business; the
// level below stands still because only the top modal's clock runs.

#include "zv/window.h"

class wndPause : public QL51::TWindow {
  ZV_CLASS_IDENTITY(wndPause)

 public:
  wndPause();
  ~wndPause() override;

  void PostChildrenInit(QL51::TWindowStyle& style) override;
};

QL51::TWindow* wndPauseDynamicCreate();
