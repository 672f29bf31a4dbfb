#pragma once
// The results card of a bonus round, the bonus variant of the card base,
// made directly by "scripts/score_card_bonus.lua". It decides won and expert
// from the level's result block, fills the rows the round's kind scores
// (drinks, fans, critics, or the story card's rows for the star round),
// moves the others off screen and lays the rows it shows one under another
// from the card's first line, lets the heroine comment on the result and
// stores the round's last and high score. gfn_onScoreCardBonusResume ends
// the bonus round.

#include <vector>

#include "gui/wnd_score_card_base.h"

class swtAnimation;
class swtCustomText;
struct wndCardRow;

class wndScoreCardBonus : public wndScoreCardBase {
  ZV_CLASS_IDENTITY(wndScoreCardBonus)

 public:
  wndScoreCardBonus();
  ~wndScoreCardBonus() override;

  void PostChildrenInit(QL51::TWindowStyle& style) override;

  void resumeButton();

 private:
  void animateMore(int dt) override;
  void drawMore() override;
  // The layout's lines for the rows: the first's top, the height of one,
  // how many down to the total's; none when the layout lacks them.
  struct CardLines {
    int top = 0, height = 0, count = 0;
  };
  void fillRows(int type);
  CardLines cardLines();
  void layRows(const CardLines& lines, std::vector<const wndCardRow*> rows);

  swtAnimation* mAnimDorov = nullptr;
  swtCustomText* mLblMessageDorov = nullptr;
};

QL51::TWindow* wndScoreCardBonusDynamicCreate();
