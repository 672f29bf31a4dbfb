#pragma once
// The still cover: a window that draws nothing itself, so only the images
// its script gives it show. The level flows swap to it while the loading
// dialog opens over it.

#include "zv/window.h"

class wndTransitionStill : public QL51::TWindow {
  ZV_CLASS_IDENTITY(wndTransitionStill)

 public:
  void Draw() override;
};

QL51::TWindow* wndTransitionStillDynamicCreate();
