#pragma once
// What a level object is: the kind every object of the studio floor carries.
// Items and furnitures of a location file name theirs by a data word
// (`gmSpindrell::getSceneItemString`); the characters without a word get
// theirs from the code that makes them.

#include <cstdint>

enum eSceneItem : int32_t {
  SCENE_ITEM_NONE = -1,
  SCENE_ITEM_TEXT = 1,
  SCENE_ITEM_WARDROBE = 3,
  SCENE_ITEM_MAKEUP = 4,
  SCENE_ITEM_HAIR = 5,
  SCENE_ITEM_SCENE_SET = 6,
  SCENE_ITEM_ACTOR_CHAIR = 7,
  SCENE_ITEM_WAIT_CHAIR = 8,
  SCENE_ITEM_STAR_ACTOR_CHAIR = 9,
  SCENE_ITEM_CAMERA = 10,
  SCENE_ITEM_PROP = 11,
  SCENE_ITEM_SCRIPT = 12,
  SCENE_ITEM_CLEAN = 13,
  SCENE_ITEM_FOOD = 14,
  SCENE_ITEM_DRINK = 15,
  SCENE_ITEM_ONION = 16,
  SCENE_ITEM_MAKER_FOOD = 17,
  SCENE_ITEM_MAKER_DRINK = 18,
  SCENE_ITEM_MAKER_ONION = 19,
  SCENE_ITEM_GARBAGE = 20,
  SCENE_ITEM_MONITOR = 21,
  SCENE_ITEM_DOROV = 22,
  SCENE_ITEM_HUNGRYMAN = 23,
  SCENE_ITEM_WRITER = 24,
  SCENE_ITEM_AUNT_DODIR = 25,
  SCENE_ITEM_ACTOR = 26,
  SCENE_ITEM_HELPER_COOK = 27,
  SCENE_ITEM_HELPER_HAIR = 28,
  SCENE_ITEM_HELPER_MAKEUP = 29,
  SCENE_ITEM_HELPER_CLEANER = 30,
  SCENE_ITEM_FAN = 31,
  SCENE_ITEM_CRITIC = 32,
  SCENE_ITEM_LAPTOP = 33,
};
