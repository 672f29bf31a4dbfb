/*
 * Fills the dialog that tells the player a level's task: its summary, the judges' requests and the
 * goals, over a background that fades in. Before it opens, the level can have its two pictures
 * read ahead; their names wait in a list shared by all instances until the dialog has shown them
 * or dropPicturesAhead gives them up. PostChildrenInit does all the filling once, from the current
 * game's data, and afterwards OnTaskAnimate only drives the fade. The same two picture functions
 * serve reading ahead and showing, so both agree on what is needed.
 */
#include "gui/wnd_goal_summary.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/gm_spindrell.h"
#include "game/level/cls_level.h"
#include "gui/judge_request_text.h"
#include "gui/screen_services.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/gui/swt_custom_text.h"
#include "zv/image_window.h"
#include "zv/text_window.h"

ZV_IMPLEMENT_IDENTITY(wndGoalSummary, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndGoalSummaryDynamicCreate))

QL51::TWindow* wndGoalSummaryDynamicCreate() { return new wndGoalSummary(); }

namespace {

const char kGoalSummaryScreen[] = "wndGoalSummary";

// The judge each location's panel shows, by location index.
const char* const kJudgePictures[] = {"judge_grandmma_intro", "judge_lady_intro", "judge_rockman_intro",
                                      "judge_pregnant_intro", "judge_rocker_intro"};

swtAssetManager* Assets() {
  swtApplication* application = swtApplication::mInstance;
  return application ? application->getAssetManager() : nullptr;
}

// The summary's pictures read ahead for the summary to come, until it
// opens or the level that asked for them is left.
std::vector<swtString>& PicturesAhead() {
  static std::vector<swtString> pictures;
  return pictures;
}

// Null without a running game, and callers then leave the script's own contents in place.
const dtLevel* SummaryLevel() {
  gmSpindrell* game = gmSpindrell::current();
  return game ? game->getLocationDataLevel(game->levelIndex) : nullptr;
}

void Hide(QL51::TWindow* window) {
  if (window) window->SetFlag(QL51::TWindow::kVisible, false);
}

// Gives the image the catalogue's texture (which sizes it to the texture)
// and centres it in a box of `share` times its former size, anchored at its
// former top-left corner.
void ShowCentred(QL51::TImage* image, const swtString& texture, float share) {
  swtAssetManager* assets = Assets();
  if (!image || !assets) return;
  // The box must be measured before SetTexture, which resizes the image. An image of 500 by 400 at
  // (100, 80) with share 0.4 gives a box of 200 by 160; a texture of 120 by 100 then lands at 100
  // + 40 = 140 and 80 + 30 = 110. A texture larger than the box gets a negative offset and
  // overhangs it evenly on both sides.
  const QL51::TRect before = image->GetRect();
  const int boxWidth = static_cast<int>(share * image->GetWindowWidth());
  const int boxHeight = static_cast<int>(share * image->GetWindowHeight());
  image->SetTexture(assets->getTexture(texture), 1.0f);
  image->SetWindowPos(before.left + (boxWidth - image->GetWindowWidth()) / 2,
                      before.top + (boxHeight - image->GetWindowHeight()) / 2);
}

// A judge's request as one line.
std::string JudgeLine(const dtLevelJugdes& judge) {
  return "- " + std::string(wndJudgeRequestText(judge).get_utf8()) + "\n";
}

}  // namespace

// An empty name means there is no level or the level has no picture; showSummary chooses its
// layout by that.
swtString wndGoalSummary::summaryPicture() {
  const dtLevel* level = SummaryLevel();
  return level ? level->summaryImage : swtString();
}

swtString wndGoalSummary::judgePicture() {
  gmSpindrell* game = gmSpindrell::current();
  if (!game || game->isPlayingBonus() || !game->getLocationData()) return swtString();
  const int location = game->getLocationData()->id;
  const int pictures = static_cast<int>(sizeof(kJudgePictures) / sizeof(kJudgePictures[0]));
  // The range check guards the table: a location without an entry, such as 5, gives an empty name,
  // and showJudges then hides the image.
  return location < 0 || location >= pictures ? swtString() : swtString(kJudgePictures[location]);
}

void wndGoalSummary::readAheadPictures() {
  swtAssetManager* assets = Assets();
  std::vector<swtString>& asked = PicturesAhead();
  asked.clear();
  if (!assets) return;
  for (const swtString& picture : {summaryPicture(), judgePicture()}) {
    // Only names the asset manager accepted are noted, so dropPicturesAhead gives back just what
    // was really asked for here.
    if (!picture.empty() && assets->readAhead(picture)) asked.push_back(picture);
  }
}

void wndGoalSummary::dropPicturesAhead() {
  std::vector<swtString>& asked = PicturesAhead();
  if (swtAssetManager* assets = Assets()) {
    for (const swtString& picture : asked) assets->dropReadAhead(picture);
  }
  // Emptied even without an asset manager, so a second call has nothing left to drop.
  asked.clear();
}

wndGoalSummary::wndGoalSummary() {}

wndGoalSummary::~wndGoalSummary() { mClock.reset(); }

void wndGoalSummary::PostChildrenInit(QL51::TWindowStyle& style) {
  QL51::TWindow::PostChildrenInit(style);
  wndSetArrowCursor();
  // The background and the picture lie outside the dialog's own panel.
  QL51::TWindow* outer = GetParent() && GetParent()->GetParent() ? GetParent()->GetParent() : this;
  mBackground = wndFindChild<QL51::TImage>(outer, kGoalSummaryScreen, "lblGoalSummaryBackground");
  mTitle = wndFindChild<QL51::TText>(this, kGoalSummaryScreen, "lblGoalSummaryTitle");
  mTextOnly = wndFindChild<QL51::TText>(this, kGoalSummaryScreen, "lblGoalSummaryTextOnly");
  mImage = wndFindChild<QL51::TImage>(outer, kGoalSummaryScreen, "lblGoalSummaryImage");
  mImageUser = wndFindChild<QL51::TImage>(outer, kGoalSummaryScreen, "lblGoalSummaryImageUser");
  mImageText = wndFindChild<QL51::TText>(this, kGoalSummaryScreen, "lblGoalSummaryImageText");
  mGoalNumber = wndFindChild<swtCustomText>(this, kGoalSummaryScreen, "lblGoalSummaryGoalNumber");
  mExpertNumber = wndFindChild<swtCustomText>(this, kGoalSummaryScreen, "lblGoalSummaryExpertNumber");
  mBackgroundAlpha = 0.0f;
  // Starts fully transparent, in step with mBackgroundAlpha, so the first frames don't flash the
  // finished background.
  if (mBackground) mBackground->SetAlpha(0.0f);
  showSummary();
  showJudges();
  showGoals();
  // Taken by the two above.
  PicturesAhead().clear();
  mClock = wndAnimationClock(this);
  // The starting point for OnTaskAnimate's first step. It is read after the pictures and texts are
  // in place, so that work does not count towards the fade.
  mLastTime = static_cast<int>(wndClockTime(mClock));
}

void wndGoalSummary::showSummary() {
  const dtLevel* level = SummaryLevel();
  if (!level) return;
  wndSetText(mTitle, level->summaryTitle);
  // Two layouts exclude each other: with a picture the text goes beside it and the text-only label
  // is hidden, without one the text-only label is used and the picture, its frame and its text are
  // hidden.
  const swtString picture = summaryPicture();
  if (!picture.empty()) {
    wndSetText(mImageText, level->summaryText);
    ShowCentred(mImageUser, picture, 0.352f);
    Hide(mTextOnly);
  } else {
    wndSetText(mTextOnly, level->summaryText);
    Hide(mImage);
    Hide(mImageUser);
    Hide(mImageText);
  }
}

void wndGoalSummary::showJudges() {
  QL51::TImage* judgeImage = wndFindChild<QL51::TImage>(this, kGoalSummaryScreen, "lblGoalSummaryImageUserJudge");
  QL51::TText* judgeText = wndFindChild<QL51::TText>(this, kGoalSummaryScreen, "lblGoalSummaryImageTextJudge");
  QL51::TImage* judgeFrame = wndFindChild<QL51::TImage>(this, kGoalSummaryScreen, "lblGoalSummaryImageJudge");
  QL51::TText* judgeTitle = wndFindChild<QL51::TText>(this, kGoalSummaryScreen, "lblGoalSummaryImageTitleJudge");
  gmSpindrell* game = gmSpindrell::current();
  if (!game) return;
  // Bonus levels have no judges, so the whole panel goes: picture, text, frame and title.
  if (game->isPlayingBonus()) {
    Hide(judgeImage);
    Hide(judgeText);
    Hide(judgeFrame);
    Hide(judgeTitle);
    return;
  }
  std::string lines;
  if (const dtLevel* level = clsLevel::getCurrentDataLevel()) {
    // Each judge adds one line ending in a line break, in the order of the level's data. A level
    // without judges leaves the text empty.
    for (const dtLevelJugdes& judge : level->judges) lines += JudgeLine(judge);
  }
  wndSetText(judgeText, swtString(lines.c_str()));
  const swtString judge = judgePicture();
  if (judge.empty()) {
    // Only the picture is hidden here; the requests still apply, so the text, frame and title
    // stay.
    Hide(judgeImage);
  } else {
    ShowCentred(judgeImage, judge, 0.4f);
  }
}

void wndGoalSummary::showGoals() {
  gmSpindrell* game = gmSpindrell::current();
  if (!game) return;
  const int location = game->getLocationData()->id;
  int goal = 0, expert = 0;
  // A separate flag rather than a test for 0, so a record whose goal is 0 is still shown as "0".
  bool found = false;
  // Bonus and ordinary levels have separate goal tables, both looked up by location and level
  // index, so the same pair can mean different goals.
  if (game->isPlayingBonus()) {
    if (const dtBonusLevelGoal* record = game->getDataBonusLevelGoal(location, game->levelIndex)) {
      goal = record->goal;
      expert = record->expert;
      found = true;
    }
  } else if (const dtLevelGoal* record = game->getDataLevelGoal(location, game->levelIndex)) {
    goal = record->goal;
    expert = record->expert;
    found = true;
  }
  // A level missing from the goal tables shows no numbers.
  if (!found) return;
  if (mGoalNumber) mGoalNumber->setText(QL51::str::getFormatted("%i", goal));
  if (mExpertNumber) mExpertNumber->setText(QL51::str::getFormatted("%i", expert));
}

bool wndGoalSummary::OnTaskAnimate() {
  wndInvalidateScreen();
  const int now = static_cast<int>(wndClockTime(mClock));
  const int elapsed = now - mLastTime;
  mLastTime = now;
  // The alpha grows by 1 per second of clock time, whatever the frame rate: a frame of 100 ms adds
  // 0.1. It stops at kBackgroundAlpha, so a long frame cannot overshoot.
  mBackgroundAlpha = std::min(kBackgroundAlpha, mBackgroundAlpha + elapsed / 1000.0f);
  if (mBackground) mBackground->SetAlpha(mBackgroundAlpha);
  return true;
}
