#include "gui/wnd_credits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gui/screen_services.h"
#include "gui/screen_style_values.h"
#include "razu5/math/units.h"
#include "zv/diagnostic.h"
#include "zv/number_conversion.h"
#include "zv/platform.h"
#include "zv/renderer.h"
#include "zv/text_graphic.h"
#include "zv/vector_math.h"
#include "zv/window_style.h"

ZV_IMPLEMENT_IDENTITY(wndCredits, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndCreditsDynamicCreate))

QL51::TWindow* wndCreditsDynamicCreate() { return new wndCredits(); }

namespace {

const int kAnimationStepMs = 16;

int StyleInt(QL51::TWindowStyle& style, const char* key, int fallback) {
  int value = fallback;
  if (!QL51::TruncateToInteger(style.GetNumber(key, fallback), &value)) value = fallback;
  return value;
}

std::string ColorText(const QL51::TColor& c) { return CreditsColor(c.r, c.g, c.b, c.a); }

// The style's number as the script gave it, for a line about it: whole
// numbers in full.
QL51::str StyleText(QL51::TWindowStyle& style, const char* key, int fallback) {
  const double value = style.GetNumber(key, fallback);
  const bool whole = std::fabs(value) < 1e18 && value == std::trunc(value);
  return QL51::str::getFormatted(whole ? "%.0f" : "%g", value);
}

// Where a scroll that does not loop stops, as the script gives it. A value
// that is no whole number of pixels is refused for the usual stop, where
// the credits' last line rests in view (`usual` is set; the caller, which
// knows the text, says it); one below 0 is kept and said, since the credits
// then stop below their place; one past the largest box the credits are
// laid out in is held there (the scroll would rise on through empty rows).
int StopY(QL51::TWindowStyle& style, bool* usual, swtString* refused) {
  *usual = false;
  const wndStyleValue stop = wndReadStyleValue(style, "stopy");
  if (!stop.given) return 0;
  int pixels = 0;
  if (!stop.number || stop.value != std::trunc(stop.value) || !QL51::TruncateToInteger(stop.value, &pixels)) {
    *usual = true;
    *refused = stop.text;
    return 0;
  }
  if (pixels < 0) {
    QL51::zvWriteWarning(QL51::str::getFormatted(
        "wndCredits: \"stopy\" %s%s stops the credits %i pixels below their place; they never rise to it",
        stop.text, wndInScreenFile(style), -pixels));
    return pixels;
  }
  if (pixels > kCreditsSideMax) {
    QL51::zvWriteWarning(QL51::str::getFormatted(
        "wndCredits: \"stopy\" %s%s is past the %i pixels the credits are laid out in; %i is used", stop.text,
        wndInScreenFile(style), kCreditsSideMax, kCreditsSideMax));
    return kCreditsSideMax;
  }
  return pixels;
}

}  // namespace

wndCredits::wndCredits() : mFontColor(1, 1, 1, 1) {}

wndCredits::~wndCredits() = default;

void wndCredits::PostChildrenInit(QL51::TWindowStyle& style) {
  QL51::TWindow::PostChildrenInit(style);
  wndSetArrowCursor();
  const QL51::TColor white(1, 1, 1, 1);
  mTime = StyleInt(style, "time", 0);
  mSlotHeight = StyleInt(style, "slotheight", 0);
  mLoop = style.GetBool("loop", true);
  bool usualStop = false;
  swtString refusedStop;
  mStopY = StopY(style, &usualStop, &refusedStop);
  mFontName = style.GetString("font", QL51::str());
  mFontSize = StyleInt(style, "fontsize", TUnit(20));
  mFontColor = style.GetColor("fontcolor", white);
  mMarkup.headerColor = ColorText(style.GetColor("headercolor", white));
  mMarkup.headerSize = std::to_string(StyleInt(style, "headersize", TUnit(28)));
  mMarkup.sectionColor = ColorText(style.GetColor("sectioncolor", white));
  mMarkup.sectionSize = std::to_string(StyleInt(style, "sectionsize", TUnit(32)));
  mFile = style.GetString("file", QL51::str());
  mWidth = GetRect().Width();
  mHeight = GetRect().Height();
  // A window taller or wider than a text picture can be is laid out in the
  // largest one.
  if (mWidth > kCreditsSideMax || mHeight > kCreditsSideMax) {
    QL51::zvWriteWarning(QL51::str::getFormatted(
        "wndCredits: the window is %i x %i pixels; the credits are laid out in at most %i x %i", mWidth, mHeight,
        kCreditsSideMax, kCreditsSideMax));
    mWidth = std::min(mWidth, kCreditsSideMax);
    mHeight = std::min(mHeight, kCreditsSideMax);
  }
  mTextX = mTextY = 0;
  // Time and font size divide below: a style without them would scroll at
  // an infinite speed and end in as many line breaks as the integers allow.
  // Credits that rise by no slot, or in a window of no height (a size the
  // layout could not resolve), would never reach their stop.
  if (mTime <= 0 || mFontSize <= 0 || mSlotHeight <= 0 || GetRect().Height() <= 0) {
    QL51::zvWriteWarning(QL51::str::getFormatted(
        "wndCredits: the style must give time, fontsize and slotheight greater than 0 and the window a height "
        "(time %s, fontsize %s, slotheight %s, window height %s); the credits are not shown",
        StyleText(style, "time", 0), StyleText(style, "fontsize", TUnit(20)), StyleText(style, "slotheight", 0),
        StyleText(style, "h", GetRect().Height())));
    mRefused = true;
    return;
  }
  // The text shows in every row the scroll brings into view, not only in
  // the window's own height. The usual stop is known once the text is laid
  // out, in the largest box, which it then keeps.
  mBoxHeight = usualStop ? kCreditsSideMax : CreditsBoxHeight(mHeight, mLoop, mStopY);
  mText = LayOutCredits(mFile, mMarkup, mWidth, mHeight, mBoxHeight, mFontName, mFontSize, mFontColor, &mTextSource);
  if (usualStop) {
    mStopY = mText ? CreditsUsualStop(*mText, mHeight) : 0;
    QL51::zvWriteWarning(QL51::str::getFormatted(
        "wndCredits: \"stopy\" %s%s is not a whole number of pixels the scroll can stop at; the usual stop, %i, "
        "where the credits' last line rests in view, is used",
        refusedStop, wndInScreenFile(style), mStopY));
  }
  // A window draws nothing outside its own rectangle: it grows down to the
  // box (its place, and so the scroll, stay as laid out).
  if (mBoxHeight > GetRect().Height()) SetWindowSize(unsigned(GetRect().Width()), unsigned(mBoxHeight));
  StartWindowAnimation(kAnimationStepMs, QL51::TAnimTask::kRepeatFromRun);
  mSpeed = float(mSlotHeight) / float(mTime);
  mStartTime = QL51::TPlatform::GetTime();
  // One slot below its place: a scroll of minus a slot, which is not yet
  // at any stop, so the window is not finished before its first step.
  mScroll = -mSlotHeight;
  SetWindowPos(GetRect().left, -mScroll);
}

void wndCredits::scrollTo(unsigned elapsed) {
  const int height = GetRect().Height();
  if (height == 0) {
    mScroll = 0;
    return;
  }
  const long long d = (long long)(double(elapsed) * double(mSpeed));
  if (!mLoop) {
    mScroll = int(std::min<long long>(d - mSlotHeight, mStopY));
  } else {
    const unsigned long long span = (unsigned long long)(std::max(0, height + mSlotHeight));
    mScroll = span == 0 ? -mSlotHeight : int((unsigned long long)d % span) - mSlotHeight;
  }
}

int wndCredits::remainingMs() const {
  if (isFinish()) return 0;
  if (mLoop) return -1;
  // A scroll slow enough rolls on past what an int holds: as long as that.
  return QL51::SaturateToInteger<int>(std::ceil(double(mStopY - mScroll) / double(mSpeed)));
}

bool wndCredits::OnTaskAnimate() {
  wndInvalidateScreen();
  if (mRefused) return true;
  scrollTo(QL51::TPlatform::GetTime() - mStartTime);
  SetWindowPos(GetRect().left, -mScroll);
  return true;
}

void wndCredits::Draw() {
  if (!mText) return;
  QL51::TRenderer* renderer = QL51::TRenderer::Exists() ? QL51::TRenderer::GetInstance() : nullptr;
  if (!renderer) return;
  const bool opened = renderer->Begin2d();
  mText->Draw(QL51::TVec2(float(mTextX), float(mTextY)), unsigned(std::max(0, mBoxHeight - mTextY)), 1.0f, 1.0f,
              boost::shared_ptr<QL51::TTexture>());
  if (opened) renderer->End2d();
}
