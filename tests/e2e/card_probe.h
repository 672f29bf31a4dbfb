// What the probes of the story card and the bonus card read alike: a table
// of the card's result, readiness, gauge and card frames, its labels' texts
// by name and the goal caption shown, left on the stack for the probe to add
// its card's own.
#pragma once

#include <lua.hpp>

#include <string>

#include "e2e/probe_support.h"
#include "gui/wnd_score_card_base.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/gui/swt_custom_text.h"

namespace e2eprobe {

inline void PushCard(lua_State* L, const wndScoreCardBase* card) {
  lua_newtable(L);
  SetBool(L, "won", card->isWon());
  SetBool(L, "expert", card->isExpert());
  SetBool(L, "ready", card->isReady());
  SetBool(L, "enabled", card->GetFlags() & QL51::TWindow::kEnabled);
  SetField(L, "gaugeTarget", card->getGaugeTarget());
  SetField(L, "gaugeFrame", card->getAnimGauge()->getCurrentFrame());
  SetBool(L, "gaugePlaying", card->getAnimGauge()->isPlaying());
  SetField(L, "cardFrame", card->getAnimCard()->getCurrentFrame());
  lua_newtable(L);
  for (const auto& label : card->getLabels()) {
    lua_pushstring(L, label.second->getText().get_utf8());
    lua_setfield(L, -2, label.first.get_utf8());
  }
  lua_setfield(L, -2, "labels");
  // The goal captions a player sees, shown and on the screen: "goal",
  // "expert", both, or "none".
  std::string caption;
  for (const char* name : {"lblScoreCardGoal", "lblScoreCardExpert"}) {
    const QL51::TWindow* label = FindChild(card, name);
    if (!label || !(label->GetFlags() & QL51::TWindow::kVisible) || label->GetRect().left <= -1000) continue;
    caption += std::string(caption.empty() ? "" : "+") + (name == std::string("lblScoreCardGoal") ? "goal" : "expert");
  }
  lua_pushstring(L, caption.empty() ? "none" : caption.c_str());
  lua_setfield(L, -2, "caption");
}

}  // namespace e2eprobe
