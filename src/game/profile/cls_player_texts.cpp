// The values kept as texts: the climax-scene set-up and choices, and the
// upgrade levels of the studio's furnitures and items after a level.
#include "game/gm_spindrell.h"
#include "game/profile/cls_player.h"
#include "game/profile/player_keys.h"

#include <string>

using player_keys::Key;

namespace {

// Reads a text field by field: each field ends at the next ";" (or the end)
// and numbers are read from the field's start by the atoi rule, so a field
// without digits, or one the text lacks, reads 0.
class FieldReader {
 public:
  explicit FieldReader(const swtString& source) : text(source.get_utf8()), bytes(text.size()) {}

  // Whether a further field ends in a ";".
  bool hasTerminatedField() const { return text.find(';', pos) != std::string::npos; }
  std::string nextText() {
    if (pos >= bytes) return std::string();
    const size_t end = text.find(';', pos);
    std::string field = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? bytes : end + 1;
    return field;
  }
  int nextInt() { return swtString::toInt(nextText().c_str()); }

 private:
  std::string text;
  size_t bytes;
  size_t pos = 0;
};

swtString Triple(int x, int y, int level) { return swtString::getFormatted("%i;%i;%i;", x, y, level); }

// Gives each (x, y, level) triple of the text to every placement at exactly
// that x and y.
template <class Placement>
void ApplyLevels(const swtString& text, std::vector<Placement>& placements) {
  FieldReader fields(text);
  while (fields.hasTerminatedField()) {
    const int x = fields.nextInt();
    const int y = fields.nextInt();
    const int level = fields.nextInt();
    for (Placement& placement : placements) {
      if (placement.x == x && placement.y == y) placement.level = level;
    }
  }
}

}  // namespace

void clsPlayer::setClimaxSceneConfig(int location, int level, swtString text1, int number1, swtString text2,
                                     int number2) {
  writeString(Key("SETTING_CLIMAX_SCENE_CONFIG", location, level),
              swtString::getFormatted("%s;%i;%s;%i;", text1, number1, text2, number2));
}

bool clsPlayer::getClimaxSceneConfig(int location, int level, swtString& text1, int& number1, swtString& text2,
                                     int& number2) {
  const swtString stored = readString(Key("SETTING_CLIMAX_SCENE_CONFIG", location, level));
  if (stored.empty()) {
    text1 = text2 = swtString();
    number1 = number2 = -1;
    return false;
  }
  FieldReader fields(stored);
  text1 = swtString(fields.nextText().c_str());
  number1 = fields.nextInt();
  text2 = swtString(fields.nextText().c_str());
  number2 = fields.nextInt();
  return true;
}

void clsPlayer::setClimaxScene(int location, int level, int a, int b, int c, int d) {
  writeString(Key("SETTING_CLIMAX_SCENE", location, level), swtString::getFormatted("%i;%i;%i;%i;", a, b, c, d));
}

bool clsPlayer::getClimaxScene(int location, int level, int& a, int& b, int& c, int& d) {
  const swtString stored = readString(Key("SETTING_CLIMAX_SCENE", location, level));
  if (stored.empty()) {
    a = b = c = d = -1;
    return false;
  }
  FieldReader fields(stored);
  a = fields.nextInt();
  b = fields.nextInt();
  c = fields.nextInt();
  d = fields.nextInt();
  return true;
}

void clsPlayer::setScenery(int location, int level, const dtSceneries& scenery) {
  swtString furnitures;
  for (const dtSceneriesFurnitures& f : scenery.furnitures) furnitures += Triple(f.x, f.y, f.level);
  swtString items;
  for (const dtSceneriesItems& item : scenery.items) {
    if (item.level != -1) items += Triple(item.x, item.y, item.level);
  }
  writeString(Key("SETTING_LEVEL", location, level), furnitures);
  writeString(Key("SETTING_LEVEL_ITEM", location, level), items);
}

bool clsPlayer::hasScenery(int location, int level) {
  return !readString(Key("SETTING_LEVEL", location, level)).empty() ||
         !readString(Key("SETTING_LEVEL_ITEM", location, level)).empty();
}

dtSceneries clsPlayer::getScenery(int location, int level, const dtSceneries& scenery) {
  dtSceneries result = scenery;
  ApplyLevels(readString(Key("SETTING_LEVEL", location, level)), result.furnitures);
  ApplyLevels(readString(Key("SETTING_LEVEL_ITEM", location, level)), result.items);
  // An item's record is the step of its level in its upgrade chain, so a
  // changed level takes that step's record, where the chain has one.
  for (size_t i = 0; game && i < result.items.size(); ++i) {
    dtSceneriesItems& item = result.items[i];
    if (item.level == scenery.items[i].level) continue;
    item.hasLevel = true;
    if (dtItems* step = game->getLocationDataItemUpgrade(item.name, item.level)) item.item = step;
  }
  return result;
}
