// The parts of a location file that place things on the studio floor: the
// scenes of the drama, the scenery and the characters' walk paths.
#include <tinyxml.h>

#include "game/data/data_reading.h"
#include "game/floor/cls_scene_aunt_dodir.h"
#include "game/floor/cls_scene_dorov.h"
#include "game/floor/cls_scene_helper_cleaner.h"
#include "game/scene/cls_scene_hungryman.h"
#include "game/floor/cls_scene_writer.h"
#include "game/game_fonts.h"
#include "game/gm_spindrell.h"
#include "zv/diagnostic.h"
#include "zv/str_format.h"

using namespace gamedata;

namespace {

int32_t IntOr(const TiXmlElement* element, const char* name, int32_t fallback) {
  return Attribute(element, name) ? Int(element, name) : fallback;
}

void ReadStartPoint(const TiXmlElement* element, dtSceneriesCharacters& character) {
  character.x = GameUnits(element, "x");
  character.y = GameUnits(element, "y");
}

dtSceneriesPoints ReadPoint(const TiXmlElement* element) {
  dtSceneriesPoints point;
  point.id = Int(element, "id");
  point.x = GameUnits(element, "x");
  point.y = GameUnits(element, "y");
  point.group = Int(element, "group");
  return point;
}

const dtSceneriesPoints* FindPoint(const dtSceneriesCharacters& character, int32_t id) {
  for (const dtSceneriesPoints& point : character.points) {
    if (point.id == id) return &point;
  }
  return nullptr;
}

dtSceneriesTexts ReadText(const TiXmlElement* e) {
  dtSceneriesTexts text;
  text.name = Text(e, "name");
  // The record names no face: the scenery is written in the game's text face.
  text.font = gmGameFont("TextFont");
  text.text = Translated(e, "string");
  text.fontHeight = HalfUnits(e, "fontHeight");
  text.x = GameUnits(e, "x");
  text.y = GameUnits(e, "y");
  text.w = HalfUnits(e, "w");
  text.h = HalfUnits(e, "h");
  text.offsetDepth = GameUnits(e, "offsetDepth");
  text.color = QL51::TColor32(static_cast<uint8_t>(Int(e, "red")), static_cast<uint8_t>(Int(e, "green")),
                              static_cast<uint8_t>(Int(e, "blue")), 255);
  return text;
}

dtSceneriesObjects ReadObject(const TiXmlElement* e) {
  dtSceneriesObjects object;
  object.x = GameUnits(e, "x");
  object.y = GameUnits(e, "y");
  object.offsetDepth = GameUnits(e, "offsetDepth");
  object.name = Text(e, "name");
  object.startLevel = Int(e, "startlevel");
  return object;
}

dtSceneriesItems ReadItem(const TiXmlElement* e) {
  dtSceneriesItems item;
  item.x = GameUnits(e, "x");
  item.y = GameUnits(e, "y");
  item.offsetDepth = GameUnits(e, "offsetDepth");
  item.hasLevel = Attribute(e, "level") != nullptr;
  item.level = item.hasLevel ? Int(e, "level") : -1;
  const char* color = Attribute(e, "color");
  item.hasColor = color && *color;
  item.colorId = item.hasColor ? ColorId(Int(e, "color")) : 0;
  item.name = Text(e, "name");
  item.startLevel = Int(e, "startlevel");
  return item;
}

dtSceneriesFurnitures ReadFurniture(const TiXmlElement* e) {
  dtSceneriesFurnitures furniture;
  furniture.level = Int(e, "level");
  furniture.startLevel = Int(e, "startlevel");
  furniture.x = GameUnits(e, "x");
  furniture.y = GameUnits(e, "y");
  furniture.offsetDepth = GameUnits(e, "offsetDepth");
  furniture.patience = Float(e, "patience");
  furniture.flip = AttributeIs(e, "flip", "true");
  furniture.colorId = ColorId(Int(e, "color"));
  furniture.name = Text(e, "name");
  return furniture;
}

}  // namespace

void gmSpindrell::loadLocationDataScenes(TiXmlElement* element) {
  if (!element) return;
  dtScenes scene;
  for (const TiXmlElement* e = element->FirstChildElement(); e; e = e->NextSiblingElement()) {
    if (IsNamed(e, "sceneid")) {
      scene.sceneId = Int(e, "value");
    } else if (IsNamed(e, "rol")) {
      dtScenesRoles role;
      role.id = Int(e, "id");
      role.pos = Int(e, "pos");
      role.color = ColorId(Int(e, "color"));
      role.behavior = Text(e, "behavior");
      scene.roles.push_back(role);
    } else if (IsNamed(e, "prop")) {
      dtScenesProps prop;
      prop.id = Int(e, "id");
      scene.props.push_back(prop);
    }
  }
  locationData.scenes.push_back(scene);
}

void gmSpindrell::loadLocationDataScenery(TiXmlElement* element) {
  if (!element) return;
  dtSceneries& scenery = locationData.scenery;
  scenery.texts.clear();
  scenery.objects.clear();
  scenery.items.clear();
  scenery.furnitures.clear();
  scenery.name = Text(element, "name");
  for (const TiXmlElement* e = element->FirstChildElement(); e; e = e->NextSiblingElement()) {
    if (IsNamed(e, "text")) {
      scenery.texts.push_back(ReadText(e));
    } else if (IsNamed(e, "object")) {
      scenery.objects.push_back(ReadObject(e));
    } else if (IsNamed(e, "item")) {
      scenery.items.push_back(ReadItem(e));
    } else if (IsNamed(e, "furniture")) {
      scenery.furnitures.push_back(ReadFurniture(e));
    } else if (IsNamed(e, "dorov")) {
      ReadStartPoint(e, scenery.dorov);
      clsSceneDorov::MAXLEVEL = IntOr(e, "maxlevel", 4);
      clsSceneDorov::BONUSLEVEL = IntOr(e, "bonuslevel", 0);
    } else if (IsNamed(e, "hungryman")) {
      ReadStartPoint(e, scenery.hungryman);
      clsSceneHungryman::MAXLEVEL = IntOr(e, "maxlevel", 3);
    } else if (IsNamed(e, "auntDodir")) {
      ReadStartPoint(e, scenery.auntDodir);
      clsSceneAuntDodir::MAXLEVEL = IntOr(e, "maxlevel", 3);
    } else if (IsNamed(e, "writer")) {
      ReadStartPoint(e, scenery.writer);
      clsSceneWriter::MAXLEVEL = IntOr(e, "maxlevel", 3);
      clsSceneWriter::BONUSLEVEL = IntOr(e, "bonuslevel", 0);
    } else if (IsNamed(e, "helper_cook")) {
      ReadStartPoint(e, scenery.helperCook);
    } else if (IsNamed(e, "helper_hair")) {
      ReadStartPoint(e, scenery.helperHair);
    } else if (IsNamed(e, "helper_makeup")) {
      ReadStartPoint(e, scenery.helperMakeup);
    } else if (IsNamed(e, "helper_cleaner")) {
      ReadStartPoint(e, scenery.helperCleaner);
      clsSceneHelperCleaner::MAXLEVEL = IntOr(e, "maxlevel", 3);
    } else if (IsNamed(e, "actorspos")) {
      scenery.actorsX = GameUnits(e, "x");
      scenery.actorsY = GameUnits(e, "y");
    } else if (IsNamed(e, "fan")) {
      scenery.fanX = GameUnits(e, "x");
      scenery.fanY = GameUnits(e, "y");
    } else if (IsNamed(e, "critic")) {
      scenery.criticX = GameUnits(e, "x");
      scenery.criticY = GameUnits(e, "y");
    }
  }
}

void gmSpindrell::loadLocationDataSceneryCharacterPath(TiXmlElement* element, dtSceneriesCharacters& character) {
  if (!element) return;
  for (const TiXmlElement* e = element->FirstChildElement(); e; e = e->NextSiblingElement()) {
    if (IsNamed(e, "point")) {
      character.points.push_back(ReadPoint(e));
    } else if (IsNamed(e, "path")) {
      const int32_t ids[2] = {Int(e, "p1"), Int(e, "p2")};
      const dtSceneriesPoints* ends[2] = {FindPoint(character, ids[0]), FindPoint(character, ids[1])};
      if (!ends[0] || !ends[1]) {
        QL51::zvWriteWarning(QL51::str::getFormatted(
            "game data: the path in \"%s\" from point %i to point %i names a point not read before it; left out",
            swtString(element->Value()), ids[0], ids[1]));
        continue;
      }
      dtSceneriesPaths path;
      path.p1 = *ends[0];
      path.p2 = *ends[1];
      character.paths.push_back(path);
    }
  }
}
