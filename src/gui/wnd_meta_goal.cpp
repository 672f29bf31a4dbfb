/*
 * Plays the sequence that awards a location's banner, as a small state machine stepped once per
 * frame. Set-up records the award in the player's profile, gathers the images and builds the
 * control frames. OnTaskAnimate leaves the idle state once the window is really visible, moves the
 * fades on in step, then advances the banner animation and reports each control frame passed to
 * onFrameReached. That method sends messages to the score card manager and, at the last frame,
 * fills the tooltips. Only after that does OnMouseMove show them.
 */
#include "gui/wnd_meta_goal.h"

#include <algorithm>
#include <cctype>

#include "game/profile/cls_player.h"
#include "gui/screen_services.h"
#include "gui/wnd_score_card_manager.h"
#include "gui/wnd_score_card_support.h"
#include "razu5/gui/swt_custom_button.h"
#include "razu5/gui/swt_custom_image.h"
#include "razu5/gui/swt_custom_text.h"
#include "razu5/sound/swt_sound_manager.h"
#include "zv/message.h"
#include "zv/window_style.h"
#include "game/profile/player_keys.h"

ZV_IMPLEMENT_IDENTITY(wndMetaGoal, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndMetaGoalDynamicCreate))

QL51::TWindow* wndMetaGoalDynamicCreate() { return new wndMetaGoal(); }

int wndMetaGoal::BANNER_MIDDLE_FRAME = 19;
// The 0 is only a start value: PostChildrenInit sets the real one from the loaded animation. Being
// static, it is shared by all windows of this class.
int wndMetaGoal::BANNER_LAST_FRAME = 0;

namespace {

const char kBannerFile[] = "animfx/metagoal_banners/rure_metagoal_banners.anibin";
// Opacity per millisecond: the panel fades in over 500 ms, the cross-fade
// takes 1000 ms.
const float kPanelInPerMs = 0.002f, kCrossFadePerMs = 0.001f;

// Shown: visible itself and every window above it up to its modal.
bool IsShown(const QL51::TWindow* window) {
  // A hidden parent hides the window even when its own flag is set, so the whole chain is checked.
  // The modal root ends the walk: what lies above it has no say.
  for (const QL51::TWindow* w = window; w; w = w->GetParent()) {
    if (!(w->GetFlags() & QL51::TWindow::kVisible)) return false;
    if (w->GetFlags() & QL51::TWindow::kModalRoot) return true;
  }
  return true;
}

void SetAlpha(swtCustomImage* image, float alpha) {
  if (image) image->SetAlpha(alpha);
}

}  // namespace

wndMetaGoal::wndMetaGoal() = default;

wndMetaGoal::~wndMetaGoal() {
  delete mBannerAnim;
  for (clsControlFrame* frame : mControlFrames) delete frame;
}

swtCustomImage* wndMetaGoal::directImage(const swtString& name) {
  swtApplication* application = swtApplication::mInstance;
  return application ? application->getChild<swtCustomImage>(this, name, 1) : nullptr;
}

void wndMetaGoal::sendMessageToManager(const swtString& name) {
  SendWindowMessage(new QL51::TMessage(wndScoreCardManager::kMessageMetaGoal, name, this));
}

void wndMetaGoal::PostChildrenInit(QL51::TWindowStyle& style) {
  QL51::TWindow::PostChildrenInit(style);
  // Laid out hidden, the screen waits until the script shows it.
  if (!style.GetBool("visible", true)) SetFlag(kVisible, false);
  wndSetArrowCursor();
  mManager = GetParent();
  sendMessageToManager(wndScoreCardManager::REGISTER_WINDOW);
  swtApplication* application = swtApplication::mInstance;
  mPanelAlpha = directImage("bmpPanelAlpha");
  mBackground = directImage("bmtBgMetaGoal");
  mBtnContinue = application ? application->getChild<swtCustomButton>(this, "bntContinue", 1) : nullptr;
  // The fade-in goes on from the opacity the layout gives the panel: from 0 it takes 500 ms, from
  // 0.5 only 250 ms.
  mPanelValue = mPanelAlpha ? mPanelAlpha->GetAlpha() : 0.0f;

  const int location = wndLocationIndex();
  mBannerAnim = wndCentredAnimation(kBannerFile);
  // Sequences are numbered from 1: location 2 plays banner03.
  mBannerAnim->setCurrentAnimation(QL51::str::getFormatted("banner0%d", location + 1));
  mBannerAnim->setVisible(false);
  // Read after the sequence is chosen. Frames count from 0, so 40 frames give 39.
  BANNER_LAST_FRAME = mBannerAnim->frameCount() - 1;
  mControlFrames.push_back(new clsControlFrame{BANNER_MIDDLE_FRAME, false});
  mControlFrames.push_back(new clsControlFrame{BANNER_LAST_FRAME, false});

  gmSpindrell* game = gmSpindrell::current();
  clsPlayer* player = game ? game->getPlayer() : nullptr;
  if (player) {
    // Comes before the banners are gathered, because the code below asks the profile which banners
    // are earned. Earlier locations are set as well, which leaves no gap below the current one.
    if (wndLevelIndex() == kLastLevelIndex && !player->getBannerLocation(location)) {
      for (int i = 0; i <= location; ++i) player->setBannerLocation(i);
    }
    int last = player->getMaxLocation();
    // The furthest location counts only once its banner is earned: with location 2 reached but not
    // earned, banners 0 and 1 are taken. With location 0 not earned, last becomes -1 and the loop
    // does not run.
    if (!player->getBannerLocation(last)) --last;
    for (int i = 0; i <= last; ++i) {
      // The current location's banner is played by the animation; onFrameReached adds its image to
      // the list at the last frame.
      if (i == location) continue;
      if (swtCustomImage* banner = directImage(QL51::str::getFormatted("bmpMetaGameBanner%i", i))) {
        mBanners.push_back(banner);
        banner->SetAlpha(0.0f);
      }
    }
  }
  mClock = wndAnimationClock(this);
  mLastTime = wndClockTime(mClock);
}

void wndMetaGoal::PostDraw() {
  if (!mBannerAnim) return;
  wndDraw2d([this]() { mBannerAnim->render(); });
}

bool wndMetaGoal::OnTaskAnimate() {
  const int dt = wndFrameStep(mClock, mLastTime);
  // Nothing else starts the sequence: it begins once the screen is shown.
  if (mState == STATE_IDLE && IsShown(this)) {
    mState = STATE_PANEL_IN;
    // The panel is laid out hidden, so that a card whose meta goal never
    // shows does not decode it.
    wndSetVisible(mPanelAlpha, true);
  }
  // One state is handled per frame. The step comes before the animation update, so a banner
  // started in it is already advanced in the same frame.
  step(dt);
  if (mBannerAnim && mBannerAnim->isPlaying()) {
    mBannerAnim->update(dt);
    const int frame = mBannerAnim->getCurrentFrame();
    for (auto it = mControlFrames.rbegin(); it != mControlFrames.rend(); ++it) {
      clsControlFrame* control = *it;
      // The reached mark makes each control frame report once, and the comparison also catches a
      // frame that a long step jumped over.
      if (!control->reached && control->frame <= frame) {
        control->reached = true;
        onFrameReached(control->frame);
      }
    }
  }
  return true;
}

void wndMetaGoal::step(int dt) {
  switch (mState) {
    case STATE_PANEL_IN:
      mPanelValue += float(dt) * kPanelInPerMs;
      if (mPanelValue >= 1.0f) {
        mPanelValue = 1.0f;
        mState = STATE_BANNER_START;
      }
      SetAlpha(mPanelAlpha, mPanelValue);
      break;
    case STATE_BANNER_START: {
      mBannerAnim->setVisible(true);
      mBannerAnim->play(false);
      swtApplication* application = swtApplication::mInstance;
      if (swtSoundManager* sounds = application ? application->getSoundManager() : nullptr) {
        sounds->play("snd_metagame_ad", false);
      }
      // Opacities go to 0 in the same call that makes the images visible, so none of them shows at
      // full strength before the first step of the cross-fade.
      mFadeValue = 0.0f;
      wndSetVisible(mBackground, true);
      SetAlpha(mBackground, 0.0f);
      for (swtCustomImage* banner : mBanners) {
        wndSetVisible(banner, true);
        banner->SetAlpha(0.0f);
      }
      mState = STATE_CROSS_FADE;
      break;
    }
    case STATE_CROSS_FADE:
      mFadeValue = std::min(mFadeValue + float(dt) * kCrossFadePerMs, 1.0f);
      SetAlpha(mBackground, mFadeValue);
      for (swtCustomImage* banner : mBanners) banner->SetAlpha(mFadeValue);
      // The panel goes down at the rate at which the others come up, and reaching 0 ends the
      // state. A step of 16 ms moves each of them by 0.016.
      mPanelValue = std::max(mPanelValue - float(dt) * kCrossFadePerMs, 0.0f);
      SetAlpha(mPanelAlpha, mPanelValue);
      if (mPanelValue <= 0.0f) mState = STATE_WAIT_BANNER;
      break;
    case STATE_WAIT_BANNER:
      // A banner without its art counts as finished.
      if (!wndAnimationRunning(mBannerAnim)) {
        if (mBtnContinue) {
          wndSetVisible(mBtnContinue, true);
          mBtnContinue->setEnabled(true);
        }
        mState = STATE_CONTINUE;
      }
      break;
    default:
      break;
  }
}

void wndMetaGoal::onFrameReached(int frame) {
  if (frame == BANNER_MIDDLE_FRAME) sendMessageToManager(wndScoreCardManager::HIDE_MSG_DOROV);
  if (frame != BANNER_LAST_FRAME) return;
  sendMessageToManager(wndScoreCardManager::SHOW_MSG_DOROV);
  swtApplication* application = swtApplication::mInstance;
  gmSpindrell* game = gmSpindrell::current();
  clsPlayer* player = game ? game->getPlayer() : nullptr;
  // Without a player the tooltips stay switched off, though the manager has already had its
  // message.
  if (!application || !player) return;
  for (int i = 0; i < player_keys::kLocations; ++i) {
    swtCustomImage* tooltip =
        application->getChild<swtCustomImage>(GetParent(), QL51::str::getFormatted("bmpTooltip%i", i), -1);
    // Tooltips are kept in location order. OnMouseMove passes a location number to showTooltip,
    // which takes it as a place in this list, so the two agree as long as the tooltips kept run
    // from location 0 without a gap.
    if (!tooltip || !player->getBannerLocation(i)) continue;
    mTooltips.push_back(tooltip);
    if (swtCustomText* title = application->getChild<swtCustomText>(tooltip, "lblTitle", 1)) {
      title->setText(application->getStringFromTable(title->getText(), QL51::str::getFormatted("%d", i + 1)));
    }
    if (swtCustomText* score = application->getChild<swtCustomText>(tooltip, "txtScore", 1)) {
      int sum = 0;
      for (int level = 0; level < player_keys::kLevelsPerLocation; ++level) sum += player->getHighScoreLocationLevel(i, level);
      score->setText(QL51::str::getFormatted("%i", sum));
    }
  }
  if (swtCustomImage* banner = directImage(QL51::str::getFormatted("bmpMetaGameBanner%i", wndLocationIndex()))) {
    // Appended at the end, out of location order: when location 1 is the current one, the list may
    // hold banners 0, 2, 1. OnMouseMove therefore reads the location from the name and not from
    // the place in the list.
    mBanners.push_back(banner);
  }
  mTooltipsEnabled = true;
}

void wndMetaGoal::showTooltip(bool show, int index) {
  if (index < 0 || index >= int(mTooltips.size())) return;
  auto it = mTooltips.begin();
  std::advance(it, index);
  wndSetVisible(*it, show);
}

bool wndMetaGoal::OnMouseMove(QL51::TPoint point) {
  int index = -1;
  for (auto it = mBanners.rbegin(); it != mBanners.rend(); ++it) {
    const QL51::TRect r = (*it)->GetWindowRect();
    if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) {
      const std::string name = (*it)->GetName().get_utf8();
      // The banner's location is the digit its name ends with.
      if (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) index = name.back() - '0';
      break;
    }
  }
  // While the tooltips are switched off the index is not stored either, so the first move after
  // they are switched on shows the one under the pointer.
  if (mTooltipsEnabled && index != mTooltipIndex) {
    showTooltip(false, mTooltipIndex);
    mTooltipIndex = index;
    if (index != -1) showTooltip(true, index);
  }
  return false;
}
