// The judges' panel of the score card: one figure per judge record of the
// level, the vote rule, the votes stored per player (never withdrawn), the
// kitty or alien of a lost card, and the tooltip of a touched judge.

#include <algorithm>

#include "game/data/dt_location_records.h"
#include "game/level/cls_level.h"
#include "game/profile/cls_player.h"
#include "gui/judge_request_text.h"
#include "gui/wnd_score_card.h"
#include "gui/wnd_score_card_support.h"
#include "razu5/gui/swt_custom_button.h"
#include "razu5/gui/swt_custom_image.h"
#include "razu5/gui/swt_custom_text.h"
#include "zv/number_conversion.h"
#include "zv/window_style.h"

namespace {

const char kJudgesFile[] = "animfx/judges/rure_judges.anibin";
// Where the first judge stands and how far apart they stand, in game units,
// unless the card's style says otherwise.
const float kJudgeX = 137, kJudgeY = 532, kJudgeDx = 126;
// The special feature that seats an alien in place of the kitty.
const int kFeatureAlien = 2;
// Pixels between a judge's tooltip and what it stands beside.
const int kTooltipGap = 8;

}  // namespace

wndScoreCard::clsJudge::clsJudge(const swtString& file, const dtLevelJugdes* data) : mData(data) {
  mAnim = new swtAnimation(file);
  mAnim->setCurrentFrame(0);
  if (!data) return;
  mAnim->setCurrentGroup(swtString("body"), data->body);
  mAnim->setCurrentGroup(swtString("head"), data->head);
  mAnim->setCurrentGroup(swtString("cloth"), data->cloth);
  mAnim->setCurrentGroup(swtString("extra"), data->extra);
  mAnim->setCurrentGroup(swtString("hair"), data->hair);
  mAnim->setCurrentGroup(swtString("chair"), data->chair);
  mAnim->setCurrentGroup(swtString("baby"), data->baby);
}

wndScoreCard::clsJudge::~clsJudge() { delete mAnim; }

bool wndScoreCard::judgeVotes(int mode, int value, int threshold) {
  switch (mode) {
    case kJudgeGreater:
      return value > threshold;
    case kJudgeEqual:
      return value == threshold;
    case kJudgeLess:
      return value < threshold;
    case kJudgeLessOrEqual:
      return value <= threshold;
    case kJudgeGreaterOrEqual:
      return value >= threshold;
    default:
      return false;
  }
}

void wndScoreCard::buildJudges(QL51::TWindowStyle& style) {
  const float x = float(style.GetNumber("xjudge", TGameUnitf(kJudgeX)));
  const float y = float(style.GetNumber("yjudge", TGameUnitf(kJudgeY)));
  const float dx = float(style.GetNumber("dxjudge", TGameUnitf(kJudgeDx)));
  swtApplication* application = swtApplication::mInstance;
  const dtLevel* level = clsLevel::getCurrentDataLevel();
  const int n = level ? int(level->judges.size()) : 0;
  const int special = application ? application->getRandom(0, n - 1) : 0;
  gmSpindrell* game = gmSpindrell::current();
  clsPlayer* player = game ? game->getPlayer() : nullptr;
  const int location = wndLocationIndex(), levelIndex = wndLevelIndex();
  for (int i = 0; i < n; ++i) {
    const dtLevelJugdes& data = level->judges[size_t(i)];
    clsJudge* judge = new clsJudge(kJudgesFile, &data);
    const float jx = x + float(i) * dx;
    judge->mAnim->setPosition(jx, y);
    if (!mWon) {
      if (i != special) {
        judge->mAnim->setCurrentAnimation(swtString("chair"));
      } else {
        const bool alien = player && player->getSpecialFeature(kFeatureAlien) == 1;
        judge->mAnim->setCurrentAnimation(swtString(alien ? "alien" : "kitty"));
        judge->mSpecial = true;
      }
    } else {
      const float w = judge->mAnim->getWidth() * judge->mAnim->getScaleX();
      const float h = judge->mAnim->getHeight() * judge->mAnim->getScaleY();
      judge->mRect = QL51::TRect(QL51::SaturateToInteger<int32_t>(jx - w / 2), QL51::SaturateToInteger<int32_t>(y - h / 2),
                                 QL51::SaturateToInteger<int32_t>(jx + w / 2), QL51::SaturateToInteger<int32_t>(y + h / 2));
      const int value = clsLevel::getJudgeValue(data.requestId);
      bool vote = player && player->getJudgeVote(location, levelIndex, i);
      // A vote once won stays; only a missing one is decided now.
      if (!vote) {
        vote = judgeVotes(data.mode, value, data.value);
        if (vote && player) player->setJudgeVote(location, levelIndex, i, true);
      }
      judge->mAnim->setCurrentGroup(swtString("card"), swtString(vote ? "good" : "bad"));
      judge->mAnim->setCurrentGroup(swtString("face"), vote ? data.faceHappy : data.faceSad);
    }
    judge->mDelay = application ? application->getRandom(300, 800) : 300;
    mJudges.push_back(judge);
  }
  if (application) {
    mTooltip = application->getChild<swtCustomImage>(this, "bmpTooltip", 1);
    mTooltipText = mTooltip ? application->getChild<swtCustomText>(mTooltip, "lblTooltip", 1) : nullptr;
  }
  wndSetVisible(mTooltip, false);
}

void wndScoreCard::updateJudges(int dt) {
  for (auto it = mJudges.rbegin(); it != mJudges.rend(); ++it) {
    clsJudge* judge = *it;
    if (judge->mDelay > 0) {
      judge->mDelay -= dt;
      if (judge->mDelay <= 0) judge->mAnim->play(judge->mSpecial);
    }
    judge->mAnim->update(dt);
  }
}

void wndScoreCard::renderJudges() {
  for (auto it = mJudges.rbegin(); it != mJudges.rend(); ++it) (*it)->mAnim->render();
}

QL51::TPoint wndScoreCard::tooltipPosition(const clsJudge& judge) const {
  // Under her figure, centred on her: the rows, the gauge and its goal
  // caption lie above the judges, and her face, her vote and her
  // neighbours stay in view. Kept on the card and, since only a won card
  // opens a tooltip, clear of its one button, Continue, to its left.
  const int width = mTooltip->GetWindowWidth(), height = mTooltip->GetWindowHeight();
  int x = QL51::SaturateToInteger<int>(judge.mAnim->getX() - float(width) / 2);
  int y = judge.mRect.bottom + kTooltipGap;
  x = std::max(0, std::min(x, GetWindowWidth() - width));
  y = std::max(0, std::min(y, GetWindowHeight() - height));
  if (const swtCustomButton* button = mButtons[0]) {
    const QL51::TRect& r = button->GetRect();
    const bool overlaps = x < r.right && x + width > r.left && y < r.bottom && y + height > r.top;
    if (overlaps) x = std::max(0, r.left - kTooltipGap - width);
  }
  return QL51::TPoint(x, y);
}

bool wndScoreCard::OnMouseDown(QL51::TPoint point) {
  int hit = -1;
  int index = int(mJudges.size());
  for (auto it = mJudges.rbegin(); it != mJudges.rend(); ++it) {
    --index;
    const QL51::TRect& r = (*it)->mRect;
    if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) {
      hit = index;
      break;
    }
  }
  if (hit == mTooltipJudge) return false;
  mTooltipJudge = hit;
  if (hit == -1) {
    wndSetVisible(mTooltip, false);
    return false;
  }
  auto it = mJudges.begin();
  std::advance(it, hit);
  const clsJudge& judge = **it;
  if (mTooltip) {
    const QL51::TPoint at = tooltipPosition(judge);
    mTooltip->SetWindowPos(at.x, at.y);
    if (mTooltipText && judge.mData) mTooltipText->setText(wndJudgeRequestText(*judge.mData));
    wndSetVisible(mTooltip, true);
  }
  wndReport("JudgeTapped", QL51::str("blank"));
  return false;
}
