#pragma once
// The game object: the single `swtGame` of a run, made by the init screen.
// It holds the game's data (the game-wide tables read from "config.xml", the
// current location read from a location file, changed in part by bonus-level
// and end-game files, and the look-ups that answer every question about
// them), the player profile, the current level object and the flows that
// lead from one level to the next, the sound effects by number and the
// gameplay reports. Lua scripts drive it through the `gfn_` functions it
// publishes; a request that changes screens only sets a flag that the next
// per-frame update carries out, so no screen or level is destroyed inside
// its own call. Main thread only.
//
// Records refer to each other by pointers into these tables. Every file
// read can clear or grow a table, so after each one the game object finds
// every reference of the current location again by the key the record keeps;
// pointers taken from the tables stay valid until the next file is read.

#include <cstdint>
#include <vector>

#include "game/data/dt_game_records.h"
#include "game/data/dt_location_records.h"
#include "game/gm_level_result.h"
#include "razu5/application/swt_lua_globals.h"
#include "razu5/application/swt_string.h"
#include "razu5/game/swt_game.h"

class TiXmlElement;
class clsPlayer;
class swtAnimation;
class swtAnimationData;
class swtAssetManager;
class swtGameLevel;
class swtSoundManager;
enum eScoreEvents : int32_t;

class gmSpindrell : public swtGame {
 public:
  // The sound effects game code names by number (gm_spindrell_sounds.cpp
  // holds their names); the gaps name no sound.
  enum typeSoundEffect : int32_t {
    SOUND_CLAPPERBOARD = 0,
    SOUND_COMPLETE_SCENE = 2,
    SOUND_FILMING = 3,
    SOUND_LOSE_POINTS = 5,
    SOUND_PICK_DRAG = 6,
    SOUND_PICK_ITEM = 7,
    SOUND_PLACE_ACTOR = 8,
    SOUND_PLACE_COMBO = 9,
    SOUND_PLACE_GOOD = 10,
    SOUND_PLACE_OBJECT = 11,
    SOUND_PLACE_SCRIPT = 12,
    SOUND_PLACE_WRONG = 13,
    SOUND_SELECT_ITEM = 14,
    SOUND_TAKE_CLEAN = 15,
    SOUND_EXPERT_GOAL = 17,
    SOUND_GOAL_REACHED = 18,
    SOUND_STORE_BUY = 19,
    SOUND_FAN_APPEAR = 20,
    SOUND_FAN_LEAVING = 22,
    SOUND_FAN_HAPPY = 23,
    SOUND_CRITIC_APPEAR = 24,
    SOUND_CRITIC_PATIENCE = 25,
    SOUND_CRITIC_LEAVING = 26,
    SOUND_CRITIC_HAPPY = 27,
    SOUND_CRITIC_ATTENTION = 28,
    SOUND_LOSE_POINTS_3 = 29,
    SOUND_ACTOR_REFILL = 30,
    SOUND_TYPING = 31,
    SOUND_MINIGAME_WELL = 32,
    SOUND_MINIGAME_WRONG = 33,
    SOUND_CLIMAXGIFT_OVER = 34,
    SOUND_EMOTIONS_POSITIVE = 35,
    SOUND_CLAP = 36,
    SOUND_PLACE_WRONG_2 = 37,
    SOUND_ACTOR_DRESSING = 38,
    SOUND_ACTOR_HAIRSTYLE = 39,
    SOUND_ACTOR_MAKEUP = 40,
    SOUND_ENDLEVEL_CANCEL = 41,
    SOUND_MINIGAME_ACTIVATED = 42,
    SOUND_ENDROSIE_WIN = 43,
    SOUND_ENDROSIE_LOSE = 44,
    SOUND_ACTOR_ARRIVE = 45,
    SOUND_STARACTOR_ARRIVE = 46,
    SOUND_JUICE_MAKER = 47,
    SOUND_SANDWICH_MAKER = 48,
    SOUND_DISCARD = 49,
    SOUND_HAL_REPAIRS = 50,
    SOUND_STATION_BREAKS = 51,
    SOUND_EFFECT_COUNT = 52
  };

  // The flows (selector values of the running one).
  enum eFlow : int32_t {
    FLOW_NONE = -1,
    FLOW_CREATE_LEVEL = 0,
    FLOW_CREATE_LEVEL_BONUS = 1,
    FLOW_CREATE_END_GAME_LEVEL = 2,
    FLOW_END_GAME_LEVEL = 3,
    FLOW_NEXT_LEVEL = 4
  };

  // The story's studios are the locations below this one (five venues of
  // ten levels, as the map, the trophies and the high scores count them);
  // the furthest location reaches it once the last studio's last level is
  // won.
  static constexpr int STORY_LOCATIONS = 5;

  // The application's game when it is this game object; null otherwise.
  static gmSpindrell* current();

  // Publishes the Lua functions and makes the player profile; takes the
  // application's catalogue and sound manager.
  gmSpindrell();
  ~gmSpindrell() override;
  gmSpindrell(const gmSpindrell&) = delete;
  gmSpindrell& operator=(const gmSpindrell&) = delete;

  void onCreateLevel() override {}
  // ms 0 or more: the level's time (from the level screen). Negative: the
  // per-frame call, which carries out the pending screen requests.
  void update(int ms) override;

  // ---- Screen requests (each only sets its flag; see update)
  void showTitleCard() { pendingTitleCard = true; }
  void showMetamap() { pendingMetamap = true; }
  void showScorecard() { pendingScorecard = true; }
  void showCasting() { pendingCasting = true; }
  void continueCreateLevel() { pendingContinue = true; }
  void showLoadingFinished() { pendingLoadingFinished = true; }
  // Keeps the script to run when loading has finished, then opens the
  // loading screen for the two names.
  void showLoading(swtString gameName, swtString levelName, swtString script);
  bool ShowInterstitialAd();
  void FetchInterstitialAd();

  // A screen that could not be opened, or a script error that ended the UI
  // coroutine (told by the UI script, inside the script call): the next
  // update leaves the level and its flow for the map, or the main menu for
  // a player without one or when the map is what failed. A screen the
  // player passes through (the store before a level, the goal summary) is
  // left out instead, and the game goes on to the level. A dialog on the
  // menu or the map that is merely not opened leaves the screen under it.
  void screenFailed(const swtString& screen, bool coroutineEnded);

  // ---- Level flows (gm_spindrell_flows.cpp)
  void createLevel(int location, int level);
  void createLevelBonus(int location, int bonus);
  void createEndGameLevel();
  void startLevel();
  void nextLevel();
  void restartLevel();
  void quitLevel();
  void endGameLevel();
  void endLevelBonus();
  int getFlowStep() const { return crapInitLevelHack; }
  int getFlowSelector() const { return crapInitLevelHackNum; }
  // The story level the player last chose in this run (location × 10 +
  // level), -1 before any.
  int getLastStoryLevel() const { return lastStoryLevel; }
  // The store before the level being made closed having spent this much.
  // What it bought and what it cost are kept together, once that level is
  // won: a level lost, left for the map or cut short by the game's end
  // gives back the purchases and their money alike.
  void storeClosed(int spent) { storeSpent = spent; }
  // The level just played was won (its score card records it, in the one
  // commit of the card's results): the studio as the player leaves it is
  // kept for the level that follows, where its flow reads it, and the
  // store's spending under the won level, which the next store takes off.
  void keepWonStudio();
  // The level just played was won, as keepWonStudio: a studio's closing
  // comic (the last one ends the story) that the win has reached is owed
  // in the profile from now on, until it has been read; the end game is
  // owed while the story is over and its trophy not earned. The flow after
  // the card shows them; should the game end first, the next map opened
  // from the main menu does (resumeOwedStory).
  void oweStoryAfterWin();
  // Whether the end game is owed: the story is over and the end game was
  // never finished.
  bool endGameOwed();
  // How far the comic a flow asked for got: its screen never came, it
  // opened, or it was seen (on screen for a moment before it closed, or it
  // had no page to show). The comic screen tells.
  enum eComicProgress : int32_t { COMIC_ASKED, COMIC_OPENED, COMIC_SEEN };
  void setComicProgress(eComicProgress progress) { comicProgress = progress; }
  // The level whose kept studio the level being made plays on: the level
  // itself, or, for a level played again after later ones, the furthest
  // level of its location with a studio kept (the upgrades the player
  // owns there), whose money its store spends.
  int getStudioLevel() const { return studioLevel; }

  // ---- The level
  swtGameLevel* getLevelObject() const { return levelObject; }
  // Deletes the level object, releases the actors' animations and clears
  // the framework's level.
  void leaveLevel();
  // The result block of the level being played or last played.
  gmLevelResult& getLevelResult() { return levelResult; }
  void clearLevelData() { levelResult = gmLevelResult(); }
  void clearBonusLevelData() {
    bonusScore = 0;
    bonusCount = 0;
  }
  clsPlayer* getPlayer() const { return player; }
  bool isPlayingBonus() const { return playingBonus; }
  bool isPlayingEndGame() const { return playingEndGame; }
  const swtString& getMusic() const { return music; }

  // ---- Sound effects by number (gm_spindrell_sounds.cpp)
  void processSound(typeSoundEffect effect, int variant);
  void processSoundScore(swtString scoreSound, int variant);
  // The asset name the effect plays with that variant (a drawn one for 0
  // where the effect has a range); empty for an effect without a sound.
  static swtString soundEffectName(int effect, int variant);

  // ---- Gameplay reports (gm_spindrell_reports.cpp)
  void saveMinigameMakeup();
  void saveMinigameHair();
  void saveMinigameDress();
  void saveUpgradePurchase();
  void saveUpgradeExit();
  void saveTutorialTextExit();
  void saveLevelCompleteStory();

  // ---- Reading the game data
  // Appends the records of the configuration file to the game-wide tables
  // and sets the class-wide tuning values it names.
  void loadGameSettings(const char* fileName) override;
  // One "role" or "actor" element, appended to its table; `source` names
  // the file in the lines about values outside their limits.
  void loadDataRol(TiXmlElement* element);
  void loadDataActor(TiXmlElement* element, const swtString& source = swtString());

  // Reads a location file into the current location: in full mode (keep
  // false) the location is cleared first; in keep mode (bonus-level and
  // end-game files) only the sections the file has change it.
  void loadLevelSettings(swtString fileName, bool keep);
  void loadLocationDataScenes(TiXmlElement* element, const swtString& source = swtString());
  void loadLocationDataScenery(TiXmlElement* element, const swtString& source = swtString());
  void loadLocationDataSceneryCharacterPath(TiXmlElement* element, dtSceneriesCharacters& character,
                                            const swtString& source = swtString());
  void loadLocationDataLevel(TiXmlElement* element, const swtString& source = swtString());
  // The file of that location in full mode, and the location's index; -1
  // unloads the location. A location without a file reads nothing.
  void loadLocationSettings(int location);
  // What the loading screen reads: the location the level flow showed it
  // for (the current one when none did). The location index changes only
  // once that location's file has been read.
  void loadLocationBeingLoaded();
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
  // The story level after (location, level): the location's next one, or
  // the first of the next location after the current location's last
  // level. A next location of STORY_LOCATIONS means the story is over.
  void getFollowingLevel(int location, int level, int& nextLocation, int& nextLevel) const;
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

  // Raised by the bonus levels, read by the bonus score card.
  int bonusScore = 0;
  int bonusCount = 0;

 private:
  swtAnimation* mAnimationActorsFemale = nullptr;
  swtAnimation* mAnimationActorsMale = nullptr;

  void publishLua();
  // The level of `location` opens with its comic this time.
  bool comicOwed(int location, int level);
  // Carries out the pending requests, in their fixed order.
  void runPendingRequests();
  // The flow and the level give way to the map or the main menu after a
  // screen failed; a screen the player only passes through on the way into
  // a level is left out, and the way goes on.
  void leaveFailedScreen();
  // Whether the failed screen is one the way into a level passes through:
  // the store, the intro comic or the climax scene of a flow under way, or
  // the goal summary over a level.
  bool passesThrough(const swtString& screen) const;
  // A player who has cleared a level has the map; a new one's map is the
  // first level's flow.
  bool playerHasMap() const;
  // A level flow starts: its screens are up until the map or the menu is.
  void enterLevelScreens() { levelScreensUp = true; }
  // The next gameplay music, faded in unless it plays already.
  void chooseMusic();
  void playMusic();
  // Deletes the old level object and makes the actors' animations again,
  // then keeps the new level. The floor pictures kept for the next level
  // are let go once it has drawn, but for a store's floor (`beforeTheLevel`):
  // it hides the props, items and bars that the level after it reads again.
  void replaceLevel(swtGameLevel* level, bool beforeTheLevel = false);
  // Keeps the pictures of the level being left (on) until the next level
  // has drawn with them (replaceLevel) or another studio is loaded (off).
  void pinFloorPictures(bool on);
  // The loading screen over the still cover, for that location.
  void showLoadingLocation(int location);
  // Closes every dialog open over the screen the game shows (a score card,
  // the pause, a mini-game), so that the screen that replaces it next
  // leaves nothing of a level behind.
  static void closeDialogs();
  // The studio as it stands now (the sceneries and the five characters'
  // upgrade levels), kept for that level of that location.
  void storeStudio(int location, int level);
  // The studio the level of that location starts from, from the profile.
  void readStudio(int location, int level);
  void setCharacterLevelsFromProfile(int location, int level);
  static void clearCharacterLevels();

  clsPlayer* player = nullptr;
  swtGameLevel* levelObject = nullptr;
  swtAssetManager* assets = nullptr;
  swtSoundManager* sounds = nullptr;
  gmLevelResult levelResult;
  int musicIndex = 0;
  swtString music = "music_gameplay_a";
  swtString afterLoadingScript;
  bool playingBonus = false;
  bool playingEndGame = false;
  bool pendingMetamap = false;
  bool pendingScorecard = false;
  bool pendingTitleCard = false;
  bool pendingContinue = false;
  bool pendingCasting = false;
  bool pendingLoadingFinished = false;
  bool pendingScreenFallback = false;
  // What the story owes comes over the map from the main menu once the
  // full-screen ad the map may have opened under has closed.
  bool pendingOwedStory = false;
  // A screen the flow passes through failed: the flow takes its next step
  // at the next update, once what the screen left open has gone (a screen
  // that closes asks for that step itself, and the two are one request).
  bool pendingContinueAfterFailure = false;
  // From the start of a level flow until the map or the main menu replaces
  // its screens.
  bool levelScreensUp = false;
  // The screen that failed last (empty when the error came from a command).
  swtString failedScreen;
  // Where the last fallback went, until an update passes without another
  // failure: a screen that fails again at once is not opened again.
  enum eFellBack : int32_t { kFellBackNowhere, kFellBackToMap, kFellBackToMenu };
  eFellBack fellBackTo = kFellBackNowhere;
  // quitLevel of a bonus level: the location's file is read again once the
  // bonus level object is gone.
  bool reloadLocationAfterLeaving = false;
  // The running flow's step and which flow it is.
  int crapInitLevelHack = 0;
  int crapInitLevelHackNum = FLOW_NONE;
  // The story comic owed when the nextLevel flow left its first step (0:
  // none), kept between its steps.
  int owedComic = 0;
  eComicProgress comicProgress = COMIC_SEEN;
  // Opens the story comic `comic`, owed until it has been seen.
  void openOwedComic(int comic);
  // The owed comic the flow opened is owed no more once seen, or when its
  // screen never came (it would not come at the next launch either).
  void settleOwedComic(int comic);
  // See getStudioLevel.
  int studioLevel = 0;
  // The map about to open comes from the main menu: what the story owes
  // comes over it.
  void resumeOwedStory();
  // The location the loading screen was shown for; -1 when none.
  int locationBeingLoaded = -1;
  // The location of the story level the level flow is making.
  int locationAsked = -1;
  // What the store before that level spent (0 when none opened).
  int storeSpent = 0;
  int lastStoryLevel = -1;
  // The level being made is the one just played, made again: its opening
  // comic, once seen or skipped, does not come again.
  bool remakingLevel = false;
  swtLuaGlobals luaGlobals;

  // Finds every reference of the current location again. With a source
  // (the file just read), a reference that finds nothing gets a line
  // naming it.
  void resolveLocationReferences(const swtString* source);
  // loadLevelSettings, answering whether the file was read (false when it
  // is missing, damaged or has another root, and nothing changed).
  bool readLevelSettings(const swtString& fileName, bool keep);
  void resolveSceneryReferences(dtSceneries& scenery, const swtString* source);
};
