// Feeds arbitrary bytes to the game's location reader: as a location file in
// full mode, then in keep mode over a fixed location (as a bonus-level or
// end-game file is read), and the fixed location again after it. Every
// reference the location then holds must lead to a live record of its
// table with the key it was found by, the look-ups must stay inside their
// tables, and the levels' timer values must be usable as they are.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "../tests/support/location_references.h"
#include "fuzz_support.h"
#include "game/gm_spindrell.h"

namespace {

const char kConfig[] =
    "<xmlData><colors><color id='0'/><color id='1'/></colors>"
    "<roles><role><id value='0'/></role><role><id value='1'/></role></roles>"
    "<judges_goals><goal id='1'/></judges_goals></xmlData>";

const char kLocation[] =
    "<xmlData><objects><object name='plant'/></objects>"
    "<items><item name='a' type='Prop'/><item name='b' type='MakerFood' upgrade='yes'/><item name='c'/></items>"
    "<items_upgrades><item parentitem='b' level='1' name='b'/><item parentitem='b' level='2' name='c'/></items_upgrades>"
    "<furnitures><furniture name='f' type='Hair'/></furnitures><furnitureupgrades><upgrade furniture='f'/>"
    "</furnitureupgrades><sets><set><prop id='0' name='a'/></set></sets>"
    "<scenes><scene><sceneid value='1'/><rol id='0' color='1'/></scene></scenes>"
    "<scenery><object name='plant'/><item name='b' level='2' color='1'/><item name='a'/>"
    "<furniture name='f' color='3'/></scenery>"
    "<rosiepath><point id='1'/><point id='2' x='10'/><path p1='1' p2='2'/></rosiepath>"
    "<levels><level><scene id='1'/><judges requestid='1'/></level></levels>"
    "<bonuslevels><bonuslevel config='fuzz/location.xml'/></bonuslevels></xmlData>";

void Check(gmSpindrell& game) {
  if (!zvtest::FirstStaleReference(game).empty()) __builtin_trap();
  dtLocation& l = game.locationData;
  for (const dtItems& item : l.items) {
    if (!game.getLocationDataItem(item.name)) __builtin_trap();
    game.getLocationDataItemMaxLevel(&item);
    game.getLocationDataItemUpgradeItem(&item);
  }
  for (dtItemsUpgrade& chain : l.itemsUpgrades) {
    for (const dtItemsUpgradeItem& step : chain.items) {
      game.getLocationDataItemUpgradeItem(&chain, step.level);
      game.getLocationDataItemUpgrade(chain.parentItem, step.level);
    }
  }
  for (size_t i = 0; i < l.levels.size(); ++i) {
    if (l.levels[i].id != static_cast<int32_t>(i)) __builtin_trap();
    const int32_t count = l.levels[i].scriptsCount;
    if (l.levels[i].scriptsColors.size() != static_cast<size_t>(count > 0 ? count : 0)) __builtin_trap();
    // Timers the level reloads with these must neither fire every frame
    // nor start already run out.
    const dtLevel& level = l.levels[i];
    for (int32_t interval : {level.fanInterval, level.climaxFan, level.climaxCritic, level.criticMinInterval,
                             level.criticMaxInterval}) {
      if (interval != 0 && interval < 1000) __builtin_trap();
    }
    if (level.delayForNewActor < 0) __builtin_trap();
  }
  for (size_t i = 0; i < l.sets.size(); ++i) {
    if (game.getLocationDataSet(static_cast<int>(i)) != &l.sets[i]) __builtin_trap();
  }
  for (int i = -1; i <= static_cast<int>(l.bonusLevels.size()); ++i) game.getLocationDataBonusLevel(i);
  game.isPlayingLastLevelLocation();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  const zvfuzz::MemoryInput config("fuzz/config.xml", reinterpret_cast<const uint8_t*>(kConfig), std::strlen(kConfig));
  const zvfuzz::MemoryInput location("fuzz/location.xml", reinterpret_cast<const uint8_t*>(kLocation),
                                     std::strlen(kLocation));
  const zvfuzz::MemoryInput input("fuzz/input.xml", data, size);
  gmSpindrell game;
  game.loadGameSettings("fuzz/config.xml");

  game.loadLevelSettings("fuzz/input.xml", false);
  Check(game);
  game.loadLevelSettings("fuzz/location.xml", false);
  game.loadLevelSettings("fuzz/input.xml", true);
  Check(game);
  game.loadBonusLevelSettings(0);
  game.loadLevelSettings("fuzz/location.xml", false);
  Check(game);
  game.loadLocationSettings(-1);
  Check(game);
  return 0;
}
