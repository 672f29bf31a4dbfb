#pragma once
// The player's settings and profiles, kept in the engine's encrypted
// preferences database ("user:prefsdb.dat"): the global settings (volumes,
// mutes, full screen, the sprite cursor) in the global record (user -1), and
// numbered profiles (0, 1, ...) holding each player's name and all of the
// game's progress values. Every change is written and committed at once,
// unless a commit group is open: then the changes made under it are
// committed together when it closes. When progress cannot be saved (the
// file cannot be written, a commit fails) the player is told once, with the
// system's alert, and the game goes on with the values in memory.
// The current profile is read anew from "swtUser" every time; nothing is
// cached here. Made by the application object after its sound manager, whose
// volumes it sets from what is stored. Main thread only.

#include <memory>

#include "razu5/application/swt_lua_globals.h"
#include "razu5/application/swt_string.h"

namespace QL51 {
class TPrefsDB;
}

class swtSoundManager;

class swtSettings {
 public:
  // The global settings, by number.
  enum eSetting {
    SETTING_SOUND = 1,          // "swtSound": effects volume in percent
    SETTING_MUSIC = 2,          // "swtMusic": music volume in percent
    SETTING_AUDIO_MUTE = 3,     // "swtAudioMute": all sound muted
    SETTING_CUSTOM_CURSOR = 4,  // "swtCustomCursor": the sprite cursor when 1
    SETTING_SOUND_MUTE = 5,     // "swtSoundMute": effects muted
    SETTING_MUSIC_MUTE = 6,     // "swtMusicMute": music muted
  };

  // Changes made while one lives are committed as one when the outermost
  // group ends: the file holds all of them or none (a score card's
  // results, written one value at a time). Groups nest.
  class TCommitGroup {
   public:
    explicit TCommitGroup(swtSettings* settings);
    ~TCommitGroup();
    TCommitGroup(const TCommitGroup&) = delete;
    TCommitGroup& operator=(const TCommitGroup&) = delete;

   private:
    swtSettings* mSettings;
  };

  // Publishes the Lua functions, opens the database, takes the
  // application's sound manager, then applies the stored volumes and cursor.
  swtSettings();
  // Takes back the Lua functions still bound to this object and closes the
  // database.
  virtual ~swtSettings();
  swtSettings(const swtSettings&) = delete;
  swtSettings& operator=(const swtSettings&) = delete;

  // Global settings. An id outside the table reads "swtAudioMute"; saving
  // one does nothing. A volume stored as anything but a whole number from 0
  // to 100 reads as its default, said once.
  int getGameSetting(int id);
  void saveGameSetting(int id, int value);
  bool getFullScreenMode();
  void saveFullScreenMode(bool on);
  // Stores the application's current full-screen state.
  void updateFullScreen();
  // Asks the application for the other full-screen state; stores and
  // answers true only when the platform made the change.
  bool toggleFullScreen();

  // Gives the sound manager the stored volumes (0 where muted).
  void setSoundCurrentUser();
  // The sprite cursor when the setting is on, else the system cursor.
  void setCustomCursorCurrentUser();
  // Each flips its setting between 0 and 1 and applies it at once; turning
  // a mute off brings back the stored volume.
  void toggleSoundMute();
  void toggleMusicMute();
  void toggleCustomCursor();
  bool CheatsEnabled();

  // Profiles.
  int getNumberUsers();
  // The current profile's index, -1 for none.
  int getCurrentUser();
  // Selects a profile, or none with -1; any other index changes nothing.
  void setCurrentUser(int index);
  // Adds a profile after the last, marks its e-mail pop-up seen and makes
  // it current.
  void createNewUser(swtString name);
  // Renames the current profile (profile 0 while none is stored as
  // current); with no profiles at all there is nothing to rename.
  void renameCurrentUser(swtString name);
  // Deletes a profile (later ones move down by one) and selects the one
  // before it, or the last one left; an index naming no profile changes
  // nothing.
  void deleteUser(int index);
  // Byte for byte, case included.
  bool existsUserName(swtString name);
  swtString getUserName(int index);
  swtString getCurrentUserName();
  // The profile's id, made and stored on first request.
  swtString getProfileId(int index);
  swtString getCurrentProfileId();
  bool getUserSawEmailPopup(int index);
  void setUserSawEmailPopup(bool seen, int index);
  bool getCurrentUserSawEmailPopup();
  void setCurrentUserSawEmailPopup(bool seen);

  // The game's progress values of the current profile; while no profile is
  // current they live in the global record.
  int getCurrentUserInt(swtString key, int def);
  void setCurrentUserInt(swtString key, int value);
  swtString getCurrentUserString(swtString key, swtString def);
  void setCurrentUserString(swtString key, swtString value);
  int getUserInt(int index, swtString key, int def);

  // Commits, and folds what the database's log holds into its file, so
  // that a log lost later (the program killed, the storage damaged) costs
  // only what came after: at the moments that matter (a level won, the
  // program leaving the screen). Under a commit group, when the group ends.
  // The database folds its log at its end by itself.
  void checkpoint();

  QL51::TPrefsDB* getPreferences() const { return mPrefs.get(); }

 private:
  // Commits what was stored, unless a commit group is open.
  void stored();
  // The player hears once that progress is not being kept: that the folder
  // can be read but not written, or that the storage may be full.
  void tellCannotSave();
  // The current profile as "swtUser" holds it, or `def` when it is absent.
  int storedUser(int def);
  // The stored volume of a setting in percent, as 0..1 (0 when muted).
  float volumeOf(int volumeSetting, int muteSetting);
  // A mute or the cursor switched to its other state, whatever number was
  // stored (any but 0 is on); the new state.
  int flipGameSetting(int id);
  void publishLua();

  std::unique_ptr<QL51::TPrefsDB> mPrefs;
  swtSoundManager* mSounds = nullptr;
  swtLuaGlobals mLuaGlobals;
  int mOpenGroups = 0;
  // A checkpoint asked for under a commit group, made when it ends.
  bool mCheckpointOwed = false;
  bool mToldCannotSave = false;
  // The volume settings whose stored value was said to be odd, by id.
  unsigned mToldOddVolumes = 0;
};
