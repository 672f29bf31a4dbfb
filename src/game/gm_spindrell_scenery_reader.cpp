// The parts of a location file that place things on the studio floor: the
// scenes of the drama, the scenery and the characters' walk paths.
#include <tinyxml.h>

#include <algorithm>
#include <climits>

#include "game/data/data_limits.h"
#include "game/data/data_reading.h"
#include "game/data/field_table.h"
#include "game/scene/cls_scene_aunt_dodir.h"
#include "game/scene/cls_scene_dorov.h"
#include "game/scene/cls_scene_helper_cleaner.h"
#include "game/scene/cls_scene_hungryman.h"
#include "game/scene/cls_scene_writer.h"
#include "game/game_fonts.h"
#include "game/gm_spindrell.h"
#include "zv/diagnostic.h"
#include "zv/str_format.h"
#include "zv/texture.h"

using namespace gamedata;

namespace {

// The id and the colour are only keys here; resolveLocationReferences later turns them into the
// role's rol and colorData pointers.
const Fields<dtScenesRoles> kSceneRole = {
    {"id", Int, &dtScenesRoles::id},
    {"pos", Int, &dtScenesRoles::pos},
    {"color", ColorIdOf, &dtScenesRoles::color},
    {"behavior", Text, &dtScenesRoles::behavior},
};

const Fields<dtScenesProps> kSceneProp = {
    {"id", Int, &dtScenesProps::id},
};

// The sceneid child writes its value into the scene itself, while each rol or prop child adds one
// record to a list of the scene.
const Rows<dtScenes> kScene = {
    {"sceneid", {{"value", Int, &dtScenes::sceneId}}},
    Append("rol", &dtScenes::roles, kSceneRole),
    Append("prop", &dtScenes::props, kSceneProp),
};

// The record names no face: the scenery is written in the game's text face.
void TextFace(const TiXmlElement*, dtSceneriesTexts& text) { text.font = gmGameFont("TextFont"); }

// The low 8 bits of each number, opaque.
void TextColor(const TiXmlElement* e, dtSceneriesTexts& text) {
  // The casts wrap instead of clamping: 300 becomes 44 and -1 becomes 255.
  text.color = QL51::TColor32(static_cast<uint8_t>(Int(e, "red")), static_cast<uint8_t>(Int(e, "green")),
                              static_cast<uint8_t>(Int(e, "blue")), 255);
}

// A side of the text's texture, or its font height, in pixels: held to 0 ..
// the device's largest texture, since a larger texture cannot be made.
int32_t TextureSide(int32_t pixels, const Site& site, const dtSceneriesTexts& text) {
  // The unsigned size is capped before the cast, since a value above INT32_MAX would turn negative
  // and give the clamp below an upper bound under its lower one.
  const int32_t largest = int32_t(std::min<unsigned>(QL51::TTexture::GetMaxTextureSize(), INT32_MAX));
  const int32_t held = std::clamp(pixels, 0, largest);
  // With a largest texture of 4096, 5000 is held to 4096 and -3 to 0, each with a line; 4096
  // itself passes without one.
  if (held != pixels) {
    QL51::zvWriteWarning(QL51::str::getFormatted(
        "game data%s%s: scenery text \"%s\" \"%s\" of %i pixels is held to %i (the device's textures are at most "
        "%i pixels a side)",
        site.source.empty() ? "" : " ", site.source, text.name, swtString(site.attribute), pixels, held, largest));
  }
  return held;
}

// TextureSide quotes the text's name in its warning, so keep the name ahead of the three sizes it
// checks.
const Fields<dtSceneriesTexts> kSceneryText = {
    {"name", Text, &dtSceneriesTexts::name},
    {"(the game's text face)", TextFace},
    {"string", Translated, &dtSceneriesTexts::text},
    {"fontHeight", HalfUnits, &dtSceneriesTexts::fontHeight, TextureSide},
    OnFloor("x", &dtSceneriesTexts::x),
    OnFloor("y", &dtSceneriesTexts::y),
    {"w", HalfUnits, &dtSceneriesTexts::w, TextureSide},
    {"h", HalfUnits, &dtSceneriesTexts::h, TextureSide},
    OnFloor("offsetDepth", &dtSceneriesTexts::offsetDepth),
    {"red, green, blue", TextColor},
};

// The name is the key by which resolveSceneryReferences finds the object's record; the pointer is
// not set while reading.
const Fields<dtSceneriesObjects> kSceneryObject = {
    OnFloor("x", &dtSceneriesObjects::x),
    OnFloor("y", &dtSceneriesObjects::y),
    OnFloor("offsetDepth", &dtSceneriesObjects::offsetDepth),
    {"name", Text, &dtSceneriesObjects::name},
    {"startlevel", Int, &dtSceneriesObjects::startLevel},
};

// The colour and the item are found by the keys read here.
const Fields<dtSceneriesItems> kSceneryItem = {
    OnFloor("x", &dtSceneriesItems::x),
    OnFloor("y", &dtSceneriesItems::y),
    OnFloor("offsetDepth", &dtSceneriesItems::offsetDepth),
    {"level", Given, &dtSceneriesItems::hasLevel},
    {"level", Int, &dtSceneriesItems::level, WhenAbsent(-1)},
    {"color", GivenNotEmpty, &dtSceneriesItems::hasColor},
    {"color", ColorIdOf, &dtSceneriesItems::colorId},
    {"name", Text, &dtSceneriesItems::name},
    {"startlevel", Int, &dtSceneriesItems::startLevel},
};

// Unlike an item, furniture records no flag for a given level or colour. Its colour is looked up
// whatever colorId holds, so a missing colour ends in a warning when the references are resolved.
const Fields<dtSceneriesFurnitures> kSceneryFurniture = {
    {"level", Int, &dtSceneriesFurnitures::level},
    {"startlevel", Int, &dtSceneriesFurnitures::startLevel},
    OnFloor("x", &dtSceneriesFurnitures::x),
    OnFloor("y", &dtSceneriesFurnitures::y),
    OnFloor("offsetDepth", &dtSceneriesFurnitures::offsetDepth),
    {"patience", Float, &dtSceneriesFurnitures::patience, kPatienceFactor},
    {"flip", IsTrue, &dtSceneriesFurnitures::flip},
    {"color", ColorIdOf, &dtSceneriesFurnitures::colorId},
    {"name", Text, &dtSceneriesFurnitures::name},
};

// Shared by the eight characters of the scenery. It fills only the position; the points and paths
// of the same record come from kWalkPaths.
const Fields<dtSceneriesCharacters> kStartPoint = {
    OnFloor("x", &dtSceneriesCharacters::x),
    OnFloor("y", &dtSceneriesCharacters::y),
};

// Append rows add a record for each matching child, which is why the loader empties those lists
// first, while Into rows write to one member in place. The maxlevel and bonuslevel values go to
// the scene classes, not into dtSceneries, so they are shared by all objects of the class and
// outlast the scenery record. A dorov element without maxlevel gives 4; the other characters that
// have one fall back to 3.
const Rows<dtSceneries> kScenery = {
    Append("text", &dtSceneries::texts, kSceneryText),
    Append("object", &dtSceneries::objects, kSceneryObject),
    Append("item", &dtSceneries::items, kSceneryItem),
    Append("furniture", &dtSceneries::furnitures, kSceneryFurniture),
    // A character's start point, and the class-wide levels its element sets.
    Into("dorov", &dtSceneries::dorov, kStartPoint,
         {{"maxlevel", Int, &clsSceneDorov::MAXLEVEL, WhenAbsent(4)},
          {"bonuslevel", Int, &clsSceneDorov::BONUSLEVEL}}),
    Into("hungryman", &dtSceneries::hungryman, kStartPoint,
         {{"maxlevel", Int, &clsSceneHungryman::MAXLEVEL, WhenAbsent(3)}}),
    Into("auntDodir", &dtSceneries::auntDodir, kStartPoint,
         {{"maxlevel", Int, &clsSceneAuntDodir::MAXLEVEL, WhenAbsent(3)}}),
    Into("writer", &dtSceneries::writer, kStartPoint,
         {{"maxlevel", Int, &clsSceneWriter::MAXLEVEL, WhenAbsent(3)},
          {"bonuslevel", Int, &clsSceneWriter::BONUSLEVEL}}),
    Into("helper_cook", &dtSceneries::helperCook, kStartPoint),
    Into("helper_hair", &dtSceneries::helperHair, kStartPoint),
    Into("helper_makeup", &dtSceneries::helperMakeup, kStartPoint),
    Into("helper_cleaner", &dtSceneries::helperCleaner, kStartPoint,
         {{"maxlevel", Int, &clsSceneHelperCleaner::MAXLEVEL, WhenAbsent(3)}}),
    {"actorspos", {OnFloor("x", &dtSceneries::actorsX), OnFloor("y", &dtSceneries::actorsY)}},
    {"fan", {OnFloor("x", &dtSceneries::fanX), OnFloor("y", &dtSceneries::fanY)}},
    {"critic", {OnFloor("x", &dtSceneries::criticX), OnFloor("y", &dtSceneries::criticY)}},
};

// The id is what a path's p1 and p2 refer to.
const Fields<dtSceneriesPoints> kWayPoint = {
    {"id", Int, &dtSceneriesPoints::id},
    OnFloor("x", &dtSceneriesPoints::x),
    OnFloor("y", &dtSceneriesPoints::y),
    {"group", Int, &dtSceneriesPoints::group},
};

// Scans in reading order, so with duplicate ids the first point wins. The result points into the
// character's own list and must be used before that list changes; null means no such point.
const dtSceneriesPoints* FindPoint(const dtSceneriesCharacters& character, int32_t id) {
  for (const dtSceneriesPoints& point : character.points) {
    if (point.id == id) return &point;
  }
  return nullptr;
}

// A path between two points read before it, copied; one that names another
// is left out with a line.
void ReadPath(const TiXmlElement* e, dtSceneriesCharacters& character, const swtString&) {
  // The ids are looked up among this character's points only, so two characters may use the same
  // ids without mixing their paths.
  const int32_t ids[2] = {Int(e, "p1"), Int(e, "p2")};
  const dtSceneriesPoints* ends[2] = {FindPoint(character, ids[0]), FindPoint(character, ids[1])};
  if (!ends[0] || !ends[1]) {
    QL51::zvWriteWarning(QL51::str::getFormatted(
        "game data: the path in \"%s\" from point %i to point %i names a point not read before it; left out",
        swtString(e->Parent()->Value()), ids[0], ids[1]));
    return;
  }
  dtSceneriesPaths path;
  // The ends are stored by value, so points added later cannot leave the path with stale
  // addresses. For the same reason a later change to a point does not reach paths already read.
  path.p1 = *ends[0];
  path.p2 = *ends[1];
  character.paths.push_back(path);
}

// A path is matched against the points gathered so far, so in the file each point must stand above
// the paths that use it.
const Rows<dtSceneriesCharacters> kWalkPaths = {
    Append("point", &dtSceneriesCharacters::points, kWayPoint),
    {"path", ReadPath},
};

}  // namespace

// Each call adds one scene and leaves the earlier ones; a null element adds nothing. The role
// pointers still have to be set by resolveLocationReferences afterwards.
void gmSpindrell::loadLocationDataScenes(TiXmlElement* element, const swtString& source) {
  if (!element) return;
  dtScenes scene;
  ReadChildren(kScene, element, scene, source);
  locationData.scenes.push_back(scene);
}

// There is one scenery record per location, filled in place. A null element returns before the
// clearing, so the scenery read earlier stays. The item, object and furniture pointers are not
// valid until resolveSceneryReferences has run.
void gmSpindrell::loadLocationDataScenery(TiXmlElement* element, const swtString& source) {
  if (!element) return;
  dtSceneries& scenery = locationData.scenery;
  // The table only adds to these lists, so without the clearing a second reading would place
  // everything twice.
  scenery.texts.clear();
  scenery.objects.clear();
  scenery.items.clear();
  scenery.furnitures.clear();
  // The name is an attribute of the scenery element itself; the table covers only its children.
  scenery.name = Text(element, "name");
  ReadChildren(kScenery, element, scenery, source);
}

// Adds to the points and paths the character already has; nothing is cleared, so reading the same
// element twice doubles them.
void gmSpindrell::loadLocationDataSceneryCharacterPath(TiXmlElement* element, dtSceneriesCharacters& character,
                                                       const swtString& source) {
  if (!element) return;
  ReadChildren(kWalkPaths, element, character, source);
}
