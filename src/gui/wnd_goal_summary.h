#pragma once
// The goal summary, which the level opens over the level screen with
// "scripts/goal_summary.lua" when it begins: the level's summary title and
// text (beside its picture when the level has one), the goal and expert
// goal, and for story levels the judges' panel with the location's judge
// and one line per judge request. The background behind it fades in over
// 0.7 s of the dialog's clock each time it opens. Closing it is the
// script's business.
//
// A child the script lacks is named in a warning line, and the dialog
// fills the others.

#include <boost/shared_ptr.hpp>

#include "zv/window.h"

namespace QL51 {
class TClock;
class TImage;
class TText;
}  // namespace QL51

class swtCustomText;
class swtString;

class wndGoalSummary : public QL51::TWindow {
  ZV_CLASS_IDENTITY(wndGoalSummary)

 public:
  // The background's opacity once faded in.
  static constexpr float kBackgroundAlpha = 0.7f;

  wndGoalSummary();
  ~wndGoalSummary() override;

  void PostChildrenInit(QL51::TWindowStyle& style) override;
  bool OnTaskAnimate() override;

  float backgroundAlpha() const { return mBackgroundAlpha; }

  // The pictures the dialog shows besides its script's own: the current
  // level's summary picture (empty when it has none) and the judge of a
  // story level's location (empty in a bonus round or at a location without
  // one). Showing them and reading them ahead both name them here.
  static swtString summaryPicture();
  static swtString judgePicture();
  // Starts decoding those pictures on a helper thread. The level asks as it
  // starts: its floor then stands still for a second before the summary
  // opens, and the summary's first frame no longer reads their files.
  static void readAheadPictures();
  // Lets go of those pictures when the summary did not open to take them:
  // the level that asked is left before it.
  static void dropPicturesAhead();

 private:
  void showSummary();
  void showJudges();
  void showGoals();

  QL51::TImage* mBackground = nullptr;
  QL51::TText* mTitle = nullptr;
  QL51::TText* mTextOnly = nullptr;
  QL51::TImage* mImage = nullptr;
  QL51::TImage* mImageUser = nullptr;
  QL51::TText* mImageText = nullptr;
  swtCustomText* mGoalNumber = nullptr;
  swtCustomText* mExpertNumber = nullptr;
  boost::shared_ptr<QL51::TClock> mClock;
  int mLastTime = 0;
  float mBackgroundAlpha = 0.0f;
};

QL51::TWindow* wndGoalSummaryDynamicCreate();
