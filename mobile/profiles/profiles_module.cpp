/*
 * Keeps the profiles as numbered users of a preferences store and the current selection as a
 * global value beside them. Creating, deleting and selecting profiles all end in SetCurrentUser,
 * which writes the selection and then has the options module apply that profile's sound. Nothing
 * is cached here: each question reads the store again. The constructor publishes the Lua functions
 * if a UI script exists by then, and the destructor withdraws them.
 */
#include "profiles/profiles_module.h"

#include "options/options_module.h"
#include "utilities/ui_utilities.h"
#include "zv/prefs_file.h"
#include "zv/window_manager.h"
#include "zv/window_script.h"

using QL51::str;

TProfilesModule* TProfilesModule::mInstance = nullptr;

TProfilesModule::TProfilesModule(QL51::TPrefsBase* store)
    : mPrefs(store), mOwnsPrefs(store == nullptr), mLuaState(nullptr) {
  if (!mPrefs) mPrefs = new QL51::TPrefs(true);
  QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance();
  QL51::TWindowScript* script = manager ? manager->GetScript() : nullptr;
  if (script && script->GetOwnState()) {
    mLuaState = script->GetOwnState();
    // The state belongs to the script and may be closed before this module goes. The shared flag
    // lets the destructor find out without touching the state.
    mLuaAlive = script->GetAliveFlag();
    RegisterLua(mLuaState);
  }
}

TProfilesModule::~TProfilesModule() {
  if (mLuaState && mLuaAlive && *mLuaAlive) UnregisterLua(mLuaState);
  if (mOwnsPrefs) delete mPrefs;
  mPrefs = nullptr;
}

TProfilesModule* TProfilesModule::Create() {
  if (!mInstance) mInstance = new TProfilesModule(nullptr);
  return mInstance;
}

void TProfilesModule::Destroy() {
  if (!mInstance) return;
  mInstance->mPrefs->SavePrefs();
  delete mInstance;
  mInstance = nullptr;
}

int TProfilesModule::GetNumUsers() { return mPrefs->GetNumUsers(); }

void TProfilesModule::CreateNewUser(str name) {
  // The count is also the first free index: with profiles 0 and 1 the new one is 2. It is read
  // before the name is written, as that write adds the profile.
  const int index = GetNumUsers();
  mPrefs->SetStr(kName, name, index, false);
  mPrefs->SetInt(kMapShownAlready, 0, index, true);
  mPrefs->SetStr(kProfileId, UIUtilities::GenerateUuid(), index, true);
  // This must come before the selection below, because it copies from whichever profile is still
  // current.
  TOptionsModule::SetSoundForNewUser(*mPrefs, index);
  SetCurrentUser(index, true);
}

void TProfilesModule::SetCurrentUser(int index, bool force) {
  if (index < -1 || index >= GetNumUsers()) return;
  if (index == GetCurrentUser() && !force) return;
  mPrefs->SetInt(kCurrentUser, index, -1, true);
  if (index >= 0) TOptionsModule::SetSoundForCurrentUser(*mPrefs);
}

void TProfilesModule::ChangeCurrentUserName(str name) {
  int index = mPrefs->GetInt(kCurrentUser, 0, -1);
  if (index < 0) index = 0;
  // A name written for a profile that does not exist would make one
  // without an id.
  if (index >= GetNumUsers()) return;
  mPrefs->SetStr(kName, name, index, true);
}

void TProfilesModule::DeleteUser(int index) {
  if (index < 0 || index >= GetNumUsers()) return;
  mPrefs->DeleteUser(static_cast<unsigned>(index));
  // Deleting 2 selects 1. Deleting 0 gives -1, replaced by the last remaining index, or by -1 (no
  // selection) when no profile is left. The selection is forced because the same index may now
  // mean another profile, whose sound must be applied.
  int next = index - 1;
  if (next < 0) next = GetNumUsers() - 1;
  SetCurrentUser(next, true);
}

bool TProfilesModule::IsNameInUse(str name) {
  // Both names are lowered, so "Ann" and "ANN" count as the same name. The parameter is a copy.
  name.downcase();
  for (int i = 0; i < GetNumUsers(); ++i) {
    str stored = GetUserName(i);
    stored.downcase();
    if (stored == name) return true;
  }
  return false;
}

str TProfilesModule::GetProfileId() {
  const int current = GetCurrentUser();
  str id = mPrefs->GetStr(kProfileId, str(), current);
  // With no current profile the index is -1, so the id is looked up and kept among the global
  // values.
  if (id.empty()) {
    id = UIUtilities::GenerateUuid();
    mPrefs->SetStr(kProfileId, id, current, true);
  }
  return id;
}

void TProfilesModule::SetSavedGlobalFlag(str key, bool on) { mPrefs->SetInt(key, on ? 1 : 0, -1, true); }

bool TProfilesModule::GetSavedGlobalFlag(str key) { return mPrefs->GetInt(key, 0, -1) != 0; }

int TProfilesModule::GetCurrentUser() { return mPrefs->GetInt(kCurrentUser, -1, -1); }

str TProfilesModule::GetUserName(int index) { return mPrefs->GetStr(kName, str(), index); }
