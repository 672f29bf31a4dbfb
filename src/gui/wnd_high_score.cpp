#include "gui/wnd_high_score.h"

#include <climits>
#include <cmath>
#include <utility>

#include "game/profile/player_keys.h"
#include "gui/fitted_text.h"
#include "gui/screen_services.h"
#include "gui/screen_style_values.h"
#include "gui/wnd_front_end.h"
#include "razu5/application/swt_settings.h"
#include "zv/diagnostic.h"
#include "zv/number_conversion.h"
#include "zv/text_window.h"
#include "zv/window_style.h"

ZV_IMPLEMENT_IDENTITY(wndHighScore, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndHighScoreDynamicCreate))

QL51::TWindow* wndHighScoreDynamicCreate() { return new wndHighScore(); }

namespace {

// A row's labels, filled with the row number: player, venue, level, score.
const char* const kRowLabels[4] = {"lblHighScorePlayer%i", "lblHighScorePlayerLocation%i",
                                   "lblHighScorePlayerLevel%i", "lblHighScorePlayerScore%i"};

}  // namespace

void wndHighScore::PostChildrenInit(QL51::TWindowStyle& style) {
  QL51::TWindow::PostChildrenInit(style);
  wndSetArrowCursor();
  const wndStyleValue count = wndReadStyleValue(style, "ListCount");
  const double asked = count.number ? count.value : 0;
  int rows = 0;
  // A count past an int asks for every row the screen has; one below 0, or
  // not a number, for none: either is said, with the script's own value.
  if (!QL51::TruncateToInteger(asked, &rows) && asked > 0) rows = INT_MAX;
  if ((count.given && !count.number) || std::isnan(asked) || asked <= -1) {
    QL51::zvWriteWarning(QL51::str::getFormatted("wndHighScore: \"ListCount\" %s%s is not a count of rows; none are shown",
                                                 count.text, wndInScreenFile(style)));
    rows = 0;
  }
  mRowCount = shownRows(rows);
  if (mRowCount < rows) {
    QL51::zvWriteWarning(QL51::str::getFormatted(
        "wndHighScore: \"ListCount\" %s%s, but the screen has labels for %i rows; %i are shown", count.text,
        wndInScreenFile(style), mRowCount, mRowCount));
  }
  updateData();
}

void wndHighScore::showName(QL51::TText* label, int place, const swtString& name) {
  const QL51::str number = QL51::str::getFormatted("%i. ", place);
  // Too long for its column: set smaller, then shortened; never left off.
  wndShowFittedName(label, label->GetRect().Width(), int(label->GetFontSize()), name,
                    [&](const swtString& shown) { label->SetText(number + shown); });
}

int wndHighScore::shownRows(int asked) {
  swtApplication* application = swtApplication::mInstance;
  if (!application || asked <= 0) return 0;
  // Rows are shown through their labels: the count stops at the first row
  // the layout has none of.
  int rows = 0;
  while (rows < asked) {
    bool any = false;
    for (const char* format : kRowLabels) {
      any = any || application->getChild<QL51::TText>(this, QL51::str::getFormatted(format, rows), -1);
    }
    if (!any) break;
    ++rows;
  }
  return rows;
}

std::vector<HIGHSCORELIST> wndHighScore::buildList() {
  std::vector<HIGHSCORELIST> list;
  swtApplication* application = swtApplication::mInstance;
  swtSettings* settings = application ? application->getSettings() : nullptr;
  if (!settings) return list;
  const int users = settings->getNumberUsers();
  for (int u = 0; u < users; ++u) {
    for (int v = 0; v < player_keys::kLocations; ++v) {
      for (int l = 0; l < player_keys::kLevelsPerLocation; ++l) {
        const int score = settings->getUserInt(u, player_keys::Key("SETTING_HIGHSCORE_LEVEL", v, l), 0);
        if (score <= 0) continue;
        HIGHSCORELIST entry;
        entry.name = settings->getUserName(u);
        entry.venue = v;
        entry.level = l;
        entry.score = score;
        list.push_back(entry);
      }
    }
  }
  // The exchange order the list has always had: equal scores keep the
  // places it leaves them in.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < n; ++j) {
      if (list[j].score < list[i].score) std::swap(list[i], list[j]);
    }
  }
  return list;
}

void wndHighScore::updateData() {
  const std::vector<HIGHSCORELIST> list = buildList();
  swtApplication* application = swtApplication::mInstance;
  if (!application) return;
  for (int r = 0; r < mRowCount; ++r) {
    QL51::TText* labels[4];
    for (size_t i = 0; i < 4; ++i) {
      labels[i] = application->getChild<QL51::TText>(this, QL51::str::getFormatted(kRowLabels[i], r), -1);
    }
    const bool shown = static_cast<size_t>(r) < list.size();
    for (QL51::TText* label : labels) wndSetVisible(label, shown);
    if (!shown) continue;
    const HIGHSCORELIST& entry = list[static_cast<size_t>(r)];
    if (labels[0]) showName(labels[0], r + 1, entry.name);
    if (labels[1]) labels[1]->SetText(wndLocalised(QL51::str::getFormatted("lblMetamapVenueName%i", entry.venue + 1)));
    if (labels[2]) labels[2]->SetText(QL51::str::getFormatted("%i", entry.level + 1));
    if (labels[3]) labels[3]->SetText(QL51::str::getFormatted("%i", entry.score));
  }
}
