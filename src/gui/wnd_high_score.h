#pragma once
// The high-score screen, which "scripts/highscore.lua" builds: the best
// level scores of every player profile on this device, best first, one row
// of four labels each, as many rows as the script's "ListCount" offers and
// its labels can show. A name too long for its column is set smaller, then
// shortened, on the row's one line: never left off.

#include <cstdint>
#include <vector>

#include "razu5/application/swt_string.h"
#include "zv/window.h"

namespace QL51 {
class TText;
}

struct HIGHSCORELIST {
  swtString name;
  int32_t venue = 0;
  int32_t level = 0;
  int32_t score = 0;
};

class wndHighScore : public QL51::TWindow {
  ZV_CLASS_IDENTITY(wndHighScore)

 public:
  void PostChildrenInit(QL51::TWindowStyle& style) override;

  // Builds the list and fills the rows.
  void updateData();
  // Every positive stored high score of every profile, best first.
  static std::vector<HIGHSCORELIST> buildList();

  int getRowCount() const { return mRowCount; }

 private:
  // The rows of the count asked for that have labels to show them.
  int shownRows(int asked);
  // "<place>. <name>" on the label's one line.
  static void showName(QL51::TText* label, int place, const swtString& name);

  int32_t mRowCount = 0;
};

QL51::TWindow* wndHighScoreDynamicCreate();
