#pragma once
// What the score card, its manager and the meta goal share: the level's
// result block kept in the game object (a blank one without a game), the
// card's animations placed at the centre of the logical screen, drawing in
// the renderer's 2D block, and the visible flag of windows that may be
// missing from the layout.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/gm_level_result.h"
#include "game/gm_spindrell.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/application/swt_application.h"
#include "razu5/gui/swt_custom_text.h"
#include "razu5/math/units.h"
#include "gui/screen_services.h"
#include "zv/game_state.h"
#include "zv/renderer.h"
#include "zv/window.h"

inline const gmLevelResult& wndLevelResult() {
  static const gmLevelResult kNone;
  gmSpindrell* game = gmSpindrell::current();
  return game ? game->getLevelResult() : kNone;
}

// The current location's index and level index; -1 each without a game.
inline int wndLocationIndex() {
  gmSpindrell* game = gmSpindrell::current();
  return game ? game->getLocationData()->id : -1;
}
inline int wndLevelIndex() {
  gmSpindrell* game = gmSpindrell::current();
  return game ? game->levelIndex : -1;
}

// A new animation on that file at the centre of the 800 x 600 screen.
inline swtAnimation* wndCentredAnimation(const swtString& file) {
  swtAnimation* animation = new swtAnimation(file);
  animation->setPosition(TGameUnitf(400), TGameUnitf(300));
  return animation;
}

// The card, its gauge ("charger") and its star on the card's animation data,
// and the hidden TV, all at the centre of the screen.
inline void wndMakeCardAnimations(const char* cardFile, const char* tvFile, swtAnimation*& card, swtAnimation*& gauge,
                                  swtAnimation*& star, swtAnimation*& tv) {
  card = wndCentredAnimation(cardFile);
  swtAnimationData* shared = card->getAnimationData();
  gauge = shared ? new swtAnimation(shared) : wndCentredAnimation(cardFile);
  gauge->setPosition(TGameUnitf(400), TGameUnitf(300));
  gauge->setCurrentAnimation(swtString("charger"));
  gauge->setVisible(false);
  star = shared ? new swtAnimation(shared) : wndCentredAnimation(cardFile);
  star->setPosition(TGameUnitf(400), TGameUnitf(300));
  star->setVisible(false);
  tv = wndCentredAnimation(tvFile);
  tv->setVisible(false);
}

inline void wndDraw2d(const std::function<void()>& draw) {
  QL51::TRenderer* renderer = QL51::TRenderer::Exists() ? QL51::TRenderer::GetInstance() : nullptr;
  if (!renderer) return;
  const bool opened = renderer->Begin2d();
  draw();
  if (opened) renderer->End2d();
}

// Asks for a redraw and answers the milliseconds since the last step on the
// window's animation clock, which becomes the last step.
inline int wndFrameStep(const boost::shared_ptr<QL51::TClock>& clock, unsigned& lastTime) {
  wndInvalidateScreen();
  const unsigned now = wndClockTime(clock);
  const int dt = static_cast<int>(now - lastTime);
  lastTime = now;
  return dt;
}

inline void wndSetEnabled(QL51::TWindow* window, bool enabled) {
  if (window) window->SetFlag(QL51::TWindow::kEnabled, enabled);
}

// Moves a window that does not apply off the screen.
inline void wndMoveOffScreen(QL51::TWindow* window) {
  if (window) window->SetWindowPos(-1000, -1000);
}

// Whether an animation still runs: one whose file or clip is missing has no
// frames and counts as ended, so that nothing waits for it forever.
inline bool wndAnimationRunning(const swtAnimation* animation) {
  return animation && animation->isPlaying() && animation->frameCount() > 0;
}

// Gives the labels of those names that `find` has the text and border
// colours of `from` (nothing without it).
inline void wndCopyTextColour(const swtCustomText* from, const std::vector<const char*>& names,
                              const std::function<swtCustomText*(const char*)>& find) {
  if (!from) return;
  const QL51::TColor text = from->getTextColor(), border = from->getTextColorBorder();
  for (const char* name : names) {
    if (swtCustomText* label = find(name)) label->setTextColor(text, border);
  }
}

// One row of a card: its caption, its count (null where the row has none)
// and its score, and the result block's values they show.
struct wndCardRow {
  const char* caption;
  const char* count;
  const char* score;
  int32_t gmLevelResult::*countValue;
  int32_t gmLevelResult::*scoreValue;

  std::vector<const char*> labels() const {
    return count ? std::vector<const char*>{caption, count, score} : std::vector<const char*>{caption, score};
  }
};

// The story card's rows from top to bottom, which the bonus card's star
// round shows too.
const wndCardRow kStoryRows[] = {
    {"lblScenesShots", "txtCountScenesShots", "txtScoreScenesShots", &gmLevelResult::scenesShots,
     &gmLevelResult::scoreScenesShots},
    {"lblColorMatching", "txtCountColorMatching", "txtScoreColorMatching", &gmLevelResult::maxColorCombo,
     &gmLevelResult::scoreColorMatch},
    {"lblChaining", nullptr, "txtScoreChaining", nullptr, &gmLevelResult::scoreChaining},
    {"lblExtras", nullptr, "txtScoreExtras", nullptr, &gmLevelResult::scoreExtras},
    {"lblUnhappyActors", "txtCountUnhappyActors", "txtScoreUnhappyActors", &gmLevelResult::unhappyActors,
     &gmLevelResult::scoreUnhappyActors},
    {"lblScenesLost", "txtCountScenesLost", "txtScoreScenesLost", &gmLevelResult::scenesLost,
     &gmLevelResult::scoreScenesLost},
};
enum wndStoryRow { kRowScenesShot, kRowColour, kRowChaining, kRowExtras, kRowUnhappy, kRowLost };

// The rows of a story level's card from the result block. Negative extras
// take the colour of the scenes lost's score (the penalty), rows without a
// loss the colour of the scenes shot's count. `find` gives a card's label by
// name, null where the card has none; the names not found are answered,
// each once, for the card to report or pass over.
inline std::vector<std::string> wndFillStoryRows(const gmLevelResult& r,
                                                 const std::function<swtCustomText*(const char*)>& find) {
  std::vector<std::string> missing;
  auto label = [&](const char* name) {
    swtCustomText* text = find(name);
    if (!text && std::find(missing.begin(), missing.end(), name) == missing.end()) missing.push_back(name);
    return text;
  };
  auto set = [&](const char* name, int value) {
    if (swtCustomText* text = label(name)) text->setText(QL51::str::getFormatted("%i", value));
  };
  swtCustomText* positive = label(kStoryRows[kRowScenesShot].count);
  swtCustomText* penalty = label(kStoryRows[kRowLost].score);
  for (const wndCardRow& row : kStoryRows) {
    if (row.count) set(row.count, r.*row.countValue);
    set(row.score, r.*row.scoreValue);
  }
  if (r.scoreExtras < 0) wndCopyTextColour(penalty, kStoryRows[kRowExtras].labels(), find);
  if (r.unhappyActors == 0) wndCopyTextColour(positive, kStoryRows[kRowUnhappy].labels(), find);
  if (r.scenesLost == 0) wndCopyTextColour(positive, kStoryRows[kRowLost].labels(), find);
  return missing;
}

// A metric record of one value.
template <class Value>
void wndReport(const char* block, Value value) {
  QL51::TGameState* states = QL51::TGameState::GetInstance();
  if (!states) return;
  states->SetState(QL51::str("begin-status"), QL51::str(block));
  states->SetState(QL51::str("add-value"), value);
  states->SetState(QL51::str("end-status"), QL51::str(block));
}

// Replaces the first `key` in `text` by `value`.
inline swtString wndReplaceFirst(const swtString& text, const char* key, const swtString& value) {
  std::string s = text.get_utf8();
  const size_t at = s.find(key);
  if (at != std::string::npos) s.replace(at, std::char_traits<char>::length(key), value.get_utf8());
  return swtString(s.c_str());
}

// The card's sheet and its television, shared by the story and bonus cards.
const char kScoreCardFile[] = "animfx/scorecard/rure_scorecardlevel.anibin";
const char kScoreCardTvFile[] = "animfx/scorecard/rure_scorecardlevel_tv.anibin";
