#pragma once
// The records of the current location, read from a location file and changed
// in part by bonus-level and end-game files. Positions and sizes are device
// pixels, converted from the file's game units when read.
//
// A record that refers to another (an item, furniture, object, scene, role,
// colour or judges' goal) holds a pointer into the game object's tables and
// the key it was found by. Reading any data file can clear or grow the tables
// such pointers lead into, so after every file the game object finds every
// reference again by its key (null when the key names nothing); a copy of
// the scenery kept elsewhere is refreshed the same way.

#include <cstdint>
#include <vector>

#include "game/data/dt_game_records.h"
#include "razu5/application/swt_string.h"
#include "zv/color.h"

struct dtObjects {
  swtString name;
  swtString gpx;
};

struct dtItemsSpawn {
  swtString item;
  int32_t x = 0;
  int32_t y = 0;
  int32_t respawn = 0;
  int32_t offsetDepth = 0;
};

struct dtItems {
  swtString name;
  // The `eSceneItem` kind of the file's word, -1 for an unknown word.
  int32_t type = -1;
  bool color = false;
  bool upgrade = false;
  swtString gpx;
  swtString mask;
  std::vector<dtItemsSpawn> spawnItems;
  int32_t extraValue = 0;
};

struct dtItemsUpgradeItem {
  int32_t level = 0;
  dtItems* item = nullptr;
  int32_t cost = 0;
  swtString title;
  swtString description;
  // The key of `item`.
  swtString itemName;
};

struct dtItemsUpgrade {
  swtString parentItem;
  std::vector<dtItemsUpgradeItem> items;
};

struct dtFurnituresUpgradeItems {
  swtString name;
  int32_t x = 0;
  int32_t y = 0;
  // The file's colour number modulo 2.
  int32_t color = 0;
  int32_t respawn = 0;
  int32_t offsetDepth = 0;
};

struct dtFurnituresUpgradeObjects {
  swtString name;
  int32_t x = 0;
  int32_t y = 0;
  int32_t offsetDepth = 0;
};

struct dtFurnituresUpgrade {
  int32_t level = 0;
  swtString gpx;
  swtString mask;
  swtString breakGpx;
  float patienceFactor = 0;
  float workFactor = 0;
  std::vector<dtFurnituresUpgradeItems> items;
  std::vector<dtFurnituresUpgradeObjects> objects;
  int32_t cost = 0;
  swtString title;
  swtString description;
};

struct dtFurnitures {
  swtString name;
  int32_t type = -1;
  // Indexed by upgrade position.
  std::vector<dtFurnituresUpgrade> upgrades;
};

struct dtSetProp {
  int32_t id = 0;
  swtString name;
  int32_t scenex = 0;
  int32_t sceney = 0;
  int32_t sceneOffsetDepth = 0;
  int32_t x = 0;
  int32_t y = 0;
  // The item named `name`.
  dtItems* item = nullptr;
};

struct dtSetActor {
  int32_t pos = 0;
  int32_t x = 0;
  int32_t y = 0;
};

struct dtSet {
  // The set's position in its table.
  int32_t id = 0;
  swtString gpx;
  std::vector<dtSetProp> props;
  std::vector<dtSetActor> actors;
  std::vector<swtString> clothesMan;
  std::vector<swtString> clothesWoman;
};

struct dtScenesRoles {
  int32_t id = 0;
  int32_t pos = 0;
  // The file's colour number modulo 2.
  int32_t color = 0;
  dtColors* colorData = nullptr;
  dtRoles* rol = nullptr;
  swtString behavior;
};

struct dtScenesProps {
  int32_t id = 0;
};

struct dtScenes {
  int32_t sceneId = 0;
  std::vector<dtScenesRoles> roles;
  std::vector<dtScenesProps> props;
};

struct dtSceneriesTexts {
  swtString name;
  swtString font;
  swtString text;
  int32_t fontHeight = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t w = 0;
  int32_t h = 0;
  int32_t offsetDepth = 0;
  QL51::TColor32 color;
};

struct dtSceneriesObjects {
  int32_t x = 0;
  int32_t y = 0;
  int32_t offsetDepth = 0;
  dtObjects* object = nullptr;
  int32_t startLevel = 0;
  // The key of `object`.
  swtString name;
};

struct dtSceneriesItems {
  swtString name;
  int32_t x = 0;
  int32_t y = 0;
  int32_t offsetDepth = 0;
  // Null when the file gives no colour.
  dtColors* color = nullptr;
  // The item of `name`, or of step `level` of the upgrade chain `name`.
  dtItems* item = nullptr;
  int32_t startLevel = 0;
  // -1 when the file gives none.
  int32_t level = -1;
  // The keys of `color` and `item`: whether the file gives a colour and
  // its id, and whether it gives a level.
  bool hasColor = false;
  int32_t colorId = 0;
  bool hasLevel = false;
};

struct dtSceneriesFurnitures {
  int32_t x = 0;
  int32_t y = 0;
  int32_t offsetDepth = 0;
  float patience = 0;
  bool flip = false;
  dtColors* color = nullptr;
  dtFurnitures* furniture = nullptr;
  int32_t level = 0;
  int32_t startLevel = 0;
  // The keys of `color` and `furniture`.
  int32_t colorId = 0;
  swtString name;
};

struct dtSceneriesPoints {
  int32_t id = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t group = 0;
};

struct dtSceneriesPaths {
  dtSceneriesPoints p1;
  dtSceneriesPoints p2;
};

struct dtSceneriesCharacters {
  int32_t x = 0;
  int32_t y = 0;
  int32_t unused = 0;
  std::vector<dtSceneriesPoints> points;
  std::vector<dtSceneriesPaths> paths;
};

struct dtSceneries {
  swtString name;
  std::vector<dtSceneriesTexts> texts;
  std::vector<dtSceneriesObjects> objects;
  std::vector<dtSceneriesItems> items;
  std::vector<dtSceneriesFurnitures> furnitures;
  dtSceneriesCharacters dorov;
  dtSceneriesCharacters hungryman;
  dtSceneriesCharacters auntDodir;
  dtSceneriesCharacters writer;
  dtSceneriesCharacters helperCook;
  dtSceneriesCharacters helperHair;
  dtSceneriesCharacters helperMakeup;
  dtSceneriesCharacters helperCleaner;
  int32_t actorsX = 0;
  int32_t actorsY = 0;
  int32_t fanX = 0;
  int32_t fanY = 0;
  int32_t criticX = 0;
  int32_t criticY = 0;
};

struct dtLevelScene {
  int32_t id = 0;
  // Null when the location has no scene of that id.
  dtScenes* scene = nullptr;
};

// How a judge compares a level's value with its own.
enum : int32_t {
  kJudgeGreater = 0,
  kJudgeEqual = 1,
  kJudgeLess = 2,
  kJudgeLessOrEqual = 3,
  kJudgeGreaterOrEqual = 4,
};

struct dtLevelJugdes {
  int32_t requestId = 0;
  int32_t mode = kJudgeGreater;
  int32_t value = 0;
  dtJudgesGoals* goal = nullptr;
  swtString body;
  swtString head;
  swtString cloth;
  swtString extra;
  swtString hair;
  swtString chair;
  swtString faceSad;
  swtString faceHappy;
  swtString baby;
};

struct dtLevel {
  // The level's position in its table.
  int32_t id = 0;
  swtString name;
  swtString tutorial;
  swtString storeTutorial;
  bool hideStore = false;
  int32_t hungrymanSleep = 0;
  int32_t foodChance = 0;
  int32_t onionChance = 0;
  int32_t fanChance = 0;
  int32_t fanPatience = 0;
  int32_t fanInterval = 60000;
  int32_t scriptsCount = 0;
  std::vector<int32_t> scriptsColors;
  bool starActor = false;
  int32_t starActorRoleId = 0;
  int32_t starActorSceneId = 0;
  int32_t starActorOutActorNumber = 0;
  int32_t minigameHair = 0;
  int32_t minigameHairTime = 0;
  int32_t minigameHairOptionsStyle = 0;
  int32_t minigameHairOptionsColor = 0;
  int32_t minigameHairLimit = 0;
  int32_t minigameWardrobe = 0;
  int32_t minigameWardrobeTime = 0;
  int32_t minigameWardrobeUnused = 0;
  int32_t minigameWardrobeOptions = 0;
  int32_t minigameWardrobeLimit = 0;
  int32_t minigameMakeup = 0;
  int32_t minigameMakeupTime = 0;
  int32_t minigameMakeupOptionsEyes = 0;
  int32_t minigameMakeupOptionsLips = 0;
  int32_t minigameMakeupLimit = 0;
  int32_t delayForNewActor = 0;
  std::vector<dtLevelScene> scenes;
  std::vector<dtLevelJugdes> judges;
  bool helperFreeCook = false;
  bool helperFreeHair = false;
  bool helperFreeMakeup = false;
  bool helperFreeCleaner = false;
  bool helperCanBuyCook = false;
  bool helperCanBuyHair = false;
  bool helperCanBuyMakeup = false;
  bool helperCanBuyCleaner = false;
  bool criticEnable = false;
  int32_t criticMinInterval = 2000;
  int32_t criticMaxInterval = 10000;
  swtString summaryTitle;
  swtString summaryText;
  swtString summaryImage;
  swtString winText;
  swtString loseText;
  int32_t breakHair = 0;
  int32_t breakWardrobe = 0;
  int32_t breakMakeup = 0;
  int32_t breakWaitChair = 0;
  bool climaxScene = false;
  int32_t climaxCritic = 0;
  int32_t climaxMaxCritics = 0;
  int32_t climaxFan = 0;
  int32_t climaxFanPatience = 0;
  int32_t climaxFanChance = 0;
  int32_t climaxMinigameHair = 0;
  int32_t climaxMinigameWardrobe = 0;
  int32_t climaxMinigameMakeup = 0;
  int32_t climaxBreakHair = 0;
  int32_t climaxBreakWardrobe = 0;
  int32_t climaxBreakMakeup = 0;
  int32_t climaxBreakWaitChair = 0;
  int32_t climaxActors = 0;
  int32_t climaxStarActors = 0;
  float climaxActorsPatience = 0;
  int32_t climaxFood = 0;
  int32_t climaxOnion = 0;
  int32_t climaxHungrymanSleep = 0;
};

struct dtBonusLevel {
  int32_t type = 0;
  swtString config;
  int32_t time = 0;
  swtString winText;
  swtString loseText;
};

struct dtLocation {
  // -1 while no location is loaded.
  int32_t id = -1;
  std::vector<dtObjects> objects;
  std::vector<dtItems> items;
  std::vector<dtItemsUpgrade> itemsUpgrades;
  std::vector<dtFurnitures> furnitures;
  std::vector<dtSet> sets;
  std::vector<dtScenes> scenes;
  dtSceneries scenery;
  std::vector<dtLevel> levels;
  std::vector<dtBonusLevel> bonusLevels;
};
