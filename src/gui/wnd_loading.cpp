/*
 * Carries a location's load through animation steps in two phases. While mStartDelay counts down,
 * the pictures are read ahead, and the step that uses up the delay makes the real load. The next
 * step assigns the assets, tells the game and calls the script. loadAssetGameLevel only stores
 * names, so a script has to call it before the delay ends for that load to use them. Both phases
 * set mProgress, from which PostDraw sizes the bar.
 */
#include "gui/wnd_loading.h"

#include <algorithm>

#include "game/gm_spindrell.h"
#include "game/ui_lua_state.h"
#include "gui/screen_services.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/math/units.h"
#include "zv/color.h"
#include "zv/diagnostic.h"
#include "zv/lua_support.h"
#include "zv/number_conversion.h"
#include "zv/message.h"
#include "zv/renderer.h"
#include "zv/text_window.h"
#include "zv/window_style.h"

ZV_IMPLEMENT_IDENTITY(wndLoading, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndLoadingDynamicCreate))

QL51::TWindow* wndLoadingDynamicCreate() { return new wndLoading(); }

namespace {

const int32_t kStartDelayMs = 250;

}  // namespace

wndLoading::wndLoading()
    : mAssets(swtApplication::mInstance ? swtApplication::mInstance->getAssetManager() : nullptr) {
  if (lua_State* L = gmUiLuaState()) {
    mLuaGlobals.setFunction(L, "gfn_loadAssetGameLevel", this, &wndLoading::loadAssetGameLevel);
  }
  mLoader = new swtAnimation(swtString("loader/rure_loader.anibin"));
  mLoader->setPosition(TGameUnitf(397), TGameUnitf(253));
  mLoader->play(true);
}

wndLoading::~wndLoading() {
  // The Lua function goes first, so no script can call into the object while the rest is torn
  // down.
  mLuaGlobals.clear();
  delete mLoader;
  // Closing the dialog lets the level flow take its next step, also when
  // loading never finished.
  if (gmSpindrell* game = gmSpindrell::current()) game->continueCreateLevel();
}

void wndLoading::Init(QL51::TWindowStyle& style) {
  QL51::TWindow::Init(style);
  int x = 0, y = 0, w = 0, h = 0;
  if (QL51::TLuaTable* bar = style.GetTable("loadingBar")) {
    // A value that is no integer in range counts as absent.
    QL51::TruncateToInteger(bar->GetNumber("x", 0), &x);
    QL51::TruncateToInteger(bar->GetNumber("y", 0), &y);
    QL51::TruncateToInteger(bar->GetNumber("w", 0), &w);
    QL51::TruncateToInteger(bar->GetNumber("h", 0), &h);
    // The table from GetTable belongs to this function, which has to delete it.
    delete bar;
  }
  FixSize(x, w, &QL51::TWindow::GetWindowWidth, false, false);
  FixSize(y, h, &QL51::TWindow::GetWindowHeight, false, false);
  mBarLeft = x;
  mBarTop = y;
  mBarRight = x + w;
  mBarBottom = y + h;
  mClock = wndAnimationClock(this);
  // Read here so that the first step measures only the time since Init. Starting from 0 could make
  // that step long enough to use up the delay at once.
  mLastTime = wndClockTime(mClock);
}

void wndLoading::PostChildrenInit(QL51::TWindowStyle& style) {
  QL51::TWindow::PostChildrenInit(style);
  wndSetArrowCursor();
  gmSpindrell* game = gmSpindrell::current();
  swtApplication* application = swtApplication::mInstance;
  QL51::TText* tipText = application ? application->getChild<QL51::TText>(this, "lblLoaderTip", -1) : nullptr;
  if (!game || !tipText) return;
  const int tips = game->getDataTipCount();
  // Without tips the range below would run from 0 to -1, so the label keeps the script's text.
  if (tips <= 0) return;
  if (const dtTip* tip = game->getDataTip(application->getRandom(0, tips - 1))) tipText->SetText(tip->text);
}

void wndLoading::loadAssetGameLevel(QL51::str gameName, QL51::str levelName) {
  mGameName = gameName;
  mLevelName = levelName;
  // The new section gets its own try at its catalogue, even when the last one failed.
  mCatalogueTried = false;
  mFinished = false;
}

bool wndLoading::OnTaskAnimate() {
  wndInvalidateScreen();
  const unsigned now = wndClockTime(mClock);
  // Unsigned subtraction stays right when the clock wraps: from 4294967290 to 10 it gives 16.
  const int elapsed = static_cast<int>(now - mLastTime);
  mLastTime = now;
  if (mLoader) mLoader->update(elapsed);
  if (mStartDelay > 0) {
    // While the loader turns, the section's pictures are decoded on a
    // helper thread; the load at the delay's end takes them decoded.
    if (!mReadingAhead && mAssets && !mLevelName.empty()) {
      // Asked for once, and not before the names have arrived. The catalogue is read first because
      // it lists what the section holds.
      mReadingAhead = true;
      readCatalogue();
      mAssets->readAheadLevel(mGameName, mLevelName);
    }
    mStartDelay -= elapsed;
    if (mStartDelay <= 0) {
      // Does nothing when these names were already tried above. It matters when loadAssetGameLevel
      // gave other names after the read-ahead had begun.
      readCatalogue();
      if (mAssets) mAssets->loadAssetForLevel(mGameName, mLevelName, false);
      mStartDelay = 0;
    }
    // The delay covers the first tenth of the bar: with 150 ms left, 100 / 250 * 0.1 gives 0.04. A
    // step that overshoots the delay counts as 0 left, so this phase ends at 0.1 and the next step
    // jumps to 1.
    mProgress = (static_cast<float>(kStartDelayMs - std::max(mStartDelay, 0)) / kStartDelayMs) * 0.1f;
    return true;
  }
  mProgress = 1.0f;
  if (!mFinished) {
    if (mAssets) mAssets->assignAssetForLevel(mGameName, mLevelName);
    if (gmSpindrell* game = gmSpindrell::current()) game->loadLocationBeingLoaded();
    // Set before the script runs: if gfn_onLoadingFinished asks for another section, the false
    // that loadAssetGameLevel stores is not overwritten.
    mFinished = true;
    wndDoScript("gfn_onLoadingFinished()");
  }
  return true;
}

void wndLoading::readCatalogue() {
  if (mCatalogueTried || !mAssets || mAssets->isLevelLoaded(mGameName, mLevelName)) return;
  // Marked before reading, so a file that fails is reported once and not again at the end of the
  // delay.
  mCatalogueTried = true;
  const swtString catalogue = swtString("assets_") + mLevelName + ".xml";
  if (!mAssets->loadXml(catalogue, false)) {
    QL51::zvWriteError(QL51::str::getFormatted(
        "the asset catalogue \"%s\" could not be read; the location loads without its assets", catalogue));
  }
}

void wndLoading::Draw() {
  QL51::TRenderer* renderer = QL51::TRenderer::Exists() ? QL51::TRenderer::GetInstance() : nullptr;
  if (!renderer || !mLoader) return;
  // Begin2d tells whether this call opened the 2D pass; one that was already open is left for its
  // owner to end.
  const bool opened = renderer->Begin2d();
  mLoader->render();
  if (opened) renderer->End2d();
}

QL51::TRect wndLoading::filledBar() const {
  // With edges 100 and 300, progress 0.04 puts the right edge at 100 + 8 = 108, and progress 1
  // puts it at 301. The lower bound of 1 below applies to that edge, not to the width.
  const int32_t filled = mBarLeft + static_cast<int32_t>((mBarRight + 1 - mBarLeft) * mProgress);
  QL51::TURect rect(mBarLeft, mBarTop, std::max<int32_t>(1, filled), mBarBottom);
  rect.Check();
  return rect;
}

void wndLoading::PostDraw() {
  QL51::TRenderer* renderer = QL51::TRenderer::Exists() ? QL51::TRenderer::GetInstance() : nullptr;
  if (!renderer) return;
  renderer->FillRect(QL51::TURect(filledBar()), QL51::TColor(1.0f, 0.4667f, 0.8941f, 1.0f));
}

// Claims the end of the opening transition without acting on it; a null message or another name
// returns false.
bool wndLoading::OnMessage(QL51::TMessage* message) {
  return message && message->GetName() == "FinishOpenTransition";
}
