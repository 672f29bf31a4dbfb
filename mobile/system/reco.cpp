/*
 * Downloads content described by a manifest and installs it at a later start. The constructor
 * drops content that is too old, registers what is installed, installs a complete earlier download
 * if there is one, and then requests the manifest again. From there each frame tick runs Update,
 * which checks the manifest against its digest and queues the listed files into the temporary
 * folder. The manifest and digest files on disk are shared by all these steps, and the digest's
 * text is also the key of the flag that tells whether that content is installed.
 */
#include "system/reco.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "profiles/profiles_module.h"
#include "server/server_base.h"
#include "system/file_util.h"
#include "zv/diagnostic.h"
#include "zv/downloaded_content.h"
#include "zv/file.h"
#include "zv/platform.h"
#include "zv/platform_data.h"
#include "zv/prefs.h"
#include "zv/string_table.h"
#include "zv/window_manager.h"

using QL51::str;

namespace {

// The download folder ("user:recotemp/") and the installed content's folder
// ("user:reco"), by their virtual names.
const std::string kTempFolder = std::string("user:") + QL51::kDownloadFolder + "/";
// No slash at the end, because MoveData appends ".new" and ".old" to the real path to name the
// sibling folders.
const std::string kInstalledFolder = std::string("user:") + QL51::kContentFolder;
const char kManifestFile[] = "user:recomanifest.txt";
const char kManifestDigestFile[] = "user:recomanifestmd5.txt";
const char kLastManifestChecksum[] = "RecoLastManifestChecksum";
const char kAppVersionTooOld[] = "RecoAppVersionTooOld";
const char kDidNotifyTooOld[] = "DidNotifyRecoAppVersionTooOld";
const char kMaxFileBytesSetting[] = "reco:maxfilebytes";
// Far above any real content file, and small enough to copy and digest at
// start-up.
const uint64_t kDefaultMaxFileBytes = uint64_t(64) << 20;
const size_t kCopyBlockBytes = size_t(64) << 10;

// Null while there is no profiles module; callers then skip saving and read flags as not set.
QL51::TPrefsBase* Store() {
  TProfilesModule* profiles = TProfilesModule::GetInstance();
  return profiles ? &profiles->GetPrefs() : nullptr;
}

std::string RealPath(const std::string& name) { return QL51::TFile::TranslateResource(name.c_str(), false).get_utf8(); }

// The setting "reco:maxfilebytes": a positive decimal number of bytes, else
// the default.
uint64_t MaxFileBytes() {
  const std::string text = QL51::TPlatform::GetConfig(kMaxFileBytesSetting, "").get_utf8();
  // Any character that is no digit, a sign or a space included, gives the default of 67108864
  // bytes, and so does "0" below.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return kDefaultMaxFileBytes;
  const uint64_t bytes = std::strtoull(text.c_str(), nullptr, 10);
  return bytes ? bytes : kDefaultMaxFileBytes;
}

void ReportTooLarge(const std::string& name, uint64_t limit) {
  QL51::zvWriteWarning(str::getFormatted("the content file %s holds more than the %llu bytes a file may have; it is refused",
                                         name.c_str(), static_cast<unsigned long long>(limit)));
}

// Copies one downloaded file into the folder being installed block by
// block, digesting the bytes it copies, so that what is installed is exactly
// what was verified and no file is ever held in memory whole.
bool CopyVerified(const std::string& from, const std::string& to, const TMd5Checksum& expected, uint64_t maxBytes) {
  std::ifstream in(from, std::ios::binary);
  if (!in) return false;
  std::error_code error;
  // The manifest's paths may hold subfolders, which the new folder lacks at first; folders already
  // there are no error.
  std::filesystem::create_directories(std::filesystem::path(to).parent_path(), error);
  if (error) return false;
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  TMd5Stream digest;
  std::vector<char> block(kCopyBlockBytes);
  uint64_t copied = 0;
  while (in && out) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    const std::streamsize got = in.gcount();
    // The last, shorter block also sets the stream's end state, so the count decides here and the
    // loop condition ends the copy afterwards. An empty file stops at once and is compared as the
    // digest of no bytes.
    if (got <= 0) break;
    copied += static_cast<uint64_t>(got);
    // Checked before the block is written: with a limit of 100000 the second full block brings the
    // count to 131072 and is not written.
    if (copied > maxBytes) {
      ReportTooLarge(from, maxBytes);
      return false;
    }
    digest.Add(block.data(), static_cast<size_t>(got));
    out.write(block.data(), got);
  }
  // Closing flushes what is still buffered, so a full disk shows up in out.fail() below. A false
  // result can leave a partial file behind, which MoveData removes with its whole folder.
  out.close();
  return !in.bad() && !out.fail() && digest.Finish() == expected;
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
  // Nothing is put between the server base and "reco/", so the base has to end in a slash.
  mContentBase = GetServerHostname() + "reco/assets/" + QL51::TPlatform::GetConfig("gamehandle", "") + "/" +
                 QL51::TPlatform::GetConfig("reco:contentversion", "") + "/";
  mManifestUrl = mContentBase + "recomanifest.txt";
  mManifestDigestUrl = mContentBase + "recomanifestmd5.txt";

  // Installed content older than this application accepts goes, with the
  // manifest that brought it.
  if (mManifest.LoadManifest(kManifestFile) && mManifest.HasContentVersionTag()) {
    const tVersion<3> lowest(QL51::TPlatform::GetConfig("reco:mincontentversion", "0.0.0").get_utf8());
    // Content of exactly the lowest version stays. This runs before the enabled check, so old
    // content goes even when the feature is off.
    if (mManifest.GetContentVersionTag() < lowest) {
      TFileUtil::DeleteFolder(RealPath(kInstalledFolder).c_str());
      TFileUtil::DeleteFile(kManifestFile);
      // With the manifest and its digest gone, IsManifestValid fails in MoveContentIfReady, so
      // files left in the temporary folder do not bring the same old content back.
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
  // An equal version is enough: application 1.4.0 is accepted by a manifest that asks for 1.4.0.
  return !(version < mManifest.GetMinAppVersion());
}

bool TReco::Update() {
  if (!mEnabled) return false;
  // Two done entries mean that both the manifest and its digest have arrived. The flag keeps the
  // content files, which use the same done list, from being taken for them.
  if (!mManifestProcessed && mDownloader.GetDone().size() >= 2) {
    // Empties the done list, so that the next tick does not process the same pair again, also when
    // the application turns out too old.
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
      mDownloader.SetMaxFileBytes(MaxFileBytes());
      for (const TRecoManifestEntry& entry : mManifest.GetEntries()) {
        const str local = str(kTempFolder.c_str()) + entry.mLocalPath;
        // Files already in the temporary folder with the right digest are not queued, so after a
        // restart or a small content change only missing or different ones are fetched.
        mDownloader.AddFile(mContentBase + entry.mLocalPath, local, entry.mPriority, entry.mChecksum);
      }
      mManifestProcessed = true;
      // The downloader paused itself when the manifest pair left its list empty, so it has to be
      // woken for the new files.
      mDownloader.SetPaused(false);
    } else {
      QL51::zvWriteWarning("the content manifest does not match its digest or cannot be read; it is fetched again");
      // The delay must be set before DownloadManifest, whose unpausing would otherwise request the
      // files at once and repeat that without a break while the server's pair does not match.
      mDownloader.Delay(kBadManifestDelayMs);
      DownloadManifest();
      return true;
    }
  }
  mDownloader.Update();
  return true;
}

void TReco::DownloadManifest() {
  // Also resets mManifestProcessed, without which Update would never look at the new pair.
  Clear();
  mDownloader.SetMaxFileBytes(MaxFileBytes());
  mDownloader.AddFile(mManifestUrl, kManifestFile, 0);
  // Queued last and therefore fetched first, the manifest following it.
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
  // Gives what Update last stored, so there can be an answer before a manifest arrives; false
  // without a store.
  return store && store->GetInt(kAppVersionTooOld, 0, -1) != 0;
}

bool TReco::MoveContentIfReady() {
  if (!mEnabled) return false;
  bool installed = false;
  // The cheap flag comes first, so content already installed is not digested again at each start.
  if (!GetLoadedFlag() && DoesDataHaveIntegrity() && MoveData()) {
    ScanForResources("distro");
    Raise(TEventManager::kContentInstalled);
    installed = true;
  }
  // Has to come after the installation: starting the download deletes the digest file, which the
  // flag, the integrity check and MoveData all read.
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
  // With files still pending, the temporary folder may be incomplete or the manifest about to be
  // replaced.
  if (!mDownloader.GetPending().empty()) return false;
  if (!IsManifestValid() || !mManifest.LoadManifest(kManifestFile)) return false;
  if (!AcceptsThisVersion()) return false;
  const uint64_t limit = MaxFileBytes();
  for (const TRecoManifestEntry& entry : mManifest.GetEntries()) {
    const str name = str(kTempFolder.c_str()) + entry.mLocalPath;
    QL51::TFile file;
    if (!file.Open(name, QL51::eFileModeRead)) return false;
    // The size is looked at before the digest, so an oversized file is refused without being read
    // through.
    if (file.Size() > limit) {
      ReportTooLarge(name.get_utf8(), limit);
      return false;
    }
    file.Close();
    TMd5Checksum digest;
    if (!CalculateMD5Checksum(name, &digest) || digest != entry.mChecksum) return false;
  }
  return true;
}

// Builds the new content beside the installed folder and swaps the two, so
// that the installed content (and the files registered from it) stays as
// it was until the new one is complete.
bool TReco::MoveData() {
  // Cleared first and set again only after the swap, so an installation cut off in between does
  // not count as done and is tried again at a later start.
  SetLoadedFlag(false);
  namespace fs = std::filesystem;
  const std::string installed = RealPath(kInstalledFolder);
  if (installed.empty()) return false;
  const std::string staging = installed + ".new";
  const std::string previous = installed + ".old";
  std::error_code error;
  // Leftovers of an interrupted run would otherwise mix with the new files or stand in the way of
  // the renames.
  fs::remove_all(staging, error);
  fs::remove_all(previous, error);
  if (!mManifest.LoadManifest(kManifestFile)) return false;
  fs::create_directories(staging, error);
  // A failed folder creation takes the same way out as a failed copy: a warning, the staging
  // folder removed, the installed content untouched.
  bool copied = !error;
  const uint64_t limit = MaxFileBytes();
  for (const TRecoManifestEntry& entry : mManifest.GetEntries()) {
    if (!copied) break;
    const std::string from = RealPath(kTempFolder + entry.mLocalPath.get_utf8());
    copied = !from.empty() && CopyVerified(from, staging + "/" + entry.mLocalPath.get_utf8(), entry.mChecksum, limit);
  }
  if (!copied) {
    QL51::zvWriteWarning("the downloaded content could not be installed; the installed content stays");
    fs::remove_all(staging, error);
    return false;
  }
  // False on a first installation, when there is nothing to move aside and nothing to put back.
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
    // A second code, since the way back is tried as far as it goes and its result changes nothing:
    // the method fails either way.
    std::error_code ignored;
    if (hadInstalled) fs::rename(previous, installed, ignored);
    fs::remove_all(staging, ignored);
    return false;
  }
  fs::remove_all(previous, error);
  // Names of files the new content no longer holds go back to what they
  // named before; the caller registers the new content.
  QL51::TFile::UnregisterDeepFolderResources((installed + "/").c_str());
  SetLoadedFlag(true);
  return true;
}

bool TReco::ScanForResources(const str& folder) {
  const std::string root = RealPath(kInstalledFolder) + "/";
  std::error_code error;
  const std::string content = root + folder.get_utf8() + "/";
  // A missing folder is skipped, so the scan also works before anything has been installed.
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
  // Merges only when the name resolves to a file under the installed folder. The slash at the end
  // of root matters: without it a path in the sibling "reco.new" would match as well.
  if (!strings.empty() && strings.compare(0, root.size(), root) == 0 && table->MergeStringTable("strings.xml")) {
    if (QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance()) manager->EnableStringTable(true);
  }
  // The results of these two merges are not used, so content without such texts does not make the
  // scan fail.
  table->MergeStringTable(str((kInstalledFolder + "/").c_str()) + folder + "/recostrings.xml");
  table->MergeStringTable("non_localized_strings.xml");
  return true;
}

bool TReco::GetLoadedFlag() {
  TMd5Checksum digest;
  QL51::TPrefsBase* store = Store();
  // The key is the digest's own text, so each manifest has its flag, and a changed manifest starts
  // as not installed.
  return store && LoadChecksumFromFile(kManifestDigestFile, &digest) && store->GetInt(str(digest), 0, -1) == 1;
}

void TReco::SetLoadedFlag(bool installed) {
  TMd5Checksum digest;
  QL51::TPrefsBase* store = Store();
  // Applies to whichever digest file is on disk at the moment; without one, or without a store,
  // nothing is saved.
  if (store && LoadChecksumFromFile(kManifestDigestFile, &digest)) store->SetInt(str(digest), installed ? 1 : 0, -1, true);
}

bool TReco::LoadChecksumFromFile(const str& name, TMd5Checksum* digest) {
  QL51::TFile file;
  if (!file.Open(name, QL51::eFileModeRead)) return false;
  char text[TMd5Checksum::kTextLength + 1] = {};
  // Only the first 32 characters are read, so a line end or file name after the digits does no
  // harm, while a shorter file fails. The extra zero in text ends the string.
  if (file.Read(text, TMd5Checksum::kTextLength) != static_cast<unsigned long>(TMd5Checksum::kTextLength)) return false;
  return digest->LoadFromBuffer(text);
}
