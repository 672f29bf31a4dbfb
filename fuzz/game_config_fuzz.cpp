// Feeds arbitrary bytes to the game's configuration reader as "config.xml",
// twice (the reader appends), then looks every record up. The tables must
// stay consistent (tips and location files numbered by position, colour
// components at most 255) and every look-up must stay inside its table.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "game/gm_spindrell.h"
#include "game/level/score_events.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  const zvfuzz::MemoryInput input("config.xml", data, size);
  gmSpindrell game;
  game.loadGameSettings("config.xml");
  const size_t once = game.dataColors.size() + game.dataActors.size() + game.dataTips.size();
  game.loadGameSettings("config.xml");
  if (game.dataColors.size() + game.dataActors.size() + game.dataTips.size() != 2 * once) __builtin_trap();
  for (size_t i = 0; i < game.dataTips.size(); ++i) {
    if (game.dataTips[i].id != static_cast<int32_t>(i) || game.getDataTip(game.dataTips[i].id) != &game.dataTips[i]) {
      __builtin_trap();
    }
  }
  for (size_t i = 0; i < game.dataLocationConfig.size(); ++i) {
    if (game.dataLocationConfig[i].id != static_cast<int32_t>(i)) __builtin_trap();
  }
  for (const dtColors& c : game.dataColors) {
    if (c.r > 255 || c.g > 255 || c.b > 255 || !game.getDataColor(c.id)) __builtin_trap();
  }
  for (int i = -1; i <= game.getDataRolCount(); ++i) {
    const dtRoles* role = game.getDataRolIndex(i);
    if ((i < 0 || i == game.getDataRolCount()) != (role == nullptr)) __builtin_trap();
    if (role && game.getDataActor(role->actorId)) game.getDataRol(role->id);
  }
  for (const dtScoreEvents& e : game.dataScoreEvents) {
    const dtScoreEvents copy = game.getDataScoreEvent(eScoreEvents(e.id), 1.5f, -1);
    if (copy.score != copy.scoreValue) __builtin_trap();
  }
  for (const dtLevelGoal& g : game.dataLevelGoals) {
    if (!game.getDataLevelGoal(g.location, g.level)) __builtin_trap();
  }
  for (int i = -1; i <= game.getDataGiftCount(); ++i) game.getDataGift(i);
  for (const dtJudgesGoals& g : game.dataJudgesGoals) game.getDataJudgeGoal(g.id);
  for (const dtBonusLevelGoal& g : game.dataBonusLevelGoals) game.getDataBonusLevelGoal(g.location, g.level);
  return 0;
}
