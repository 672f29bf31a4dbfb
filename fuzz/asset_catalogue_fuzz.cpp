// Feeds arbitrary bytes to the asset catalogue as a catalogue file in a
// folder, read as written and relative to its folder, then assigns every
// section it names and looks every name up. Every entry it keeps must have
// a path of its own, under the folder when read relative to it, with the
// sound group of its kind.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "razu5/data/swt_asset_manager.h"

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void Check(const swtAssetManager::dtAsset& entry, bool relative) {
  const std::string path = entry.path.get_utf8();
  if (relative && path.compare(0, 7, "levels/") != 0) __builtin_trap();
  const std::string own = relative ? path.substr(7) : path;
  // The file part, without the group a sound or music entry adds.
  size_t file = own.size();
  if (entry.type == swtAssetManager::SOUND || entry.type == swtAssetManager::MUSIC) {
    const std::string group = entry.type == swtAssetManager::SOUND ? "?group=0" : "?group=1";
    if (!EndsWith(path, group)) __builtin_trap();
    file -= group.size();
  }
  if (file == 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  const zvfuzz::MemoryInput input("levels/assets_fuzz.xml", data, size);

  for (const bool relative : {false, true}) {
    swtAssetManager catalogue;
    if (!catalogue.loadXml("levels/assets_fuzz.xml", relative) && !catalogue.getEntries().empty()) __builtin_trap();
    for (const swtAssetManager::dtAsset& entry : catalogue.getEntries()) {
      Check(entry, relative);
      if (!catalogue.isLevelLoaded(entry.game, entry.level)) __builtin_trap();
      catalogue.assignAssetForGame(entry.game);
      catalogue.assignAssetForLevel(entry.game, entry.level);
    }
    for (const swtAssetManager::dtAsset& entry : catalogue.getEntries()) {
      if (!catalogue.exists(entry.name)) __builtin_trap();
      catalogue.getAssetType(entry.name);
    }
    catalogue.loadAssetForGame("", false);
    if (!catalogue.getEntries().empty() && catalogue.exists(catalogue.getEntries().front().name)) __builtin_trap();
  }
  return 0;
}
