// One launch of the real game on a player's folder, played a step at a time
// around the story's screens: a player at the last level of a studio wins
// it at once and meets what follows (the card, the banners, a closing
// comic, the end game, the last comic), and the test ends the game wherever
// it stands (SIGKILL, as a phone's system ends it in the background) and
// launches it again on the same folder. The run traces each comic opened,
// each level screen and each map (with the end game's trophy as the profile
// holds it), and says what the top screen shows each time that changes.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/front_end_run.h"
#include "e2e/game_probe_run.h"
#include "e2e/live_game.h"
#include "e2e/store_run.h"

namespace e2e {

// Screen points: the menu's and the map's Play, the goal summary's OK, the
// card's Continue, the banners' Continue (the meta goal after a studio's
// last card), the comic's Skip, the end game's Finish, the new studio's
// Continue.
constexpr int kOwedMenuPlayX = 240, kOwedMenuPlayY = 237, kOwedMapPlayX = 400, kOwedMapPlayY = 282;
constexpr int kOwedSummaryOkX = 240, kOwedSummaryOkY = 303;
constexpr int kOwedCardContinueX = 410, kOwedCardContinueY = 335, kBannersContinueX = 240, kBannersContinueY = 335;
constexpr int kOwedSkipX = 240, kOwedSkipY = 332, kOwedFinishX = 447, kOwedFinishY = 341, kOpeningContinueX = 410,
              kOpeningContinueY = 335;

// The map's new-trophy popup, in screen points.
constexpr int kTrophyPopupX = 175, kTrophyPopupY = 215;

// The closing comics as a player reads them (Shown): the third studio's,
// the last studio's, and the story's last, after the end game.
inline const char kThirdStudiosComic[] =
    "comic: Three studios filmed! A party for the cast before the western studio opens.";
inline const char kLastStudiosComic[] = "comic: The gala studio closes its doors for the season.";
inline const char kSeasonsEndComic[] = "comic: The season is over. The studio lights go down... until next time!";

// A player at the last level of a studio (0-based location), every role
// cast; `more` sets what else the new player has.
inline std::string PlayerAtTheLastLevelOf(int location, const std::string& more = "") {
  return "if gsw_getNumUsers() == 0 then\n"
         "  gsw_createNewUser('Ann')\n"
         "  gsw_setCurrentUserInt('SETTING_MAX_LOCATION', " +
         std::to_string(location) +
         ")\n"
         "  gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 9)\n"
         "  for role = 0, 8 do gsw_setCurrentUserInt('SETTING_ACTOR_ROL_' .. role, role) end\n" +
         more + "end\n";
}

// What the top screen shows, said each time it changes ("shown <ms>: <top
// modal>", then ": " and its words where they tell it apart: a comic's
// caption, the map's new-trophy popup's title while it is up).
inline const char kScreensShown[] = R"(
local handleMessage = HandleGetMessage
local shownLine = ''
function HandleGetMessage(...)
  local top = game_probe.topModal() or ''
  local words = ''
  if top == 'comic' then
    local page = game_probe.window('wndComic')
    words = page and page.text or ''
  elseif top == 'metamap' then
    local title = game_probe.window('lblMetamapNewTrophieTitle')
    if title and title.visible then words = title.text end
  end
  local line = words ~= '' and (top .. ': ' .. words) or top
  if line ~= shownLine then
    shownLine = line
    print('shown ' .. GetTimer() .. ': ' .. line)
  end
  return handleMessage(...)
end
)";

class StoryLaunch : public LiveGame {
 public:
  // `owes` adds to the new player (PlayerAtTheLastLevelOf); with `ads` the
  // ad network answers every request, so a full-screen ad opens with the map.
  StoryLaunch(const std::string& home, int location, const std::string& owes = "", bool ads = false)
      : LiveGame(home) {
    PreloadGameProbe(*this);
    env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
    // Each level screen traced (40 for the end game), each comic opened by
    // its number, each map with the end game's trophy as the profile holds it.
    AfterMain(std::string(kLevelScreensTraced) + kScreensShown + PlayerAtTheLastLevelOf(location, owes));
    Append(*this, "intro_comic.lua", "SWT_TRACE('comic ' .. game_probe.comic())");
    Append(*this, "newstudio.lua", "SWT_TRACE('new studio')");
    Append(*this, "metamap.lua",
           "SWT_TRACE('map, end game trophy ' .. gsw_getCurrentUserInt('SETTING_TROPHIE_END_GAME', 0))");
    // The studio's last level is won at once; no store before it; credits
    // of a short stop.
    LevelWonAtOnce(*this, location + 1, 10);
    ReplaceInAsset("locations/location" + std::to_string(location + 1) + ".xml",
                   "<name value=\"location" + std::to_string(location + 1) + "_level10\"/>",
                   "<name value=\"location" + std::to_string(location + 1) +
                       "_level10\"/><hide_store value=\"true\"/>");
    ReplaceInAsset("scripts/game.lua", "time = 6000, loop = false, stopy = 800", "time = 1000, loop = false, stopy = 200");
    if (ads) env["HOSTKIT_AD_FILL"] = "1";
    Begin();
  }

  void Tap(int ms, int x, int y) { Send(e2e::Tap(ms, x, y)); }
  void Step(int ms, int step) { Send(std::to_string(ms) + " frame-step " + std::to_string(step) + "\n"); }
  // The frame at `ms`, kept for a person to look at (under `prefix`).
  void Look(int ms, const std::string& name) {
    EXPECT_NE(FrameAt(ms, name), nullptr) << name;
    shown.push_back(name);
  }
  // Killed where it stands.
  RunResult Kill() {
    RunResult result = RunOut(SIGKILL);
    Keep();
    return result;
  }
  void Keep() const {
    for (const std::string& name : shown) {
      KeepFrame(FramePath(name), std::filesystem::path(ZV_E2E_SHOTS_DIR), prefix + name);
    }
  }

  // The last level of the studio played from the menu, won at once: its
  // card is up at about 20 s.
  void ToTheCard() {
    Tap(1500, kOwedMenuPlayX, kOwedMenuPlayY);
    Tap(3500, kOwedMapPlayX, kOwedMapPlayY);
    Tap(7000, kOwedSummaryOkX, kOwedSummaryOkY);
    Step(7100, 200);
  }
  // The last level of the studio won from the map, up to its banners (the
  // meta goal after the card), at `ms` about 31 s.
  void WinTheLastLevel() {
    ToTheCard();
    Tap(27000, kOwedCardContinueX, kOwedCardContinueY);
  }

  std::vector<std::string> shown;
  std::string prefix = "story_owed_";
};

// The comics opened, the level screens (the level screen's script is read
// twice as it opens: once is kept) and the maps, in the order the run's
// traces give them.
inline std::vector<std::string> Traced(const RunResult& result) {
  std::vector<std::string> lines;
  for (const std::string& line : result.Lines("trace: ")) {
    const std::string text = line.substr(7);
    const bool comic = text.rfind("comic ", 0) == 0 && text != "comic closed";
    if (!comic && text.rfind("game ", 0) != 0 && text.rfind("map", 0) != 0) continue;
    if (!lines.empty() && lines.back() == text && text.rfind("game ", 0) == 0) continue;
    lines.push_back(text);
  }
  return lines;
}

// What the top screen showed, in order, without the moments ("comic: The
// gala studio closes its doors for the season.", "mainmenu", ...).
inline std::vector<std::string> Shown(const RunResult& result) {
  std::vector<std::string> screens;
  for (const std::string& line : result.Lines("shown ")) {
    const size_t colon = line.find(": ");
    if (colon != std::string::npos) screens.push_back(line.substr(colon + 2));
  }
  return screens;
}

// What the top screen showed at `ms` of the game's clock: the line in force
// then ("" before the first).
inline std::string ShownAt(const RunResult& result, int ms) {
  std::string at;
  for (const std::string& line : result.Lines("shown ")) {
    const size_t colon = line.find(": ");
    if (colon == std::string::npos || std::stoi(line.substr(6, colon - 6)) > ms) continue;
    at = line.substr(colon + 2);
  }
  return at;
}

inline bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace e2e
