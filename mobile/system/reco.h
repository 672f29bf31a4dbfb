// Keeps a folder of downloadable content ("user:reco/") in step with the
// game's server. On the event bus's frame tick it fetches the server's
// manifest and its digest file, checks the one against the other, refuses
// content that needs a newer application, and fetches every listed file
// that is missing or changed into "user:recotemp/". Complete, verified
// content is installed only when the game asks (MoveContentIfReady, at
// start-up and when the map opens): it is copied file by file, each checked
// against the manifest as it is copied, into a new folder that then takes
// the installed folder's place, so a failed install leaves the installed
// content as it was. Its files under "distro/" (and, for a language other
// than "en", "recolocalization/<language>/") then override the bundle's
// files of the same names, and its "recostrings.xml" is merged into the
// string table; names the new content no longer holds go back to what they
// named before. Manifest entries that could reach outside the content
// folder, or that name scripts, packed archives or prefixed names, are
// refused, so content overrides data, never code or the user's own files.
// No content file may exceed the setting "reco:maxfilebytes" (64 MiB when
// unset): larger ones are stopped while they arrive and never installed.
// Off unless the configuration flag "reco" is on. Main thread only.
#pragma once

#include "system/file_list_downloader.h"
#include "system/reco_manifest.h"
#include "utilities/event_manager.h"
#include "zv/str.h"

class TReco : public TEventHandler {
 public:
  static constexpr unsigned kBadManifestDelayMs = 60000;

  // Makes the instance when there is none (on the profiles module's store,
  // which must exist) and returns it.
  static TReco* Create();
  // Null before Create and after Destroy.
  static TReco* GetInstance() { return msInstance; }
  static void Destroy();

  ~TReco() override;
  // The frame tick runs Update; other events are ignored.
  bool HandleEvent(const QL51::TEvent& event) override;

  // The per-frame step; false when off or when the application was found
  // too old in this step.
  bool Update();
  // Installs downloaded content when it is complete and verified, then
  // looks for a newer manifest; true when content was installed.
  bool MoveContentIfReady();
  // Whether the last manifest processed needs a newer application.
  bool IsAppTooOld();

  void DownloadManifest();
  void SetPaused(bool paused);
  void Clear();
  bool IsManifestValid();
  bool DoesDataHaveIntegrity();
  bool MoveData();
  bool ScanForResources(const QL51::str& folder);
  bool GetLoadedFlag();
  void SetLoadedFlag(bool installed);
  // Reads the first 32 characters of the file as a digest; false when the
  // file cannot be read or they are no digest.
  static bool LoadChecksumFromFile(const QL51::str& name, TMd5Checksum* digest);
  // The server base: the connector's table, with no server for an unknown
  // type.
  static QL51::str GetServerHostname();
  // Where the content's files are fetched from.
  const QL51::str& GetServerBaseUri() const { return mContentBase; }

  bool IsEnabled() const { return mEnabled; }
  const TFileListDownloader& GetDownloader() const { return mDownloader; }

 private:
  TReco();
  // Whether the manifest accepts this application's version ("version").
  bool AcceptsThisVersion() const;
  void Raise(int type);

  static TReco* msInstance;

  bool mEnabled = false;
  TRecoManifest mManifest;
  TFileListDownloader mDownloader;
  QL51::str mContentBase;
  QL51::str mManifestUrl;
  QL51::str mManifestDigestUrl;
  bool mManifestProcessed = false;
};
