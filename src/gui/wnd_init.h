#pragma once
// The init screen, which "scripts/main.lua" opens: in its first animation
// step it loads the asset catalogue, makes the game object and its data,
// hands it to the application and runs the start-up script's
// onInitFinished, which replaces the screen by the front end. It does that
// work once, whether or not the script replaces it.

#include "zv/window.h"

class swtAssetManager;

class wndInit : public QL51::TWindow {
  ZV_CLASS_IDENTITY(wndInit)

 public:
  wndInit();

  void PostChildrenInit(QL51::TWindowStyle& style) override;
  void PostDraw() override {}
  bool OnTaskAnimate() override;

 private:
  swtAssetManager* mAssets;
  bool mStarted = false;
};

QL51::TWindow* wndInitDynamicCreate();
