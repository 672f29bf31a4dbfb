/*
 * Brings the single platform object up and down and passes requests for tasks, windows, random
 * numbers, cursor and display on to the platform data. The constructor takes the data over and the
 * destructor deletes it. Accessors that test mData give null or a default while there is none; the
 * random functions do not test it and need a constructed platform. Both construction and teardown
 * depend on the order of their steps.
 */
#include "zv/platform.h"

#include <string>

#include "zv/asset_manager.h"
#include "zv/debug.h"
#include "zv/display.h"
#include "zv/file.h"
#include "zv/game_routines.h"
#include "zv/game_state.h"
#include "zv/guid.h"
#include "zv/ima4_data_source.h"
#include "zv/metrics_handlers.h"
#include "zv/mini_vec_draw.h"
#include "zv/ogg_data_source.h"
#include "zv/platform_data.h"
#include "zv/renderer.h"
#include "zv/screen.h"
#include "zv/silhouette.h"
#include "zv/sound_manager.h"
#include "zv/string_table.h"
#include "zv/texture.h"
#include "zv/window_manager.h"

namespace QL51 {

// Set early in the constructor and cleared partway through the destructor; GetInstance gives null
// outside that span.
TPlatform* TPlatform::mPlatform = nullptr;
const TPlatform::TDisplayMode TPlatform::INVALID_DISPLAY_MODE(-1, -1, 0, true, false);

namespace {

// Files in a data folder whose name after the folder prefix begins with
// "string" and that contain ".xml" are merged into the string table.
void MergeStringFiles(TStringTable* table, const str& folder) {
  str name;
  while (TFile::GetNextFile(folder, &name, false)) {
    const std::string key = name.get_utf8();
    // Drops the folder prefix: "user:strings_de.xml" becomes "strings_de.xml". Without a colon,
    // npos + 1 wraps to 0 and the whole name is kept.
    const std::string file = key.substr(key.find(':') + 1);
    if (file.compare(0, 6, "string") == 0 && key.find(".xml") != std::string::npos) {
      table->MergeStringTable(name);
    }
  }
}

}  // namespace

// Takes the text from the first "-url=" to the next space, or to the end of the line. In "game
// -url=abc -x" the mark is at 5, so the start is 10, the blank is at 13 and the result is "abc".
str TPlatform::ParseDownloadUrl(const str& commandLine) {
  const std::string line = commandLine.get_utf8();
  const size_t at = line.find("-url=");
  if (at == std::string::npos) return str();
  const size_t start = at + 5;
  const size_t blank = line.find(' ', start);
  return str(line.substr(start, blank == std::string::npos ? std::string::npos : blank - start).c_str());
}

TPlatform::TPlatform(TPlatformData* data) : mData(nullptr) {
  EvaluateCheatMode();
  mPlatform = this;

  SetConfig("memorymax", str::getFormatted("%d", 0x20000000));
  SetConfig(kVirtualVRAM, str::getFormatted("%d", 0x3400000));

  // Read through the parameter, because mData is still null here.
  const str commandLine = data && data->GetGameRoutines() ? data->GetGameRoutines()->mCommandLine : str();
  if (commandLine.find("-url=") >= 0) SetConfig(kDownloadURL, ParseDownloadUrl(commandLine));
  if (commandLine.find("--stringtest") >= 0) SetConfig("stringtest", "1");

  // From here on GetWindowManager and GetStringTable can return objects, so the steps that use
  // them must stay below.
  mData = data;

  // Three GUIDs of four words fill the 12 seed words. The mask keeps 32 bits of each, since a long
  // may be 64 bits wide and a negative one would carry its sign into the upper half.
  unsigned long words[12];
  for (int i = 0; i < 3; ++i) {
    long guid[4];
    zvGenerateGUID(guid);
    for (int k = 0; k < 4; ++k) words[4 * i + k] = static_cast<unsigned long>(guid[k]) & 0xFFFFFFFFul;
  }
  mData->GetRandom().SeedArray(words, 12);

  if (TWindowManager* manager = GetWindowManager()) manager->AttachWindowScript(new TWindowScript(nullptr));

  SetConfig(kComputerId, zvGetComputerId());
  // Must come before the string files in "user:" and "common:" are looked for below.
  TFile::SetUserDataDirs(mData->GetUserDir(), mData->GetCommonDir(), mData->GetDesktopDir());

  if (IsPostMetricsEnabled(false)) TGameState::RegisterHandler(new TTolvaneHandler());

  TFile::ScanForResources();
  const str language = TPlatformData::GetPreferredLocalization();
  // Any language but "en" adds a folder of its own to the scan, such as "localization/de" for
  // "de".
  if (language != str("en")) TFile::ScanFolderForResources("localization/" + language, ".");

  if (TStringTable* table = GetStringTable()) {
    // Only a successful load of strings.xml turns the table on for the windows, but the user and
    // common files are merged either way.
    if (table->LoadStringTable("strings.xml")) {
      if (TWindowManager* manager = GetWindowManager()) manager->EnableStringTable(true);
    }
    MergeStringFiles(table, "user:");
    MergeStringFiles(table, "common:");
  }

  const str name = TPlatformData::GetProductName();
  mData->Init();
  zvWriteDbg(str::getFormatted("%s, version %s.", name, mData->GetVersion()));
  SetConfig(kGameName, name);
  SetConfig(kGameVersion, mData->GetVersion());

  TOggDataSource::Register();
  TIma4DataSource::Register();
  if (TAssetManager* assets = GetAssetManager()) assets->Idle();
  if (IsEnabled(kLegacyTextureDrawFlipAroundImageCenter)) TTexture::SetLegacyFlip();
}

TPlatform::~TPlatform() {
  TSilhouette::ReleaseStaticBuffers();
  if (mData) {
    delete mData->GetWindowManager();
    // Cleared right after the delete, so that tasks destroyed next cannot reach the old manager
    // through GetWindowManager.
    mData->ClearWindowManager();
    mData->GetTaskList().DestroyAll();
  }
  TZvMiniVecDraw::DestroyInstance();
  TRenderer::ShutDown();
  delete TSoundManager::GetInstance();
  mPlatform = nullptr;

  if (mData) {
    // The table and the asset manager are reached through mData, so they have to go before it
    // does.
    delete mData->GetStringTable();
    delete mData->GetAssetManager();
    delete mData;
    mData = nullptr;
  }
  // Sending needs the settings and the file user:metrics.txt, so it comes before the configuration
  // is cleared and the file system shut down. It can delay the end by about 1 s for each of its
  // two requests.
  if (IsPostMetricsEnabled(true)) PostMetrics();

  TConfig::Map().clear();
  TFile::ShutDownFileSystem();
}

TPlatform* TPlatform::GetInstance() { return mPlatform; }

TTaskList* TPlatform::GetTaskList() { return mData ? &mData->GetTaskList() : nullptr; }

TWindowManager* TPlatform::GetWindowManager() { return mData ? mData->GetWindowManager() : nullptr; }

TMetricsManager* TPlatform::GetMetricsManager() { return mData ? mData->GetMetricsManager() : nullptr; }

TAssetManager* TPlatform::GetAssetManager() { return mData ? mData->GetAssetManager() : nullptr; }

TStringTable* TPlatform::GetStringTable() { return mData ? mData->GetStringTable() : nullptr; }

void TPlatform::AdoptTask(TTask* task) {
  if (mData && task) mData->GetTaskList().AdoptTask(task);
}

void TPlatform::OrphanTask(TTask* task) {
  if (mData) mData->GetTaskList().OrphanTask(task);
}

// These listeners are kept in the platform's own list, so adding one does not need mData.
void TPlatform::AdoptTextureRefreshListener(TTask* task) {
  if (task) mTextureRefreshListeners.AdoptTask(task);
}

void TPlatform::OrphanTextureRefreshListener(TTask* task) { mTextureRefreshListeners.OrphanTask(task); }

int TPlatform::RandRange(int lo, int hi) { return mData->GetRandom().RandRange(lo, hi); }

float TPlatform::RandFloatFromWord(unsigned word) {
  // The factor lies just under 1 / 2^32, which keeps the result below 1 after rounding to float.
  // The largest word, 4294967295, gives about 1 - 3.0e-8 and rounds to 1 - 2^-24; with exactly 1 /
  // 2^32 it would round up to 1.
  return static_cast<float>(static_cast<double>(word) * 2.3283063671497593e-10);
}

float TPlatform::RandFloat() { return RandFloatFromWord(mData->GetRandom().Rand32()); }

int TPlatform::GetCursorMode() const { return mData ? mData->GetCursorMode() : 0; }

void TPlatform::ShowCursor(bool show) {
  if (mData) mData->ShowCursor(show);
}

str TPlatform::StringFromClipboard() { return mData ? mData->StringFromClipboard() : str(); }

bool TPlatform::StringToClipboard(str text) { return mData ? mData->StringToClipboard(text) : false; }

void TPlatform::OpenBrowser(const str& url) {
  if (mData) mData->OpenBrowser(url.get_utf8());
}

void TPlatform::Exit(int code) {
  if (mData) mData->Exit(code);
}

bool TPlatform::IsExitRequested() const { return mData && mData->IsExitRequested(); }

void TPlatform::SetCursor(boost::shared_ptr<TTexture> texture, TPoint hotSpot) {
  if (texture && texture->GetLoadState() == TAsset::kNotLoaded) texture->InternalLoadNow();
  if (mData) mData->SetCursor(texture, hotSpot);
}

TPlatform::TDisplayMode TPlatform::GetDisplay() { return mData ? mData->GetDisplay() : INVALID_DISPLAY_MODE; }

bool TPlatform::SetDisplay(const TDisplayMode& mode) {
  TDisplay* display = TDisplay::GetInstance();
  // A refused mode returns before the report, so the screen and renderer keep their sizes.
  if (!display || !display->SetDisplayMode(mode)) return false;
  ReportDisplayChange(mode);
  return true;
}

bool TPlatform::SetFullscreen(bool fullscreen) {
  TDisplayMode mode = GetDisplay();
  mode.fullscreen = fullscreen;
  return SetDisplay(mode);
}

void TPlatform::ReportDisplayChange(const TDisplayMode& mode) {
  TWindowManager* manager = GetWindowManager();
  // A manager without a screen gets an empty one, so that the window size below has a place to go.
  if (manager && !manager->GetScreen()) manager->SetScreen(new TScreen());
  if (manager && manager->GetScreen()) {
    manager->GetScreen()->SetWindowSize(static_cast<unsigned>(mode.width), static_cast<unsigned>(mode.height));
  }
  TRenderer* renderer = TRenderer::GetInstance();
  renderer->SetOption("initcache", "1");
  renderer->SetOption("width", str::getFormatted("%d", mode.width));
  renderer->SetOption("height", str::getFormatted("%d", mode.height));
  TURect clip(0, 0, mode.width, mode.height);
  clip.Check();
  // Replaces the top clipping rectangle instead of stacking another one at each change of mode.
  renderer->PopClippingRectangle();
  renderer->PushClippingRectangle(clip);
  TZvMiniVecDraw::GetInstance();
}

}  // namespace QL51
