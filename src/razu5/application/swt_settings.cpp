#include "razu5/application/swt_settings.h"

#include <cstdio>
#include <random>
#include <string>

#include "razu5/application/swt_application.h"
#include "razu5/sound/swt_sound_manager.h"
#include "zv/diagnostic.h"
#include "zv/platform.h"
#include "zv/platform_data.h"
#include "zv/prefs_db.h"
#include "zv/string_table.h"

namespace {

const int kGlobal = -1;

const char kUserKey[] = "swtUser";
const char kNameKey[] = "swtName";
const char kVideoKey[] = "swtVideo";
const char kSawEmailPopupKey[] = "sawemailpopup";
const char kProfileIdKey[] = "profileid";
// The string-table labels of the alerts that progress is not being saved
// (the file cannot be written, or its folder is read-only) and that the
// saved progress was damaged, with the texts used when the table has none.
struct TAlertText {
  const char* titleLabel;
  const char* title;
  const char* textLabel;
  const char* text;
};
const TAlertText kCannotSave = {
    "alert_cannot_save_title", "Progress cannot be saved", "alert_cannot_save_text",
    "Your progress cannot be saved on this device just now; its storage may be full. You can go on playing, but what "
    "you do from now on is not kept."};
const TAlertText kReadOnly = {
    "alert_read_only_title", "Progress cannot be kept here", "alert_read_only_text",
    "Your players are shown as they were saved, but the folder that holds them can be read and not written. You can "
    "go on playing, but what you do from now on cannot be kept there."};
// The read-only folder's alert when the file there was damaged: no player
// is shown.
const TAlertText kReadOnlyAfresh = {
    "alert_read_only_title", "Progress cannot be kept here", "alert_read_only_afresh_text",
    "The folder that holds your progress can be read and not written. You can go on playing, but what you do from "
    "now on cannot be kept there."};
const TAlertText kDamaged = {
    "alert_damaged_save_title", "Saved progress was damaged", "alert_damaged_save_text",
    "The saved progress on this device was damaged and could not be read. It has been kept aside as it was, and the "
    "game starts afresh."};
// A damaged file that could not be moved aside (its folder cannot be
// written).
const TAlertText kDamagedLeft = {
    "alert_damaged_save_title", "Saved progress was damaged", "alert_damaged_save_left_text",
    "The saved progress on this device was damaged and could not be read. It has been left as it was, and the game "
    "starts afresh."};

void ShowAlert(const TAlertText& alert) {
  QL51::TPlatform* platform = QL51::TPlatform::GetInstance();
  QL51::TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  auto text = [strings](const char* label, const char* fallback) {
    return strings && strings->HasString(label) ? strings->GetString(label, 0, nullptr) : QL51::str(fallback);
  };
  QL51::TPlatformData::ShowAlert(text(alert.titleLabel, alert.title), text(alert.textLabel, alert.text));
}

struct TGameSetting {
  const char* key;
  int def;
};

// Indexed by swtSettings::eSetting; entry 0 stands for every other id.
const TGameSetting kGameSettings[] = {
    {"swtAudioMute", 0}, {"swtSound", 75},        {"swtMusic", 75},     {"swtAudioMute", 0},
    {"swtCustomCursor", 0}, {"swtSoundMute", 0}, {"swtMusicMute", 0},
};
const int kLastSetting = swtSettings::SETTING_MUSIC_MUTE;

const TGameSetting& GameSetting(int id) { return kGameSettings[id >= 1 && id <= kLastSetting ? id : 0]; }

// A random (version 4) UUID in the usual text form: upper-case hexadecimal in
// groups of 8, 4, 4, 4 and 12.
swtString NewProfileId() {
  std::random_device source;
  unsigned char bytes[16];
  for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(source());
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  char text[37];
  char* at = text;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) *at++ = '-';
    std::snprintf(at, 3, "%02X", bytes[i]);
    at += 2;
  }
  return swtString(text);
}

}  // namespace

swtSettings::swtSettings() {
  publishLua();
  mPrefs.reset(new QL51::TPrefsDB(true));
  // Every fault met at the start is told, each in its own alert: first what
  // became of the saved progress, then that progress is not kept from now
  // on.
  if (mPrefs->GetDamage() != QL51::TPrefsDB::kUndamaged) {
    ShowAlert(mPrefs->GetDamage() == QL51::TPrefsDB::kDamagedSetAside ? kDamaged : kDamagedLeft);
  }
  if (!mPrefs->IsPersistent()) tellCannotSave();
  if (swtApplication::mInstance) mSounds = swtApplication::mInstance->getSoundManager();
  setSoundCurrentUser();
  setCustomCursorCurrentUser();
}

swtSettings::~swtSettings() = default;

swtSettings::TCommitGroup::TCommitGroup(swtSettings* settings) : mSettings(settings) {
  if (mSettings) ++mSettings->mOpenGroups;
}

swtSettings::TCommitGroup::~TCommitGroup() {
  if (mSettings && --mSettings->mOpenGroups == 0) mSettings->stored();
}

void swtSettings::stored() {
  if (mOpenGroups > 0) return;
  const bool fold = mCheckpointOwed;
  mCheckpointOwed = false;
  if (!mPrefs->Commit()) {
    tellCannotSave();
    return;
  }
  // A fold that fails leaves the values in the log, as committed: the
  // store says so, and the player has nothing to be told.
  if (fold) mPrefs->Checkpoint();
}

void swtSettings::checkpoint() {
  mCheckpointOwed = true;
  stored();
}

void swtSettings::tellCannotSave() {
  if (mToldCannotSave) return;
  mToldCannotSave = true;
  if (mPrefs->GetOpening() != QL51::TPrefsDB::kReadOnly) {
    ShowAlert(kCannotSave);
  } else {
    ShowAlert(mPrefs->GetDamage() == QL51::TPrefsDB::kUndamaged ? kReadOnly : kReadOnlyAfresh);
  }
}

// ---- Global settings

int swtSettings::getGameSetting(int id) {
  const TGameSetting& setting = GameSetting(id);
  if (id != SETTING_SOUND && id != SETTING_MUSIC) return mPrefs->GetInt(setting.key, setting.def, kGlobal);
  const std::string stored = mPrefs->GetStr(setting.key, QL51::str(), kGlobal).get_utf8();
  if (stored.empty()) return setting.def;
  const bool digits = stored.size() <= 3 && stored.find_first_not_of("0123456789") == std::string::npos;
  if (digits && std::stoi(stored) <= 100) return std::stoi(stored);
  if (!(mToldOddVolumes & (1u << id))) {
    mToldOddVolumes |= 1u << id;
    QL51::zvWriteWarning(QL51::str::getFormatted(
        "the stored %s volume \"%s\" is not a whole number from 0 to 100; it is taken as %d",
        id == SETTING_SOUND ? "effects" : "music", stored.c_str(), setting.def));
  }
  return setting.def;
}

void swtSettings::saveGameSetting(int id, int value) {
  if (id < 1 || id > kLastSetting) return;
  mPrefs->SetInt(GameSetting(id).key, value, kGlobal, false);
  stored();
}

bool swtSettings::getFullScreenMode() { return mPrefs->GetInt(kVideoKey, 1, kGlobal) == 1; }

void swtSettings::saveFullScreenMode(bool on) {
  mPrefs->SetInt(kVideoKey, on ? 1 : 0, kGlobal, false);
  stored();
}

void swtSettings::updateFullScreen() {
  if (swtApplication::mInstance) saveFullScreenMode(swtApplication::mInstance->isFullScreen());
}

bool swtSettings::toggleFullScreen() {
  swtApplication* app = swtApplication::mInstance;
  if (!app) return false;
  const bool wanted = !app->isFullScreen();
  if (!app->setFullScreen(wanted)) return false;
  saveFullScreenMode(wanted);
  return true;
}

float swtSettings::volumeOf(int volumeSetting, int muteSetting) {
  if (getGameSetting(muteSetting) != 0) return 0.0f;
  return static_cast<float>(getGameSetting(volumeSetting)) / 100.0f;
}

void swtSettings::setSoundCurrentUser() {
  if (!mSounds) return;
  mSounds->setSFXVolume(volumeOf(SETTING_SOUND, SETTING_SOUND_MUTE));
  mSounds->setMusicVolume(volumeOf(SETTING_MUSIC, SETTING_MUSIC_MUTE));
  mSounds->setMasterVolume(getGameSetting(SETTING_AUDIO_MUTE) != 0 ? 0.0f : 1.0f);
}

void swtSettings::setCustomCursorCurrentUser() {
  swtApplication* app = swtApplication::mInstance;
  if (!app) return;
  if (getGameSetting(SETTING_CUSTOM_CURSOR) != 0) {
    app->setCursor();
  } else {
    app->useDefaultCursor();
  }
}

int swtSettings::flipGameSetting(int id) {
  const int on = getGameSetting(id) != 0 ? 0 : 1;
  saveGameSetting(id, on);
  return on;
}

// Unmuting brings back the volume the player chose, not full volume.
void swtSettings::toggleSoundMute() {
  flipGameSetting(SETTING_SOUND_MUTE);
  if (mSounds) mSounds->setSFXVolume(volumeOf(SETTING_SOUND, SETTING_SOUND_MUTE));
}

void swtSettings::toggleMusicMute() {
  flipGameSetting(SETTING_MUSIC_MUTE);
  if (mSounds) mSounds->setMusicVolume(volumeOf(SETTING_MUSIC, SETTING_MUSIC_MUTE));
}

void swtSettings::toggleCustomCursor() {
  const int on = flipGameSetting(SETTING_CUSTOM_CURSOR);
  swtApplication* app = swtApplication::mInstance;
  if (!app) return;
  if (on != 0) {
    app->setCursor();
  } else {
    app->useDefaultCursor();
  }
}

bool swtSettings::CheatsEnabled() { return QL51::TPlatform::IsEnabled(QL51::TPlatform::kCheatMode); }

// ---- Profiles

int swtSettings::storedUser(int def) { return mPrefs->GetInt(kUserKey, def, kGlobal); }

int swtSettings::getNumberUsers() { return mPrefs->GetNumUsers(); }

int swtSettings::getCurrentUser() { return storedUser(-1); }

// Only -1 (no profile) and the index of a profile can be current: any other
// negative number would address no record, or the database's own notion of
// a current user, and the game's progress would be lost or misplaced.
void swtSettings::setCurrentUser(int index) {
  if (index < -1 || index >= getNumberUsers()) return;
  mPrefs->SetInt(kUserKey, index, kGlobal, false);
  stored();
}

void swtSettings::createNewUser(swtString name) {
  const int index = getNumberUsers();
  mPrefs->SetStr(kNameKey, name, index, false);
  stored();
  setUserSawEmailPopup(true, index);
  setCurrentUser(index);
}

// With no profile at all, writing profile 0 would make one out of nothing.
void swtSettings::renameCurrentUser(swtString name) {
  if (getNumberUsers() == 0) return;
  mPrefs->SetStr(kNameKey, name, storedUser(0), false);
  stored();
}

// An index naming no profile deletes nothing, and then must not move the
// selection either.
void swtSettings::deleteUser(int index) {
  if (index < 0 || index >= getNumberUsers()) return;
  mPrefs->DeleteUser(static_cast<unsigned int>(index));
  setCurrentUser(index - 1 >= 0 ? index - 1 : getNumberUsers() - 1);
}

bool swtSettings::existsUserName(swtString name) {
  const int count = getNumberUsers();
  for (int i = 0; i < count; ++i) {
    if (getUserName(i) == name) return true;
  }
  return false;
}

swtString swtSettings::getUserName(int index) { return mPrefs->GetStr(kNameKey, QL51::str(), index); }

swtString swtSettings::getCurrentUserName() { return getUserName(storedUser(0)); }

swtString swtSettings::getProfileId(int index) {
  swtString id = mPrefs->GetStr(kProfileIdKey, QL51::str(), index);
  if (id.empty()) {
    id = NewProfileId();
    mPrefs->SetStr(kProfileIdKey, id, index, false);
    stored();
  }
  return id;
}

swtString swtSettings::getCurrentProfileId() { return getProfileId(storedUser(-1)); }

bool swtSettings::getUserSawEmailPopup(int index) { return mPrefs->GetInt(kSawEmailPopupKey, 0, index) != 0; }

void swtSettings::setUserSawEmailPopup(bool seen, int index) {
  mPrefs->SetInt(kSawEmailPopupKey, seen ? 1 : 0, index, false);
  stored();
}

bool swtSettings::getCurrentUserSawEmailPopup() { return getUserSawEmailPopup(storedUser(-1)); }

void swtSettings::setCurrentUserSawEmailPopup(bool seen) { setUserSawEmailPopup(seen, storedUser(-1)); }

// ---- The current profile's free values

int swtSettings::getCurrentUserInt(swtString key, int def) { return mPrefs->GetInt(key, def, storedUser(-1)); }

void swtSettings::setCurrentUserInt(swtString key, int value) {
  mPrefs->SetInt(key, value, storedUser(-1), false);
  stored();
}

swtString swtSettings::getCurrentUserString(swtString key, swtString def) {
  return mPrefs->GetStr(key, def, storedUser(-1));
}

void swtSettings::setCurrentUserString(swtString key, swtString value) {
  mPrefs->SetStr(key, value, storedUser(-1), false);
  stored();
}

int swtSettings::getUserInt(int index, swtString key, int def) { return mPrefs->GetInt(key, def, index); }
