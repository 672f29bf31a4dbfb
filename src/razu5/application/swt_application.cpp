/*
 * Builds, initialises and tears down the object that ties the engine to the game. Start-up runs as
 * a table of member-function steps, in which later steps rely on what earlier ones left in the
 * shared members, such as the string table and the managers. The calls that reach the window
 * script or window manager look it up anew and do nothing, or give an empty or zero result, when
 * it is absent. Teardown lets the game finish while everything else still exists, then deletes the
 * parts.
 */
#include "razu5/application/swt_application.h"

#include <cstdlib>

#include "razu5/application/swt_event.h"
#include "razu5/application/swt_framework_windows.h"
#include "razu5/application/swt_settings.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/game/swt_game.h"
#include "razu5/sound/swt_sound_manager.h"
#include "zv/file.h"
#include "zv/game_state.h"
#include "zv/handheld_platform.h"
#include "zv/number_conversion.h"
#include "zv/platform.h"
#include "zv/renderer.h"
#include "zv/string_table.h"
#include "zv/window_manager.h"

swtApplication* swtApplication::mInstance = nullptr;

namespace {

// Looked up afresh for each call, since the window manager may not exist yet; callers must expect
// null.
QL51::TWindowScript* UiScript() {
  QL51::TWindowManager* windows = QL51::TWindowManager::GetInstance();
  return windows ? windows->GetScript() : nullptr;
}

// The string file and the Lua path both take the locale from here, so they name the same folder;
// without a setting it is "en".
swtString Locale() { return QL51::TPlatform::GetConfig("locale", "en"); }

}  // namespace

void swtApplication::create(int width, int height) {
  if (!mInstance) mInstance = new swtApplication(width, height);
}

void swtApplication::free() {
  // The pointer is cleared only after the destructor returns, so code run during teardown can
  // still reach the object through mInstance.
  delete mInstance;
  mInstance = nullptr;
}

swtApplication::swtApplication(int width, int height) : mWidth(width), mHeight(height) {}

swtApplication::~swtApplication() {
  // The game hears of the end first, while the cursor, catalogue, sounds and settings are all
  // still there.
  if (mGame) mGame->onEnd();
  destroyCursor();
  delete mGame;
  mGame = nullptr;
  // Windows that outlive the game ask for these as they go: they find
  // none rather than what was deleted.
  delete mAssets;
  mAssets = nullptr;
  delete mSounds;
  mSounds = nullptr;
  delete mSettings;
  mSettings = nullptr;
}

void swtApplication::preInit(const char* gameName, const char* publisher, const char* key, const char* gameHandle) {
  using QL51::TPlatform;
  swtEvent::copyEngineKeyCodes();
  TPlatform::SetConfig(TPlatform::kPublisherName, publisher ? publisher : "");
  TPlatform::SetConfig(TPlatform::kGameName, gameName ? gameName : "");
  TPlatform::SetConfig(TPlatform::kSoftwareTextureCulling, "1");
  TPlatform::SetConfig(TPlatform::kEncryptionKey, key ? key : "");
  TPlatform::SetConfig(TPlatform::kZVGameHandle, gameHandle ? gameHandle : "");
}

void swtApplication::init(int, bool fullScreen, const char*, const char*, const char*, const char*) {
  // The settings, made in the fourth step, double as the mark that init has run.
  if (mSettings) return;
  for (const InitStep& step : initSteps()) (this->*step.run)(fullScreen);
}

const std::vector<swtApplication::InitStep>& swtApplication::initSteps() {
  // The catalogue, sound manager and settings come before the display and
  // the cursor, which use them.
  static const std::vector<InitStep> steps = {
      {"renderer options", &swtApplication::initRendererOptions},
      {"localised strings and window title", &swtApplication::initStrings},
      {"Lua globals", &swtApplication::initLuaGlobals},
      {"catalogue, sound manager and settings", &swtApplication::initManagers},
      {"display", &swtApplication::initDisplay},
      {"cursor window", &swtApplication::initCursor},
      {"framework window classes", &swtApplication::initWindowClasses},
      {"Lua functions", &swtApplication::initLuaFunctions},
  };
  return steps;
}

void swtApplication::initRendererOptions(bool) {
  using QL51::TPlatform;
  if (QL51::TRenderer* renderer = QL51::TRenderer::GetInstance()) {
    renderer->SetOption("fps", TPlatform::IsEnabled("enableFPSlog") ? "1" : "0");
  }
}

void swtApplication::initStrings(bool) {
  using QL51::TPlatform;
  TPlatform* platform = TPlatform::GetInstance();
  mStringTable = platform ? platform->GetStringTable() : nullptr;
  // Without a table the window title stays unset and later text look-ups give an empty string.
  if (!mStringTable) return;
  mStringTable->MergeStringTable(QL51::str::getFormatted("loc/%s/strings.xml", Locale()));
  // The title is itself a localised text, so the merge above must come first; for the default
  // locale that file is loc/en/strings.xml.
  TPlatform::SetConfig(TPlatform::kWindowTitle, getStringFromTable("window_title"));
}

void swtApplication::initLuaGlobals(bool) {
  if (QL51::TWindowScript* script = UiScript()) {
    script->SetGlobalNumber("gsw_Debug", 0);
    script->SetGlobalString("gsw_LocalizedPath", QL51::str::getFormatted("loc/%s/", Locale()));
  }
}

// Fixed order: the sound manager finds its names through the catalogue, and
// the settings set the sound manager's volumes as they are made.
void swtApplication::initManagers(bool) {
  mAssets = new swtAssetManager();
  mSounds = new swtSoundManager();
  mSettings = new swtSettings();
}

void swtApplication::initDisplay(bool fullScreen) { setDisplay(mWidth, mHeight, fullScreen); }

void swtApplication::initCursor(bool) { createCursor(); }

void swtApplication::initWindowClasses(bool) { swtRegisterFrameworkWindowClasses(*this); }

void swtApplication::setGame(swtGame* game) {
  // Setting the current game again must not delete it. A null game just drops the current one;
  // onEnd is not called on this path, only when the application is destroyed.
  if (game == mGame) return;
  delete mGame;
  mGame = game;
}

void swtApplication::onUpdate(float seconds) {
  if (QL51::TWindowManager* windows = QL51::TWindowManager::GetInstance()) windows->Update(seconds);
  if (mGame) mGame->update(-1);
}

// ---- Services

swtString swtApplication::getStringFromTable(const swtString& label, const swtString& a1, const swtString& a2,
                                             const swtString& a3, const swtString& a4, const swtString& a5) {
  if (!mStringTable) return swtString();
  return mStringTable->GetString(label, a1, a2, a3, a4, a5);
}

swtString swtApplication::getGlobalString(const swtString& name) {
  QL51::TWindowScript* script = UiScript();
  return script ? swtString(script->GetGlobalString(name.get_utf8())) : swtString();
}

// A missing script also reads 0, so callers cannot tell it from a stored zero.
int swtApplication::getGlobalNumber(const swtString& name) {
  QL51::TWindowScript* script = UiScript();
  // Kept inside the integer range (NaN reads 0), where the conversion is defined.
  return script ? QL51::SaturateToInteger<int>(script->GetGlobalNumber(name.get_utf8())) : 0;
}

void swtApplication::setGlobalString(const swtString& name, const swtString& value) {
  if (QL51::TWindowScript* script = UiScript()) script->SetGlobalString(name.get_utf8(), value);
}

void swtApplication::doScript(const swtString& text) {
  if (QL51::TWindowScript* script = UiScript()) script->DoLuaString(text, -1, 0);
}

void swtApplication::doCommandScript(const swtString& text) {
  if (QL51::TWindowScript* script = UiScript()) script->DoCommandString(text);
}

int swtApplication::runScript(const swtString& path) {
  QL51::TWindowScript* script = UiScript();
  // The conditional covers the whole "and" expression, so a missing script gives 0 just like a
  // failed run.
  return script && script->RunScript(path) ? 1 : 0;
}

swtString swtApplication::getGameState(const swtString& name) {
  QL51::TGameState* states = QL51::TGameState::GetInstance();
  return states ? swtString(states->GetState(name)) : swtString();
}

int swtApplication::getRandom(int lo, int hi) {
  // In 64 bits, so that no span of two integers overflows.
  long long span = static_cast<long long>(hi) - lo + 1;
  // For 3 to 5 the span is 3 and the remainder 0 to 2, giving 3, 4 or 5; for 5 to 3 the span of -1
  // is raised to 1, giving 5.
  if (span < 1) span = 1;
  return static_cast<int>(lo + std::rand() % span);
}

void swtApplication::showWindow(QL51::TWindow* window, bool show, bool) {
  if (!window) return;
  window->SetFlag(QL51::TWindow::kEnabled | QL51::TWindow::kVisible, show);
  // The flags are already cleared when the window is told; showing it sends no matching mouse
  // event.
  if (!show) window->OnMouseLeave();
}

// Only links the name to the class id; the factory that makes the window is registered separately
// by swtRegisterFrameworkWindowClasses.
void swtApplication::registerWindowClass(const swtString& name, QL51::TClassId classId) {
  if (QL51::TWindowManager* windows = QL51::TWindowManager::GetInstance()) windows->AddWindowType(name, classId);
}

bool swtApplication::setFullScreen(bool on) {
  QL51::TPlatform* platform = QL51::TPlatform::GetInstance();
  return platform && platform->SetFullscreen(on);
}

bool swtApplication::isFullScreen() {
  QL51::TPlatform* platform = QL51::TPlatform::GetInstance();
  return platform && platform->GetDisplay().fullscreen;
}

void swtApplication::setDisplay(int width, int height, bool) {
  using QL51::THandheldPlatform;
  // The platform object must already exist here, so this belongs after engine start-up.
  THandheldPlatform* handheld = THandheldPlatform::GetInstance();
  // Full screen whatever was asked, unscaled, landscape.
  const THandheldPlatform::TDisplayMode mode(QL51::TPlatform::TDisplayMode(width, height, 0, true, false), 0, 1);
  handheld->SetDisplay(mode);
  // Asked once the mode is set. Type 2 adds the high-resolution folder and type 1 the
  // low-resolution one; any other type adds no folder.
  switch (handheld->GetDeviceResolutionType()) {
    case 2:
      QL51::TFile::ScanFolderForResources("assets_highres", "");
      break;
    case 1:
      QL51::TFile::ScanFolderForResources("assets_lowres", "");
      break;
    default:
      break;
  }
}
