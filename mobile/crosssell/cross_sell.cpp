/*
 * Slides a window between three resting heights, on a tab press, a background click, a script's
 * call or a timer. The constructor works out the heights from the configuration, PostChildrenInit
 * places the panel and starts the window animation, and OnTaskAnimate does the moving. Callers
 * only pick a state through StartSlide; SlidePath turns it into two end positions, and the
 * animation step that finishes the slide sets the resting state and restarts the rest timer.
 */
#include "crosssell/cross_sell.h"

#include "utilities/ui_utilities.h"
#include "zv/game_state.h"
#include "zv/platform.h"
#include "zv/renderer.h"
#include "zv/sound.h"
#include "zv/text_window.h"
#include "zv/window_manager.h"

using QL51::TPlatform;
using Utilities::ScaleCoordinate;

ZV_IMPLEMENT_IDENTITY(TCrossSell, QL51::TWindow, ZV_FACTORY_CLASS_ID(TCrossSellDynamicCreate))

QL51::TWindow* TCrossSellDynamicCreate() { return new TCrossSell(); }

TCrossSell* TCrossSell::sCurrent = nullptr;

namespace {

const char* const kTabText = "MoreGamesText";
const char* const kArrowOpen = "SliderArrowOpen";
const char* const kArrowClose = "SliderArrowClose";
const char* const kAdFrame = "admobframe";
// The one game whose panel has a layout of its own.
const char* const kTallGame = "TallowmerSpindrell";

bool IsTallGame() { return TPlatform::GetConfig("game", "") == kTallGame; }

}  // namespace

TCrossSell::TCrossSell()
    : mState(kMinimized),
      mSlideDuration(0),
      mSlideRemaining(0),
      mRestTimer(1.0f),
      mAutoRaise(false),
      mFirstPressPending(true),
      mLastStepTime(TPlatform::GetTime()) {
  if (IsTallGame()) {
    StackFromScreenBottom(682, 116, 128, 3);
  } else if (TPlatform::IsEnabled("portraitorientation")) {
    StackFromScreenBottom(960, 176, 200, 2);
  } else {
    // At a coordinate scale of 1 the panel rests at y 263 minimized, 233 reduced and 69 open.
    const int bottom = ScaleCoordinate(249);
    mTabHeight = ScaleCoordinate(58);
    mRowHeight = ScaleCoordinate(64);
    mMinimizedY = bottom + ScaleCoordinate(14);
    mReducedY = mMinimizedY - mRowHeight + ScaleCoordinate(34);
    mMaximizedY = bottom - kRowCount * mRowHeight + ScaleCoordinate(12);
  }
  sCurrent = this;
  RegisterLua();
}

// Resting with the tab above the screen's bottom edge, one row more when
// reduced, `openRows` rows more when open (design lengths).
void TCrossSell::StackFromScreenBottom(int screen, int tab, int row, int openRows) {
  // The portrait call (960, 176, 200, 2) at scale 1 gives 784 minimized, 584 reduced and 384 open:
  // smaller y is higher up.
  const int bottom = ScaleCoordinate(screen);
  mTabHeight = ScaleCoordinate(tab);
  mRowHeight = ScaleCoordinate(row);
  mMinimizedY = bottom - mTabHeight;
  mReducedY = bottom - mTabHeight - mRowHeight;
  mMaximizedY = bottom - openRows * mRowHeight - mTabHeight;
}

TCrossSell::~TCrossSell() {
  // An older panel that goes must not cut the Lua functions off from a newer one; the current one
  // clears the pointer so that they never reach a freed panel.
  if (sCurrent == this) sCurrent = nullptr;
}

void TCrossSell::Register() {
  QL51::TWindow::RegisterFactory(ClassId(), &TCrossSellDynamicCreate);
  if (QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance())
    manager->AddWindowType("CrossSell", ClassId());
}

void TCrossSell::PostChildrenInit(QL51::TWindowStyle& style) {
  TWindow::PostChildrenInit(style);
  SetWindowPos(0, mMinimizedY);
  UIUtilities::EnableWindow(GetChildWindow(kAdFrame, -1), false);

  // The arrows follow the end of the tab's text. Without the text they stay
  // where the layout put them.
  QL51::TWindow* textWindow = GetChildWindow(kTabText, -1);
  QL51::TText* text = textWindow ? textWindow->GetCast<QL51::TText>() : nullptr;
  if (text) {
    QL51::TRect bounds;
    text->GetTextBounds(&bounds);
    const int offset = IsTallGame() ? 10 : TPlatform::IsEnabled("portraitorientation") ? 6 : 4;
    // Text at left 20 whose bounds end at 100 puts the arrows at x 128 at scale 1. Both share one
    // spot, as they take turns being enabled.
    const int x = text->GetRect().left + bounds.right + ScaleCoordinate(8);
    const int y = text->GetRect().top + bounds.top + ScaleCoordinate(offset);
    for (const char* name : {kArrowOpen, kArrowClose}) {
      if (QL51::TWindow* arrow = GetChildWindow(name, -1)) arrow->SetWindowPos(x, y);
    }
  }
  UIUtilities::EnableWindow(GetChildWindow(kArrowClose, -1), false);
  StartWindowAnimation(30, QL51::TAnimTask::kRepeatFromRun);
}

bool TCrossSell::IsActive() const {
  // Raising, reduced and lowering do not count: only being fully open, or moving to or from there,
  // does.
  return mState == kOpening || mState == kExpanding || mState == kMaximized || mState == kClosing;
}

void TCrossSell::StartSlide(EState state) {
  mState = state;
  // Equal values make the first step start from the path's beginning, not from wherever the panel
  // is at the moment.
  mSlideDuration = mSlideRemaining = kSlideSeconds;
}

bool TCrossSell::SlidePath(int* from, int* to) const {
  switch (mState) {
    case kRaising:
      *from = mMinimizedY, *to = mReducedY;
      return true;
    case kOpening:
      *from = mMinimizedY, *to = mMaximizedY;
      return true;
    case kLowering:
      *from = mReducedY, *to = mMinimizedY;
      return true;
    case kExpanding:
      *from = mReducedY, *to = mMaximizedY;
      return true;
    case kClosing:
      *from = mMaximizedY, *to = mMinimizedY;
      return true;
    default:
      return false;
  }
}

bool TCrossSell::OnTaskAnimate() {
  const unsigned now = TPlatform::GetTime();
  // The step is measured, not assumed, so a slide takes its 0.7 seconds however unevenly the calls
  // come. Unsigned subtraction also stays right when the counter wraps.
  const float seconds = static_cast<float>(now - mLastStepTime) / 1000.0f;
  mLastStepTime = now;

  int from = 0, to = 0;
  // At rest only the timer runs. When it is out, a minimized panel rises if mAutoRaise is set and
  // a reduced one lowers; an open one stays until something closes it.
  if (!SlidePath(&from, &to)) {
    if (mRestTimer > 0) {
      mRestTimer -= seconds;
      if (mRestTimer > 0) return true;
    }
    mRestTimer = 0;
    if (mState == kMinimized && mAutoRaise) {
      StartSlide(kRaising);
      // Not counted down during the slide, and set anew when the slide ends.
      mRestTimer = 5.0f;
    } else if (mState == kReduced) {
      StartSlide(kLowering);
      mRestTimer = 15.0f;
    }
    return true;
  }

  if (mSlideRemaining > 0) mSlideRemaining -= seconds;
  const bool done = mSlideRemaining <= 0;
  if (done) mSlideRemaining = 0;
  // Runs from 1 at the start to 0 at the end. Opening from 784 to 384, after 0.35 seconds t is 0.5
  // and y is 584; the last step has t at exactly 0 and lands on the target.
  const float t = mSlideDuration > 0 ? mSlideRemaining / mSlideDuration : 0.0f;
  SetWindowPos(0, static_cast<int>(static_cast<float>(to) * (1.0f - t) + static_cast<float>(from) * t));

  if (!done) {
    const bool opening = mState == kOpening || mState == kExpanding;
    UIUtilities::EnableWindow(GetChildWindow(kArrowClose, -1), !opening);
    UIUtilities::EnableWindow(GetChildWindow(kArrowOpen, -1), opening);
    return true;
  }
  if (mState == kRaising) {
    mState = kReduced;
    mRestTimer = 5.0f;
  } else if (mState == kOpening || mState == kExpanding) {
    mState = kMaximized;
    mRestTimer = 15.0f;
  } else {
    // Lowering and closing both end here.
    mState = kMinimized;
    mRestTimer = 15.0f;
  }
  return true;
}

void TCrossSell::PressedCrossSellTab() {
  QL51::TGameState* states = QL51::TGameState::GetInstance();
  // Reported once per panel, even if the press comes during a slide and moves nothing. Without a
  // game-state registry the chance is used up all the same.
  if (mFirstPressPending) {
    if (states) {
      states->SetState("begin-status", "Cross Sell");
      states->SetState("add-value", "Access");
      states->SetState("end-status", "Cross Sell");
    }
    mFirstPressPending = false;
  }
  // A press during a slide matches none of these cases and is ignored. Only presses that open the
  // panel touch the count, not the one that closes it.
  if (mState == kReduced) {
    if (states) states->SetState("++XSellPressedCount", 0);
    StartSlide(kExpanding);
  } else if (mState == kMaximized) {
    StartSlide(kClosing);
  } else if (mState == kMinimized) {
    if (states) states->SetState("++XSellPressedCount", 0);
    StartSlide(kOpening);
  }
}

void TCrossSell::Minimize() {
  if (mState == kRaising || mState == kReduced) {
    StartSlide(kLowering);
  } else if (mState == kMaximized) {
    StartSlide(kClosing);
  } else {
    // Already minimized, on its way down, or still sliding fully open: no new slide, and no sound.
    return;
  }
  PlaySound();
}

void TCrossSell::SetAdWindowVisible(bool) { GetChildWindow("AdWindow", -1); }

bool TCrossSell::OnBackgroundClick(QL51::TPoint point) {
  bool result = false;
  if (mState == kReduced) {
    // At scale 1 a click at y 500 opens the reduced panel fully and answers true; one at 499
    // lowers it and answers false, though a slide has begun there too.
    result = point.y >= ScaleCoordinate(500);
    StartSlide(result ? kExpanding : kLowering);
  } else if (mState == kMaximized) {
    StartSlide(kClosing);
    result = true;
  } else {
    return false;
  }
  PlaySound();
  return result;
}

void TCrossSell::PlaySound() {
  if (mSound) mSound->Play(false, 0.0f);
}

void TCrossSell::Draw() {
  QL51::TRenderer* renderer = QL51::TRenderer::GetInstance();
  if (!renderer) return;
  const QL51::TColor body(0.4f, 0.4f, 0.4f, 1.0f);
  const QL51::TColor line(0.6f, 0.6f, 0.6f, 1.0f);
  const unsigned width = static_cast<unsigned>(GetWindowWidth());
  // The separators lie one and two rows below the tab, measured from the panel's top: 122 and 186
  // for a tab of 58 and rows of 64.
  const unsigned first = static_cast<unsigned>(mTabHeight + mRowHeight);
  const unsigned second = static_cast<unsigned>(mTabHeight + 2 * mRowHeight);
  // The renderer fills a rectangle's far edges too: a line two pixels high
  // ends one row below its top.
  renderer->FillRect(QL51::TURect(0, 0, width, static_cast<unsigned>(GetWindowHeight())), body);
  renderer->FillRect(QL51::TURect(0, first, width, first + 1), line);
  renderer->FillRect(QL51::TURect(0, second, width, second + 1), line);
}
