// What the probes of the story card and the bonus card read alike: a table
// of the card's result, readiness, gauge and card frames and its labels'
// texts by name, left on the stack for the probe to add its card's own.
#pragma once

#include <lua.hpp>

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
}

}  // namespace e2eprobe
