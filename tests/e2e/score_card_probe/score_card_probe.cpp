// A Lua module for the score card's end-to-end tests, never part of the
// game. The engine loads no native Lua modules, so the test starts the real
// game with this library preloaded (LD_PRELOAD): it stands in for the Lua
// library's luaopen_package, calls the real one, and publishes the global
// table "score_card_probe" in every Lua state that opens the package
// library, the UI script's among them. It finds the game object, the score card and its manager
// through the objects their published functions are bound to (each binding's
// first upvalue is a userdata whose first field is the object), and uses
// only what their headers define inline, so it needs nothing of the game's
// code. With it a test fills the game object's level-result block and asks
// for the score card the way a level's end does, and reads back what the
// card shows.
//
//   probe.setResult{ score = ..., goal = ..., ... }   fields of gmLevelResult
//   probe.setLevel(index)                              the game's level index
//   probe.showScorecard()                              as a level's end does
//   probe.card()      { won, expert, ready, intro, caption, gaugeTarget,
//                       gaugeFrame, gaugePlaying, cardFrame, judges, tooltipJudge,
//                       labels = { name = text }, shown = { name = bool } }
//   probe.manager()   { judgesState, won, expert }
//   probe.metaGoal()  { state, tooltips, banners, continueShown }
// Each reader returns nil while its window does not exist.
#include <lua.hpp>

#include "e2e/card_probe.h"

#include <cstring>

#include "game/gm_spindrell.h"
#include "gui/wnd_meta_goal.h"
#include "gui/wnd_score_card.h"
#include "gui/wnd_score_card_manager.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/gui/swt_custom_image.h"
#include "razu5/gui/swt_custom_text.h"

namespace {

using e2eprobe::BoundObject;
using e2eprobe::FindChild;
using e2eprobe::Game;
using e2eprobe::SetBool;
using e2eprobe::SetField;
using e2eprobe::Shown;

int SetResult(lua_State* L) {
  gmSpindrell* game = Game(L);
  luaL_checktype(L, 1, LUA_TTABLE);
  if (!game) return luaL_error(L, "no game object");
  gmLevelResult& r = game->getLevelResult();
  struct Field {
    const char* name;
    int32_t* value;
  } const fields[] = {
      {"score", &r.score},
      {"scoreScenesShots", &r.scoreScenesShots},
      {"scenesShots", &r.scenesShots},
      {"scoreColorMatch", &r.scoreColorMatch},
      {"maxColorCombo", &r.maxColorCombo},
      {"scoreChaining", &r.scoreChaining},
      {"chainCount", &r.chainCount},
      {"scoreExtras", &r.scoreExtras},
      {"scoreUnhappyActors", &r.scoreUnhappyActors},
      {"unhappyActors", &r.unhappyActors},
      {"scoreScenesLost", &r.scoreScenesLost},
      {"scenesLost", &r.scenesLost},
      {"scoreSeasonFinale", &r.scoreSeasonFinale},
      {"maxChain", &r.maxChain},
      {"colorCombos", &r.colorCombos},
      {"minigamesGood", &r.minigamesGood},
      {"minigamesWrong", &r.minigamesWrong},
      {"happyFans", &r.happyFans},
      {"unhappyCritics", &r.unhappyCritics},
      {"scriptsDeliveredCorrectly", &r.scriptsDeliveredCorrectly},
      {"juiceDelivered", &r.juiceDelivered},
      {"usedTrashCans", &r.usedTrashCans},
      {"goal", &r.goal},
      {"expertGoal", &r.expertGoal},
  };
  for (const Field& field : fields) {
    lua_getfield(L, 1, field.name);
    if (lua_isnumber(L, -1)) *field.value = static_cast<int32_t>(lua_tointeger(L, -1));
    lua_pop(L, 1);
  }
  lua_getfield(L, 1, "seasonFinale");
  if (!lua_isnil(L, -1)) r.seasonFinale = lua_toboolean(L, -1);
  lua_pop(L, 1);
  return 0;
}

int SetLevel(lua_State* L) {
  gmSpindrell* game = Game(L);
  if (!game) return luaL_error(L, "no game object");
  game->levelIndex = static_cast<int>(luaL_checkinteger(L, 1));
  return 0;
}

int ShowScorecard(lua_State* L) {
  gmSpindrell* game = Game(L);
  if (!game) return luaL_error(L, "no game object");
  game->showScorecard();
  return 0;
}

int Card(lua_State* L) {
  // A test that wraps the card's function keeps the card's own under
  // "gProbeCardResume".
  const wndScoreCard* card = BoundObject<wndScoreCard>(L, "gfn_onScoreCardResume");
  if (!card) card = BoundObject<wndScoreCard>(L, "gProbeCardResume");
  if (!card) return 0;
  e2eprobe::PushCard(L, card);
  SetBool(L, "intro", card->isJudgesIntro());
  SetField(L, "judges", double(card->getJudges().size()));
  SetField(L, "tooltipJudge", card->getTooltipJudge());
  lua_newtable(L);
  for (const char* name : {"bntScoreCardButton1", "bntScoreCardButton2", "bntScoreCardButton3", "lblScoreCardGoal",
                           "lblScoreCardExpert", "lblTotalScore", "bmpTooltip"}) {
    SetBool(L, name, Shown(FindChild(card, name)));
  }
  lua_setfield(L, -2, "shown");
  return 1;
}

const wndScoreCardManager* Manager(lua_State* L) {
  return BoundObject<wndScoreCardManager>(L, "gfn_playTransitionMetaGoal");
}

int ManagerState(lua_State* L) {
  const wndScoreCardManager* manager = Manager(L);
  if (!manager) return 0;
  lua_newtable(L);
  SetField(L, "judgesState", manager->getJudgesState());
  SetBool(L, "won", manager->isWon());
  SetBool(L, "expert", manager->isExpert());
  return 1;
}

int MetaGoal(lua_State* L) {
  const wndMetaGoal* goal = static_cast<const wndMetaGoal*>(FindChild(Manager(L), "wndMetaGoal"));
  if (!goal) return 0;
  lua_newtable(L);
  SetField(L, "state", goal->getState());
  SetField(L, "tooltips", double(goal->getTooltips().size()));
  SetField(L, "banners", double(goal->getBanners().size()));
  SetBool(L, "tooltipsEnabled", goal->areTooltipsEnabled());
  SetBool(L, "continueShown", Shown(FindChild(goal, "bntContinue")));
  const auto* panel = static_cast<const swtCustomImage*>(FindChild(goal, "bmpPanelAlpha"));
  SetBool(L, "panelHeld", panel && panel->GetTexture());
  return 1;
}

}  // namespace

extern "C" int luaopen_package(lua_State* L) {
  static const luaL_Reg functions[] = {
      {"setResult", SetResult}, {"setLevel", SetLevel}, {"showScorecard", ShowScorecard}, {"card", Card},
      {"manager", ManagerState}, {"metaGoal", MetaGoal}, {nullptr, nullptr},
  };
  return e2eprobe::OpenProbe(L, "score_card_probe", functions);
}
