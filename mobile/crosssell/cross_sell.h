// The panel that promotes the maker's other games: it sits at the bottom of
// the screen with only its tab showing and slides up when the tab is
// pressed, through an eight-state slide machine driven by its window
// animation (so it stands still under a dialog). It draws a grey body with
// two separator lines; its children (the tab text "MoreGamesText", the
// arrows "SliderArrowOpen" and "SliderArrowClose", the ad frame
// "admobframe") come from the script's layout. The first press of its tab
// is reported to the game-state registry. Scripts drive the most recently
// made panel that still exists through seven Lua functions; with no panel
// they do nothing. Created by scripts as the window type "CrossSell".
#pragma once

#include <boost/shared_ptr.hpp>

#include "zv/window.h"

namespace QL51 {
class TSound;
}

class TCrossSell : public QL51::TWindow {
  ZV_CLASS_IDENTITY(TCrossSell)

 public:
  enum EState {
    kMinimized = 0,
    kRaising = 1,
    kOpening = 2,
    kReduced = 3,
    kLowering = 4,
    kExpanding = 5,
    kMaximized = 6,
    kClosing = 7,
  };
  static constexpr float kSlideSeconds = 0.7f;
  static constexpr int kRowCount = 3;

  // The geometry comes from the configuration ("portraitorientation",
  // "game") and the coordinate scale as they are now.
  TCrossSell();
  ~TCrossSell() override;

  // Makes the type "CrossSell" known to the window manager's scripts.
  static void Register();

  void PostChildrenInit(QL51::TWindowStyle& style) override;
  void Draw() override;
  bool OnTaskAnimate() override;
  // A click on the panel's background (nothing in the game sends one).
  virtual bool OnBackgroundClick(QL51::TPoint point);

  // Published to Lua.
  void PressedCrossSellTab();
  bool IsMaximized() const { return mState == kMaximized; }
  bool IsActive() const;
  bool IsMinimized() const { return mState == kMinimized; }
  void Minimize();
  void SetAdWindowVisible(bool visible);
  bool IsReduced() const { return mState == kReduced; }

  int GetState() const { return mState; }
  int GetMinimizedY() const { return mMinimizedY; }
  int GetReducedY() const { return mReducedY; }
  int GetMaximizedY() const { return mMaximizedY; }
  int GetTabHeight() const { return mTabHeight; }
  int GetRowHeight() const { return mRowHeight; }

  // The panel the Lua functions drive, or null.
  static TCrossSell* GetCurrent() { return sCurrent; }

 private:
  void StackFromScreenBottom(int screen, int tab, int row, int openRows);
  void StartSlide(EState state);
  // The positions the current slide runs between; false when resting.
  bool SlidePath(int* from, int* to) const;
  void PlaySound();
  void RegisterLua();

  boost::shared_ptr<QL51::TSound> mSound;
  EState mState;
  float mSlideDuration;
  float mSlideRemaining;
  float mRestTimer;
  bool mAutoRaise;
  bool mFirstPressPending;
  int mMinimizedY;
  int mReducedY;
  int mMaximizedY;
  int mTabHeight;
  int mRowHeight;
  unsigned mLastStepTime;
  static TCrossSell* sCurrent;
};

QL51::TWindow* TCrossSellDynamicCreate();
