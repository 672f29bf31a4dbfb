#include "gui/wnd_score_card_bonus.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "game/level/cls_level.h"
#include "game/profile/cls_player.h"
#include "gui/screen_services.h"
#include "gui/wnd_score_card_support.h"
#include "razu5/gui/swt_custom_text.h"
#include "zv/diagnostic.h"

ZV_IMPLEMENT_IDENTITY(wndScoreCardBonus, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndScoreCardBonusDynamicCreate))

QL51::TWindow* wndScoreCardBonusDynamicCreate() { return new wndScoreCardBonus(); }

namespace {

const char kScoreDorovFile[] = "animfx/screens_dorov/rure_screens_dorov_score.anibin";

// The service rows, one of which a round of the first three kinds shows.
const wndCardRow kIceTea{"lblIceTeadDelivers", "txtCountIceTeadDelivers", "txtScoreIceTeadDelivers", nullptr, nullptr};
const wndCardRow kFans{"lblFansServiced", "txtCountFansServiced", "txtScoreFansServiced", nullptr, nullptr};
const wndCardRow kCritics{"lblCriticsAttend", "txtCountCriticsAttend", "txtScoreCriticsAttend", nullptr, nullptr};
const wndCardRow& kScenesShot = kStoryRows[kRowScenesShot];
const wndCardRow& kColour = kStoryRows[kRowColour];
const wndCardRow& kChaining = kStoryRows[kRowChaining];
const wndCardRow& kExtras = kStoryRows[kRowExtras];
const wndCardRow& kUnhappy = kStoryRows[kRowUnhappy];
const wndCardRow& kLost = kStoryRows[kRowLost];
// By the round's kind, 1 to 3.
const wndCardRow* const kServiceRows[] = {&kIceTea, &kFans, &kCritics};
// The total, under the rows.
const wndCardRow kTotal{"lblTotalScore", nullptr, "txtTotalScore", nullptr, nullptr};

}  // namespace

wndScoreCardBonus::wndScoreCardBonus()
    : wndScoreCardBase("gfn_onScoreCardBonusResume", this, &wndScoreCardBonus::resumeButton) {
  mAnimDorov = wndCentredAnimation(kScoreDorovFile);
}

wndScoreCardBonus::~wndScoreCardBonus() { delete mAnimDorov; }

void wndScoreCardBonus::resumeButton() {
  if (gmSpindrell* game = gmSpindrell::current()) game->endLevelBonus();
}

void wndScoreCardBonus::PostChildrenInit(QL51::TWindowStyle& style) {
  collectLabels(style);
  swtApplication* application = swtApplication::mInstance;
  const int score = clsLevel::getLevelScore();
  mWon = score >= clsLevel::getLevelGoal();
  mExpert = score >= clsLevel::getLevelExpert();
  mAnimDorov->setCurrentAnimation(swtString(mWon ? "scorewin" : "scorelose"));
  mAnimDorov->play(false);

  gmSpindrell* game = gmSpindrell::current();
  const int location = wndLocationIndex(), level = wndLevelIndex();
  const dtBonusLevel* record = game ? game->getLocationDataBonusLevel(level) : nullptr;
  if (!record) {
    QL51::zvWriteWarning(QL51::str::getFormatted(
        "wndScoreCardBonus: location %i has no bonus level %i; the card shows no rows", location, level));
  }
  mLblMessageDorov = application ? application->getChild<swtCustomText>(this, "lblScorecardMessageDorov", -1) : nullptr;
  if (mLblMessageDorov && record) mLblMessageDorov->setText(mWon ? record->winText : record->loseText);
  wndSetVisible(mLblMessageDorov, false);

  fillRows(record ? record->type : 0);
  if (application) setLabelText("txtTotalScore", wndNumber(score));
  setTitles("lblScoreCardBonusSubtitle");
  placeGoalLabels();
  startCard("screen_bonus", "screen_loose_bonus");
  if (clsPlayer* player = game ? game->getPlayer() : nullptr) {
    player->setScoreLocationBonusLevel(location, level, score);
  }
  mReady = true;
}

void wndScoreCardBonus::fillRows(int type) {
  swtApplication* application = swtApplication::mInstance;
  if (!application) return;
  gmSpindrell* game = gmSpindrell::current();
  const int points = game ? game->bonusScore : 0;
  auto find = [&](const char* name) { return application->getChild<swtCustomText>(this, name, -1); };
  auto set = [&](const char* name, int value) {
    if (swtCustomText* text = find(name)) text->setText(wndNumber(value));
  };
  auto moveOff = [&](std::initializer_list<const wndCardRow*> rows) {
    for (const wndCardRow* row : rows) {
      for (const char* name : row->labels()) wndMoveOffScreen(application->getChild<QL51::TWindow>(this, name, -1));
    }
  };
  auto extrasAs = [&](int value, const char* caption) {
    set(kExtras.score, value);
    if (swtCustomText* label = find(kExtras.caption)) label->setText(application->getStringFromTable(caption));
    if (value < 0) wndCopyTextColour(find(kLost.score), kExtras.labels(), find);
  };
  // The layout's lines, read before any row leaves the screen.
  const CardLines lines = cardLines();
  // The service row of the round's kind shows the services and their points.
  if (type >= 1 && type <= 3) {
    const wndCardRow& service = *kServiceRows[type - 1];
    set(service.count, game ? game->bonusCount : 0);
    set(service.score, points);
  }
  switch (type) {
    case 1:
      extrasAs(clsLevel::getLevelScoreUnhappyActors(), "lblScoreCardUnhappyActors");
      moveOff({&kFans, &kCritics, &kScenesShot, &kColour, &kChaining, &kUnhappy, &kLost});
      layRows(lines, {&kIceTea, &kExtras});
      break;
    case 2:
      set(kChaining.score, clsLevel::getLevelScoreChaining());
      moveOff({&kIceTea, &kCritics, &kScenesShot, &kColour, &kExtras, &kUnhappy, &kLost});
      layRows(lines, {&kFans, &kChaining});
      break;
    case 3:
      set(kChaining.score, clsLevel::getLevelScoreChaining());
      extrasAs(clsLevel::getLevelScoreExtras() - points, "lblScoreCardUnhappyCritics");
      moveOff({&kIceTea, &kFans, &kScenesShot, &kColour, &kUnhappy, &kLost});
      layRows(lines, {&kCritics, &kChaining, &kExtras});
      break;
    case 4:
      // A missing row is passed over: the rows absent here are off screen.
      wndFillStoryRows(wndLevelResult(), find);
      moveOff({&kIceTea, &kFans, &kCritics});
      layRows(lines, {&kScenesShot, &kColour, &kChaining, &kExtras, &kUnhappy, &kLost});
      break;
    default:
      break;
  }
}

wndScoreCardBonus::CardLines wndScoreCardBonus::cardLines() {
  CardLines lines;
  swtApplication* application = swtApplication::mInstance;
  if (!application) return lines;
  auto top = [&](const char* name, int& at) {
    QL51::TWindow* label = application->getChild<QL51::TWindow>(this, name, -1);
    if (label) at = label->GetRect().top;
    return label != nullptr;
  };
  // The first line (the service rows share it), the height of one
  // (between the story rows' first two) and their count down to the
  // total's. A layout without them is left as it is.
  int second = 0, third = 0, total = 0;
  if (!top(kIceTea.caption, lines.top) || !top(kScenesShot.caption, second) || !top(kColour.caption, third) ||
      !top(kTotal.caption, total)) {
    return lines;
  }
  lines.height = third - second;
  if (lines.height > 0 && total > lines.top) lines.count = (total - lines.top) / lines.height + 1;
  return lines;
}

void wndScoreCardBonus::layRows(const CardLines& lines, std::vector<const wndCardRow*> rows) {
  swtApplication* application = swtApplication::mInstance;
  if (!application || lines.count <= 0) return;
  rows.push_back(&kTotal);
  // The rows the round shows, and the total, on the card's lines one
  // under another from the first, as the story card's stand: the card
  // shades every other line for the eye to follow a row, so rows kept a
  // line apart would leave an unshaded line between each two, read as a
  // row missing.
  for (size_t i = 0; i < rows.size(); ++i) {
    for (const char* name : rows[i]->labels()) {
      if (QL51::TWindow* label = application->getChild<QL51::TWindow>(this, name, -1)) {
        label->SetWindowPos(label->GetRect().left, lines.top + int(i) * lines.height);
      }
    }
  }
}

void wndScoreCardBonus::animateMore(int dt) {
  mAnimDorov->update(dt);
  if (!wndAnimationRunning(mAnimDorov)) wndSetVisible(mLblMessageDorov, true);
}

void wndScoreCardBonus::drawMore() { mAnimDorov->render(); }
