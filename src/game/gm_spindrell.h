#pragma once
// The game object: the single `swtGame` of a run. So far it holds the game's
// data: the game-wide tables read from "config.xml", the current location
// read from a location file (changed in part by bonus-level and end-game
// files), the index of the level being played, the look-ups that answer
// every question about them, and the actors' two shared animation sets.
// Main thread only.
//
// Records refer to each other by pointers into these tables. Every file
// read can clear or grow a table, so after each one the game object finds
// every reference of the current location again by the key the record keeps;
// pointers taken from the tables stay valid until the next file is read.

#include <cstdint>
#include <vector>

#include "game/data/dt_game_records.h"
#include "game/data/dt_location_records.h"
#include "razu5/application/swt_string.h"
#include "razu5/game/swt_game.h"

class TiXmlElement;
class swtAnimation;
class swtAnimationData;
enum eScoreEvents : int32_t;

class gmSpindrell : public swtGame {
 public:
  gmSpindrell();
  ~gmSpindrell() override;
  gmSpindrell(const gmSpindrell&) = delete;
  gmSpindrell& operator=(const gmSpindrell&) = delete;

  void onCreateLevel() override {}

  // ---- Reading the game data
  // Appends the records of the configuration file to the game-wide tables
  // and sets the class-wide tuning values it names.
  void loadGameSettings(const char* fileName) override;
  // One "role" or "actor" element, appended to its table.
  void loadDataRol(TiXmlElement* element);
  void loadDataActor(TiXmlElement* element);

  // Reads a location file into the current location: in full mode (keep
  // false) the location is cleared first; in keep mode (bonus-level and
  // end-game files) only the sections the file has change it.
  void loadLevelSettings(swtString fileName, bool keep);
  void loadLocationDataScenes(TiXmlElement* element);
  void loadLocationDataScenery(TiXmlElement* element);
  void loadLocationDataSceneryCharacterPath(TiXmlElement* element, dtSceneriesCharacters& character);
  void loadLocationDataLevel(TiXmlElement* element);
  // The file of that location in full mode, and the location's index; -1
  // unloads the location. A location without a file reads nothing.
  void loadLocationSettings(int location);
  // The file of the current location's bonus level at that position, in
  // keep mode.
  void loadBonusLevelSettings(int bonus);

  // Finds every reference of a scenery again in the current tables, so that
  // a copy of the scenery kept elsewhere follows the tables after a file is
  // read.
  void resolveSceneryReferences(dtSceneries& scenery);

  // ---- Look-ups of the game-wide tables (the first match wins)
  dtColors* getDataColor(int id);
  int getDataRolCount() const;
  dtRoles* getDataRol(int id);
  dtRoles* getDataRolIndex(int i);
  dtActors* getDataActor(int id);
  int getDataGiftCount() const;
  dtGifts* getDataGift(int i);
  dtJudgesGoals* getDataJudgeGoal(int id);
  int getDataTipCount() const;
  dtTip* getDataTip(int id);
  dtLevelGoal* getDataLevelGoal(int location, int level);
  dtBonusLevelGoal* getDataBonusLevelGoal(int location, int level);
  dtBonusSpecialFeatures* getDataBonusSpecialFeature(int i);
  // A copy of the event's record with its points scaled by factor (points
  // -1 keeps the record's own); an empty record for an unknown event.
  dtScoreEvents getDataScoreEvent(eScoreEvents event, float factor, int points) const;
  // The `eSceneItem` kind a data word names (letter case counts), -1 for
  // any other word.
  static int getSceneItemString(const swtString& word);

  // ---- Look-ups of the current location
  dtLocation* getLocationData() { return &locationData; }
  dtObjects* getLocationDataObject(const swtString& name);
  dtItems* getLocationDataItem(const swtString& name);
  dtFurnitures* getLocationDataFurniture(const swtString& name);
  // The item of the step with that level in the upgrade chain of that name.
  dtItems* getLocationDataItemUpgrade(const swtString& name, int level);
  // The first chain, and the first step, whose step item has the item's
  // name; steps without an item are passed over.
  dtItemsUpgrade* getLocationDataItemUpgrade(const dtItems* item);
  dtItemsUpgradeItem* getLocationDataItemUpgradeItem(const dtItems* item);
  dtItemsUpgradeItem* getLocationDataItemUpgradeItem(dtItemsUpgrade* chain, int level);
  // The level of the last step of the item's chain, -1 when none.
  int getLocationDataItemMaxLevel(const dtItems* item);
  dtScenes* getLocationDataScene(int id);
  int getLocationDataSetCount() const;
  dtSet* getLocationDataSet(int id);
  dtLevel* getLocationDataLevel(int id);
  // Null for a position outside the bonus levels.
  dtBonusLevel* getLocationDataBonusLevel(int i);
  // Location index × 10 + level index.
  int getCurrentLocationLevel() const;
  bool isPlayingLastLevelLocation() const;

  // ---- The actors' shared animation sets
  // The animation data every actor of that genre builds on: 0 the women's
  // set, any other genre the men's; each made from its file on first use.
  swtAnimationData* getAnimationActorData(int genre);
  // Makes both sets if missing, the women's first.
  void loadAnimationActors();
  // Deletes both sets; the next use makes them again. Actors still
  // holding a set's data keep it alive.
  void freeAnimationActors();

  // ---- The tables, in file order
  std::vector<dtColors> dataColors;
  std::vector<dtRoles> dataRoles;
  std::vector<dtActors> dataActors;
  std::vector<dtClothes> dataClothes;
  std::vector<dtGifts> dataGifts;
  std::vector<dtScoreEvents> dataScoreEvents;
  std::vector<dtJudgesGoals> dataJudgesGoals;
  std::vector<dtTip> dataTips;
  std::vector<dtLocationConfig> dataLocationConfig;
  std::vector<dtLevelGoal> dataLevelGoals;
  std::vector<dtBonusLevelGoal> dataBonusLevelGoals;
  std::vector<dtBonusSpecialFeatures> dataSpecialFeatures;
  dtLocation locationData;

  // The level being played within the location (for a bonus level, its
  // position among the bonus levels); -1 when none.
  int levelIndex = -1;

 private:
  swtAnimation* mAnimationActorsFemale = nullptr;
  swtAnimation* mAnimationActorsMale = nullptr;

  // Finds every reference of the current location again. With a source
  // (the file just read), a reference that finds nothing gets a line
  // naming it.
  void resolveLocationReferences(const swtString* source);
  // loadLevelSettings, answering whether the file was read (false when it
  // is missing, damaged or has another root, and nothing changed).
  bool readLevelSettings(const swtString& fileName, bool keep);
  void resolveSceneryReferences(dtSceneries& scenery, const swtString* source);
};
