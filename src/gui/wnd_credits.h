#pragma once
// The credits: a window that scrolls the credits file upwards as one block
// of rich text. A screen script makes it by "wndCredits" and gives it its
// style: "time" (ms per slot height), "slotheight", "loop", "stopy", "font",
// "fontsize", "fontcolor", "headercolor", "headersize", "sectioncolor",
// "sectionsize" and "file". The end-of-game level asks isFinish() to know
// when a non-looping scroll has reached its stop.
//
// The scroll's speed divides by "time" and the closing line breaks by
// "fontsize", and credits that rise by no "slotheight" or in a window of no
// height never reach their stop: a style that leaves any of them at 0 or
// below is refused with a line quoting the script's numbers, and the window
// then shows nothing and counts as finished at once, so the level's credits
// part ends on time. A "stopy" that is no whole number of pixels is said
// and the usual stop taken: where the credits' last line rests in view. One
// below 0 is said and kept.
//
// The text is drawn below the window's own height, in every row the scroll
// brings into view: a window as high as the screen that rises 1500 pixels
// past its place shows the credits' rows down to 720 + 1500.

#include <boost/shared_ptr.hpp>
#include <memory>

#include "gui/credits_text.h"
#include "zv/color.h"
#include "zv/str.h"
#include "zv/window.h"

namespace QL51 {
class TTextGraphic;
}

class wndCredits : public QL51::TWindow {
  ZV_CLASS_IDENTITY(wndCredits)

 public:
  wndCredits();
  ~wndCredits() override;

  void PostChildrenInit(QL51::TWindowStyle& style) override;
  void Draw() override;
  bool OnTaskAnimate() override;

  // A non-looping scroll that holds at its stop; a refused style.
  bool isFinish() const { return mRefused || (!mLoop && mScroll >= mStopY); }
  // The milliseconds a non-looping scroll still rises before its stop (0
  // once finished); -1 for a looping one, which never finishes.
  int remainingMs() const;

  // ---- What tests read
  bool isRefused() const { return mRefused; }
  int getScroll() const { return mScroll; }
  float getSpeed() const { return mSpeed; }
  const std::string& getText() const { return mTextSource; }

 private:
  // The scroll position for e ms since the start.
  void scrollTo(unsigned elapsed);

  float mSpeed = 0.0f;
  int mScroll = 0;
  int mTextX = 0;
  int mTextY = 0;
  int mWidth = 0;
  int mHeight = 0;
  // The height the text is laid out and drawn in: the rows the scroll
  // brings into view.
  int mBoxHeight = 0;
  std::unique_ptr<QL51::TTextGraphic> mText;
  unsigned mStartTime = 0;
  QL51::str mFontName;
  int mFontSize = 0;
  QL51::TColor mFontColor;
  CreditsStyle mMarkup;
  QL51::str mFile;
  int mSlotHeight = 0;
  bool mLoop = true;
  int mStopY = 0;
  int mTime = 0;
  bool mRefused = false;
  std::string mTextSource;
};

QL51::TWindow* wndCreditsDynamicCreate();
