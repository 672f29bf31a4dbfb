// A Lua module for the bonus content's end-to-end tests, never part of the
// game; built and preloaded like the score card's probe (LD_PRELOAD, it
// stands in for luaopen_package and publishes the global table
// "bonus_probe"). It finds the game object and the screens through the
// objects their published functions are bound to and reads only what their
// headers define inline.
//
//   probe.level()    { bonus, endGame, timeLeft, duration, ending, pigeon,
//                      timeBar }                    nil without a level
//   probe.card()     { won, ready, gaugeTarget, caption, labels = { name = text },
//                      offScreen = { name = bool }, shown = { name = bool } }
//   probe.endGame()  { finale, step, endRequested, credits, creditsScroll,
//                      creditsFinished, creditsRefused }
//   probe.store()    { money, selectedLevel, selectedFeature, askOpen,
//                      enabled = { name = bool }, shown = { name = bool } }
//   probe.setScore(n)  the running level's score, as play would book it
//   probe.reachGoal()  the running level's score set to its goal
//   probe.setService(count, points)  the round's services and their points,
//                      as a bonus level of the first three kinds books them
//   probe.levelRecord()  "<name> of <count>": the name of the loaded
//                      location's level record at the game's level index
//                      ("none" past its table) and how many it holds
//   probe.mapBonus(entry)  whether the map's button of that bonus entry is
//                      enabled; nil without the map or the button
#include <lua.hpp>

#include "e2e/card_probe.h"

#include <cstring>
#include <string>
#include <vector>

#include "game/gm_spindrell.h"
#include "game/level/cls_bonus_level.h"
#include "game/level/cls_end_game_level.h"
#include "gui/wnd_bonus_store.h"
#include "gui/wnd_credits.h"
#include "gui/wnd_game.h"
#include "gui/wnd_meta_map.h"
#include "gui/wnd_score_card_bonus.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/gui/swt_custom_text.h"

namespace {

using e2eprobe::BoundObject;
using e2eprobe::FindChild;
using e2eprobe::Game;
using e2eprobe::SetBool;
using e2eprobe::SetField;

bool Has(const QL51::TWindow* window, uint32_t flag) { return window && (window->GetFlags() & flag) != 0; }

int Level(lua_State* L) {
  gmSpindrell* game = Game(L);
  swtGameLevel* object = game ? game->getLevelObject() : nullptr;
  if (!object) return 0;
  lua_newtable(L);
  const clsLevel* level = static_cast<const clsLevel*>(object);
  SetBool(L, "bonus", game->isPlayingBonus() && !game->isPlayingEndGame());
  SetBool(L, "endGame", game->isPlayingEndGame());
  SetBool(L, "ending", level->isLevelEnding());
  SetBool(L, "pigeon", level->getPigeon() != nullptr);
  if (game->isPlayingBonus() && !game->isPlayingEndGame()) {
    const clsBonusLevel* bonus = static_cast<const clsBonusLevel*>(level);
    SetField(L, "timeLeft", bonus->getTimeLeft());
    SetField(L, "duration", bonus->getDuration());
  }
  const wndGame* screen = static_cast<const wndGame*>(static_cast<swtGameWindow*>(game->hostWindow));
  if (screen && screen->bonusTimer()) SetField(L, "timeBar", screen->bonusTimer()->getCurrentFrame());
  return 1;
}

int Card(lua_State* L) {
  const wndScoreCardBonus* card = BoundObject<wndScoreCardBonus>(L, "gfn_onScoreCardBonusResume");
  if (!card) card = BoundObject<wndScoreCardBonus>(L, "gProbeBonusResume");
  if (!card) return 0;
  e2eprobe::PushCard(L, card);
  lua_newtable(L);
  for (const auto& label : card->getLabels()) {
    lua_pushboolean(L, label.second->GetRect().left <= -1000);
    lua_setfield(L, -2, label.first.get_utf8());
  }
  lua_setfield(L, -2, "offScreen");
  lua_newtable(L);
  for (const auto& label : card->getLabels()) {
    lua_pushboolean(L, Has(label.second, QL51::TWindow::kVisible));
    lua_setfield(L, -2, label.first.get_utf8());
  }
  lua_setfield(L, -2, "shown");
  return 1;
}

int EndGame(lua_State* L) {
  const clsEndGameLevel* level = BoundObject<clsEndGameLevel>(L, "gfn_isEndGameLevel");
  if (!level) level = BoundObject<clsEndGameLevel>(L, "gProbeEndGameLevel");
  if (!level) return 0;
  lua_newtable(L);
  SetBool(L, "finale", level->isFinale());
  SetField(L, "step", level->getFinaleStep());
  SetBool(L, "endRequested", level->isEndRequested());
  SetBool(L, "finalePlaying", level->getFinaleAnimation() && level->getFinaleAnimation()->isPlaying());
  const wndCredits* credits = level->getCredits();
  SetBool(L, "credits", credits != nullptr);
  if (credits) {
    SetField(L, "creditsScroll", credits->getScroll());
    SetBool(L, "creditsFinished", credits->isFinish());
    SetBool(L, "creditsRefused", credits->isRefused());
    SetBool(L, "creditsShown", Has(credits, QL51::TWindow::kVisible));
    SetField(L, "creditsText", double(credits->getText().size()));
  }
  return 1;
}

int Store(lua_State* L) {
  // A test that wraps the yes button keeps the store's own under
  // "gProbeStoreYes".
  const wndBonusStore* store = BoundObject<wndBonusStore>(L, "gfn_BonusStoreYesButton");
  if (!store) store = BoundObject<wndBonusStore>(L, "gProbeStoreYes");
  if (!store) return 0;
  lua_newtable(L);
  SetField(L, "money", store->getMoney());
  SetField(L, "selectedLevel", store->getSelectedLevel());
  SetField(L, "selectedFeature", store->getSelectedFeature());
  lua_newtable(L);
  lua_newtable(L);
  char name[64];
  for (int n = 1; n <= wndBonusStore::kEntries; ++n) {
    for (const char* form : {"btnBonusStoreLevel%d", "btnBonusStoreSpecialFeature%d"}) {
      std::snprintf(name, sizeof name, form, n);
      const QL51::TWindow* button = FindChild(store, name);
      lua_pushboolean(L, Has(button, QL51::TWindow::kEnabled) && Has(button, QL51::TWindow::kVisible));
      lua_setfield(L, -3, name);
      lua_pushboolean(L, Has(button, QL51::TWindow::kVisible));
      lua_setfield(L, -2, name);
    }
    for (const char* form : {"bmpBonusStoreLevel%dOn", "bmpBonusStoreSpecialFeature%dOn1",
                             "bmpBonusStoreSpecialFeature%dOn2"}) {
      std::snprintf(name, sizeof name, form, n);
      lua_pushboolean(L, Has(FindChild(store, name), QL51::TWindow::kVisible));
      lua_setfield(L, -2, name);
    }
  }
  lua_setfield(L, -3, "shown");
  lua_setfield(L, -2, "enabled");
  const QL51::TWindow* ask = FindChild(store, "bmpBuyWindowAsk");
  SetBool(L, "askOpen", ask && ask->GetRect().left >= 0);
  return 1;
}

int SetScore(lua_State* L) {
  gmSpindrell* game = Game(L);
  if (!game) return luaL_error(L, "no game object");
  game->getLevelResult().score = static_cast<int32_t>(luaL_checkinteger(L, 1));
  return 0;
}

int ReachGoal(lua_State* L) {
  gmSpindrell* game = Game(L);
  if (!game) return luaL_error(L, "no game object");
  game->getLevelResult().score = game->getLevelResult().goal;
  return 0;
}

int SetService(lua_State* L) {
  gmSpindrell* game = Game(L);
  if (!game) return luaL_error(L, "no game object");
  game->bonusCount = static_cast<int>(luaL_checkinteger(L, 1));
  game->bonusScore = static_cast<int>(luaL_checkinteger(L, 2));
  return 0;
}

int LevelRecord(lua_State* L) {
  gmSpindrell* game = Game(L);
  if (!game) return luaL_error(L, "no game object");
  const std::vector<dtLevel>& levels = game->getLocationData()->levels;
  const int index = game->levelIndex;
  const std::string name = index >= 0 && size_t(index) < levels.size() ? levels[index].name.get_utf8() : "none";
  lua_pushstring(L, (name + " of " + std::to_string(levels.size())).c_str());
  return 1;
}

int MapBonus(lua_State* L) {
  const wndMetaMap* map = BoundObject<wndMetaMap>(L, "gfn_onMapSelectLevel");
  char name[32];
  std::snprintf(name, sizeof name, "btnBonusLevel%d", int(luaL_checkinteger(L, 1)));
  const QL51::TWindow* button = FindChild(map, name);
  if (!button) return 0;
  lua_pushboolean(L, Has(button, QL51::TWindow::kEnabled));
  return 1;
}

}  // namespace

extern "C" int luaopen_package(lua_State* L) {
  static const luaL_Reg functions[] = {
      {"level", Level}, {"card", Card}, {"endGame", EndGame}, {"store", Store}, {"mapBonus", MapBonus}, {"setScore", SetScore},
      {"setService", SetService}, {"levelRecord", LevelRecord}, {"reachGoal", ReachGoal}, {nullptr, nullptr},
  };
  return e2eprobe::OpenProbe(L, "bonus_probe", functions);
}
