#include "system/reco.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "profiles/profiles_module.h"
#include "server/server_base.h"
#include "system/file_util.h"
#include "zv/diagnostic.h"
#include "zv/file.h"
#include "zv/platform.h"
#include "zv/platform_data.h"
#include "zv/prefs.h"
#include "zv/string_table.h"
#include "zv/window_manager.h"

using QL51::str;

namespace {

const char kTempFolder[] = "user:recotemp/";
const char kInstalledFolder[] = "user:reco";
const char kManifestFile[] = "user:recomanifest.txt";
const char kManifestDigestFile[] = "user:recomanifestmd5.txt";
const char kLastManifestChecksum[] = "RecoLastManifestChecksum";
const char kAppVersionTooOld[] = "RecoAppVersionTooOld";
const char kDidNotifyTooOld[] = "DidNotifyRecoAppVersionTooOld";

QL51::TPrefsBase* Store() {
  TProfilesModule* profiles = TProfilesModule::GetInstance();
  return profiles ? &profiles->GetPrefs() : nullptr;
}

std::string RealPath(const char* name) { return QL51::TFile::TranslateResource(name, false).get_utf8(); }

// Copies one downloaded file into the folder being installed, checking the
// bytes it copies against the manifest's digest, so that what is installed
// is exactly what was verified.
bool CopyVerified(const std::string& from, const std::string& to, const TMd5Checksum& expected) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad() || TMd5Checksum::Of(bytes.data(), bytes.size()) != expected) return false;
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(to).parent_path(), error);
  if (error) return false;
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

}  // namespace

TReco* TReco::msInstance = nullptr;

TReco* TReco::Create() {
  if (!msInstance) msInstance = new TReco();
  return msInstance;
}

void TReco::Destroy() {
  delete msInstance;
  msInstance = nullptr;
}

str TReco::GetServerHostname() { return ServerBaseFromConfig(EUnknownServerType::kNoServer); }

TReco::TReco() {
  mContentBase = GetServerHostname() + "reco/assets/" + QL51::TPlatform::GetConfig("gamehandle", "") + "/" +
                 QL51::TPlatform::GetConfig("reco:contentversion", "") + "/";
  mManifestUrl = mContentBase + "recomanifest.txt";
  mManifestDigestUrl = mContentBase + "recomanifestmd5.txt";

  // Installed content older than this application accepts goes, with the
  // manifest that brought it.
  if (mManifest.LoadManifest(kManifestFile) && mManifest.HasContentVersionTag()) {
    const tVersion<3> lowest(QL51::TPlatform::GetConfig("reco:mincontentversion", "0.0.0").get_utf8());
    if (mManifest.GetContentVersionTag() < lowest) {
      TFileUtil::DeleteFolder(RealPath(kInstalledFolder).c_str());
      TFileUtil::DeleteFile(kManifestFile);
      TFileUtil::DeleteFile(kManifestDigestFile);
    }
  }

  mEnabled = QL51::TPlatform::IsEnabled("reco");
  if (!mEnabled) return;
  ScanForResources("distro");
  MoveContentIfReady();
  if (TEventManager* bus = TEventManager::GetInstance()) bus->RegisterEventHandler(this, TEventManager::kFrameTick);
  SetPaused(false);
}

TReco::~TReco() = default;

bool TReco::HandleEvent(const QL51::TEvent& event) {
  if (event.mType == static_cast<uint32_t>(TEventManager::kFrameTick)) Update();
  return true;
}

void TReco::Raise(int type) {
  if (TEventManager* bus = TEventManager::GetInstance()) {
    bus->HandleEvent(QL51::TEvent(static_cast<uint32_t>(type), 0, QL51::TPoint(0, 0), 0));
  }
}

bool TReco::AcceptsThisVersion() const {
  if (!mManifest.HasMinAppVersion()) return true;
  const tVersion<3> version(QL51::TPlatform::GetConfig("version", "0.0.0").get_utf8());
  return !(version < mManifest.GetMinAppVersion());
}

bool TReco::Update() {
  if (!mEnabled) return false;
  if (!mManifestProcessed && mDownloader.GetDone().size() >= 2) {
    mDownloader.Clear();
    TMd5Checksum digest;
    if (IsManifestValid() && mManifest.LoadManifest(kManifestFile) &&
        LoadChecksumFromFile(kManifestDigestFile, &digest)) {
      QL51::TPrefsBase* store = Store();
      if (store) store->SetBinary(kLastManifestChecksum, digest.Bytes(), 16, -1, true);
      if (mManifest.HasMinAppVersion()) {
        const bool tooOld = !AcceptsThisVersion();
        if (store) store->SetInt(kAppVersionTooOld, tooOld ? 1 : 0, -1, true);
        if (tooOld) {
          Raise(TEventManager::kApplicationTooOld);
          mManifest.Clear();
          mDownloader.SetPaused(true);
          return false;
        }
        if (store) store->SetInt(kDidNotifyTooOld, 0, -1, true);
      }
      for (const TRecoManifestEntry& entry : mManifest.GetEntries()) {
        const str local = str(kTempFolder) + entry.mLocalPath;
        mDownloader.AddFile(mContentBase + entry.mLocalPath, local, entry.mPriority, entry.mChecksum);
      }
      mManifestProcessed = true;
      mDownloader.SetPaused(false);
    } else {
      QL51::zvWriteWarning("the content manifest does not match its digest or cannot be read; it is fetched again");
      mDownloader.Delay(kBadManifestDelayMs);
      DownloadManifest();
      return true;
    }
  }
  mDownloader.Update();
  return true;
}

void TReco::DownloadManifest() {
  Clear();
  mDownloader.AddFile(mManifestUrl, kManifestFile, 0);
  mDownloader.AddFile(mManifestDigestUrl, kManifestDigestFile, 0);
  SetPaused(false);
}

void TReco::SetPaused(bool paused) { mDownloader.SetPaused(paused); }

void TReco::Clear() {
  mDownloader.Clear();
  mManifestProcessed = false;
}

bool TReco::IsAppTooOld() {
  QL51::TPrefsBase* store = Store();
  return store && store->GetInt(kAppVersionTooOld, 0, -1) != 0;
}

bool TReco::MoveContentIfReady() {
  if (!mEnabled) return false;
  bool installed = false;
  if (!GetLoadedFlag() && DoesDataHaveIntegrity() && MoveData()) {
    ScanForResources("distro");
    Raise(TEventManager::kContentInstalled);
    installed = true;
  }
  DownloadManifest();
  return installed;
}

bool TReco::IsManifestValid() {
  TMd5Checksum expected;
  TMd5Checksum actual;
  return LoadChecksumFromFile(kManifestDigestFile, &expected) && CalculateMD5Checksum(kManifestFile, &actual) &&
         actual == expected;
}

// Only the temporary folder is installed, so only its files count; content
// that needs a newer application is never installed.
bool TReco::DoesDataHaveIntegrity() {
  if (!mDownloader.GetPending().empty()) return false;
  if (!IsManifestValid() || !mManifest.LoadManifest(kManifestFile)) return false;
  if (!AcceptsThisVersion()) return false;
  for (const TRecoManifestEntry& entry : mManifest.GetEntries()) {
    TMd5Checksum digest;
    if (!CalculateMD5Checksum(str(kTempFolder) + entry.mLocalPath, &digest) || digest != entry.mChecksum) {
      return false;
    }
  }
  return true;
}

// Builds the new content beside the installed folder and swaps the two, so
// that the installed content (and the files registered from it) stays as
// it was until the new one is complete.
bool TReco::MoveData() {
  SetLoadedFlag(false);
  namespace fs = std::filesystem;
  const std::string installed = RealPath(kInstalledFolder);
  if (installed.empty()) return false;
  const std::string staging = installed + ".new";
  const std::string previous = installed + ".old";
  std::error_code error;
  fs::remove_all(staging, error);
  fs::remove_all(previous, error);
  if (!mManifest.LoadManifest(kManifestFile)) return false;
  fs::create_directories(staging, error);
  bool copied = !error;
  for (const TRecoManifestEntry& entry : mManifest.GetEntries()) {
    if (!copied) break;
    const std::string from = RealPath((std::string(kTempFolder) + entry.mLocalPath.get_utf8()).c_str());
    copied = !from.empty() && CopyVerified(from, staging + "/" + entry.mLocalPath.get_utf8(), entry.mChecksum);
  }
  if (!copied) {
    QL51::zvWriteWarning("the downloaded content could not be installed; the installed content stays");
    fs::remove_all(staging, error);
    return false;
  }
  const bool hadInstalled = fs::exists(installed, error);
  if (hadInstalled) {
    fs::rename(installed, previous, error);
    if (error) {
      fs::remove_all(staging, error);
      return false;
    }
  }
  fs::rename(staging, installed, error);
  if (error) {
    std::error_code ignored;
    if (hadInstalled) fs::rename(previous, installed, ignored);
    fs::remove_all(staging, ignored);
    return false;
  }
  fs::remove_all(previous, error);
  SetLoadedFlag(true);
  return true;
}

bool TReco::ScanForResources(const str& folder) {
  const std::string root = RealPath(kInstalledFolder) + "/";
  std::error_code error;
  const std::string content = root + folder.get_utf8() + "/";
  if (std::filesystem::is_directory(content, error)) QL51::TFile::ScanDeepFolderForResources(content.c_str(), "");
  const str language = QL51::TPlatformData::GetPreferredLocalization();
  if (language != str("en")) {
    const std::string localized = root + "recolocalization/" + language.get_utf8() + "/";
    if (std::filesystem::is_directory(localized, error)) {
      QL51::TFile::ScanDeepFolderForResources(localized.c_str(), "");
    }
  }

  // Texts are merged over the table, never reloaded: a reload would drop
  // what other files merged into it. The bundle's own "strings.xml" is
  // already in; only one the content brings is merged again.
  QL51::TStringTable* table = QL51::TPlatform::GetInstance() ? QL51::TPlatform::GetInstance()->GetStringTable() : nullptr;
  if (!table) return true;
  const std::string strings = QL51::TFile::TranslateResource("strings.xml", true).get_utf8();
  if (!strings.empty() && strings.compare(0, root.size(), root) == 0 && table->MergeStringTable("strings.xml")) {
    if (QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance()) manager->EnableStringTable(true);
  }
  table->MergeStringTable(str("user:reco/") + folder + "/recostrings.xml");
  table->MergeStringTable("non_localized_strings.xml");
  return true;
}

bool TReco::GetLoadedFlag() {
  TMd5Checksum digest;
  QL51::TPrefsBase* store = Store();
  return store && LoadChecksumFromFile(kManifestDigestFile, &digest) && store->GetInt(str(digest), 0, -1) == 1;
}

void TReco::SetLoadedFlag(bool installed) {
  TMd5Checksum digest;
  QL51::TPrefsBase* store = Store();
  if (store && LoadChecksumFromFile(kManifestDigestFile, &digest)) store->SetInt(str(digest), installed ? 1 : 0, -1, true);
}

bool TReco::LoadChecksumFromFile(const str& name, TMd5Checksum* digest) {
  QL51::TFile file;
  if (!file.Open(name, QL51::eFileModeRead)) return false;
  char text[TMd5Checksum::kTextLength + 1] = {};
  if (file.Read(text, TMd5Checksum::kTextLength) != static_cast<unsigned long>(TMd5Checksum::kTextLength)) return false;
  return digest->LoadFromBuffer(text);
}
