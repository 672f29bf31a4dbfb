#pragma once
// The loading screen, which "scripts/loading.lua" builds for a location:
// behind a looping loader animation, a tip and a progress bar it waits
// 250 ms, loads the location's section of the asset catalogue in one step,
// then assigns it, has the game load the location's settings and runs the
// script's gfn_onLoadingFinished. Destroying it always resumes the game's
// level flow. Its Lua function is taken back when it goes.

#include <boost/shared_ptr.hpp>

#include "razu5/application/swt_lua_globals.h"
#include "zv/str.h"
#include "zv/window.h"

namespace QL51 {
class TClock;
}

class swtAnimation;
class swtAssetManager;

class wndLoading : public QL51::TWindow {
  ZV_CLASS_IDENTITY(wndLoading)

 public:
  wndLoading();
  ~wndLoading() override;

  void Init(QL51::TWindowStyle& style) override;
  void PostChildrenInit(QL51::TWindowStyle& style) override;
  void Draw() override;
  void PostDraw() override;
  bool OnMessage(QL51::TMessage* message) override;
  bool OnTaskAnimate() override;

  // Keeps the names of the section to load; the finishing work runs again.
  void loadAssetGameLevel(QL51::str gameName, QL51::str levelName);

  float getProgress() const { return mProgress; }
  bool isFinished() const { return mFinished; }
  // The bar's rectangle in pixels as filled at the current progress.
  QL51::TRect filledBar() const;

 private:
  // Reads the section's catalogue unless the asset manager has it, once
  // for the names kept.
  void readCatalogue();

  swtAssetManager* mAssets;
  QL51::str mGameName;
  QL51::str mLevelName;
  int32_t mBarLeft = 0, mBarTop = 0, mBarRight = 0, mBarBottom = 0;
  float mProgress = 0.0f;
  bool mFinished = false;
  swtAnimation* mLoader = nullptr;
  boost::shared_ptr<QL51::TClock> mClock;
  unsigned mLastTime = 0;
  int32_t mStartDelay = 250;
  // The section's pictures are decoded on a helper thread during the delay.
  bool mReadingAhead = false;
  bool mCatalogueTried = false;
  swtLuaGlobals mLuaGlobals;
};

QL51::TWindow* wndLoadingDynamicCreate();
