/*
 * Shows the banners a player has earned and raises the one that is pressed. Set-up pairs each
 * earned banner with its tooltip in two lists that share one index. A press picks that index,
 * starts the matching animation sequence and shows the tooltip; each animation step then looks for
 * the control frame, where the sequence stops while a banner is selected. A press elsewhere clears
 * the selection and lets the sequence run on, which lowers the banner. Drawing puts the animation
 * over the windows and the pressed banner's children over the animation.
 */
#include "gui/wnd_meta_game.h"

#include "game/gm_spindrell.h"
#include "game/profile/cls_player.h"
#include "gui/screen_services.h"
#include "gui/stand_in_picture.h"
#include "gui/wnd_front_end.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/math/units.h"
#include "zv/image_window.h"
#include "zv/modal_window.h"
#include "zv/renderer.h"
#include "zv/text_window.h"
#include "game/profile/player_keys.h"

ZV_IMPLEMENT_IDENTITY(wndMetaGame, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndMetaGameDynamicCreate))

QL51::TWindow* wndMetaGameDynamicCreate() { return new wndMetaGame(); }

namespace {

// The frame at which a raised banner holds.
const int kRaisedFrame = 6;

}  // namespace

wndMetaGame::wndMetaGame() {
  mBannerAnim = new swtAnimation(swtString("animfx/metagoal_banners/rure_metagoal_banners.anibin"));
  mBannerAnim->setPosition(TGameUnitf(400), TGameUnitf(300));
  clsControlFrame* frame = new clsControlFrame();
  frame->frame = kRaisedFrame;
  mControlFrames.push_back(frame);
}

wndMetaGame::~wndMetaGame() {
  // The window owns the animation and the control frames; banners and tooltips are found among its
  // children and are not deleted here.
  delete mBannerAnim;
  for (clsControlFrame* frame : mControlFrames) delete frame;
  mControlFrames.clear();
  // A map under the banners stood still while they were up.
  QL51::TWindowManager* windows = QL51::TWindowManager::GetInstance();
  if (!windows) return;
  // The resume function is one that a map registers with the script, so it is called only when an
  // open modal holds a map. One call is enough, and the search ends there.
  for (QL51::TModalWindow* modal : windows->GetModalStack()) {
    if (modal && modal->GetChildWindow("wndMetaMap", -1)) {
      wndDoScript("gfn_resumeFromSubscene();");
      return;
    }
  }
}

void wndMetaGame::PostChildrenInit(QL51::TWindowStyle& style) {
  QL51::TWindow::PostChildrenInit(style);
  wndSetArrowCursor();
  wndFadeInMusic("mus_metagoal");
  // Taking the focus is fixed at creation for the window library's setter.
  // The screen takes it at once: a first press on a banner would otherwise
  // only move the focus here and never reach OnMouseDown.
  mFlags |= kTakesFocus;
  if (QL51::TWindowManager* windows = QL51::TWindowManager::GetInstance()) windows->SetFocus(this);
  mGame = gmSpindrell::current();
  clsPlayer* profile = mGame ? mGame->getPlayer() : nullptr;
  swtApplication* application = swtApplication::mInstance;
  for (int v = 0; v < player_keys::kLocations && application; ++v) {
    const QL51::str bannerName = QL51::str::getFormatted("bmpMetaGameBanner%i", v);
    QL51::TImage* banner = application->getChild<QL51::TImage>(this, bannerName, 1);
    QL51::TImage* tooltip = application->getChild<QL51::TImage>(this, QL51::str::getFormatted("bmpTooltip%i", v), 1);
    const bool earned = profile && profile->getBannerLocation(v);
    wndSetVisible(banner, earned);
    wndSetVisible(tooltip, false);
    // Only banners found together with their tooltip are kept, which holds both lists to the same
    // length and order. Getting past this line also means that profile is not null, since earned
    // needs it.
    if (!earned || !banner || !tooltip) continue;
    // An earned banner whose picture is missing shows a plain one.
    wndStandInForMissingPicture(banner, "wndMetaGame", "gpx/art/metagame_venue_banner0");
    mBanners.push_back(banner);
    mTooltips.push_back(tooltip);
    if (QL51::TText* title = application->getChild<QL51::TText>(tooltip, "lblTitle", 1)) {
      title->SetText(wndLocalised(title->GetText(), QL51::str::getFormatted("%i", v + 1)));
    }
    int total = 0;
    for (int level = 0; level < player_keys::kLevelsPerLocation; ++level) total += profile->getHighScoreLocationLevel(v, level);
    if (QL51::TText* score = application->getChild<QL51::TText>(tooltip, "txtScore", 1)) {
      score->SetText(QL51::str::getFormatted("%i", total));
    }
  }
  mClock = wndAnimationClock(this);
  mLastTime = wndClockTime(mClock);
}

void wndMetaGame::showTooltip(bool show, int index) {
  // An index of -1, passed when no banner was selected, ends here too.
  if (index < 0 || static_cast<size_t>(index) >= mTooltips.size()) return;
  wndSetVisible(mTooltips[static_cast<size_t>(index)], show);
}

bool wndMetaGame::OnMouseDown(QL51::TPoint point) {
  int hit = -1;
  // Runs from the last banner back and stops at the first hit, so where two overlap the later one
  // wins. Left and top edges count as inside, right and bottom do not: with left 100 and right
  // 200, x 199 hits and x 200 misses.
  for (int i = static_cast<int>(mBanners.size()) - 1; i >= 0 && hit < 0; --i) {
    const QL51::TRect rect = mBanners[static_cast<size_t>(i)]->GetWindowRect();
    if (rect.left <= point.x && point.x < rect.right && rect.top <= point.y && point.y < rect.bottom) hit = i;
  }
  // Pressing the selected banner again, or empty space with nothing selected, changes nothing.
  if (hit == mSelectedBanner) return false;
  showTooltip(false, mSelectedBanner);
  mSelectedBanner = hit;
  if (hit < 0) {
    // A held banner stands stopped at the control frame, and playing on from there lowers it. One
    // still rising needs no start: with nothing selected, onFrameReached no longer stops it.
    if (!mBannerAnim->isPlaying()) mBannerAnim->play(false);
    return false;
  }
  mAnimatedBanner = hit;
  mBannerAnim->setCurrentAnimation(swtString(QL51::str::getFormatted("over_banner0%d", hit + 1)));
  mBannerAnim->setCurrentFrame(0);
  mBannerAnim->play(false);
  // Each raise must find the control frame unreached, or the next banner pressed would run past it
  // without being held.
  for (clsControlFrame* frame : mControlFrames) frame->reached = false;
  showTooltip(true, hit);
  return false;
}

bool wndMetaGame::OnTaskAnimate() {
  wndInvalidateScreen();
  const uint32_t now = wndClockTime(mClock);
  // The unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32.
  const int elapsed = static_cast<int>(now - mLastTime);
  mLastTime = now;
  if (mBannerAnim->isPlaying()) {
    mBannerAnim->update(elapsed);
    for (auto it = mControlFrames.rbegin(); it != mControlFrames.rend(); ++it) {
      // A long step may jump over the control frame, so any frame at or past it counts: going from
      // 4 to 8 still reaches 6.
      if ((*it)->reached || (*it)->frame > mBannerAnim->getCurrentFrame()) continue;
      (*it)->reached = true;
      onFrameReached((*it)->frame);
    }
  }
  return true;
}

void wndMetaGame::onFrameReached(int frame) {
  if (frame == kRaisedFrame && mSelectedBanner >= 0) mBannerAnim->stop();
}

namespace {

// Draws the windows it visits again.
class clsDrawAgain : public QL51::TWindowSpider {
 public:
  bool Process(QL51::TWindow* window) override {
    window->DoDraw(QL51::TWindow::kDrawNormal);
    return true;
  }
};

}  // namespace

void wndMetaGame::PostDraw() {
  QL51::TRenderer* renderer = QL51::TRenderer::Exists() ? QL51::TRenderer::GetInstance() : nullptr;
  if (!renderer) return;
  const bool opened = renderer->Begin2d();
  mBannerAnim->render();
  if (opened) renderer->End2d();
  // The animation draws a pressed banner's picture over the banner, raised
  // and lowered again: what the script lays on the banner (its studio's
  // name) stays over it.
  if (mAnimatedBanner >= 0 && static_cast<size_t>(mAnimatedBanner) < mBanners.size()) {
    clsDrawAgain again;
    mBanners[static_cast<size_t>(mAnimatedBanner)]->ForEachChild(again);
  }
}
