// Arbitrary bytes as a content manifest, installed: every entry the
// manifest accepts is laid out in a scratch user folder as the content
// updater would download and install it, each file a packed archive whose
// member would replace the bundle's start-up script. The start-up scan of
// the user folder and the content updater's scans of the installed folders
// then run over it. Whatever the manifest says, no archive found there is
// indexed and no name the content registers is a script, an archive or a
// prefixed name.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "system/reco_manifest.h"
#include "zv/downloaded_content.h"
#include "zv/file.h"
#include "zv/flat_file_writer.h"

namespace {

namespace fs = std::filesystem;

// More entries only repeat the work.
const size_t kMaxEntries = 32;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

const std::string& UserFolder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/zv-fuzz-reco-XXXXXX";
    const char* made = mkdtemp(pattern);
    Check(made != nullptr);
    return std::string(made);
  }();
  return folder;
}

const std::string& ArchiveBytes() {
  static const std::string bytes = [] {
    std::string archive;
    QL51::BuildFlatFile({{"scripts/main.lua", "downloaded code"}}, &archive, nullptr);
    return archive;
  }();
  return bytes;
}

void Lay(const fs::path& file) {
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  if (error) return;
  std::ofstream(file, std::ios::binary) << ArchiveBytes();
}

// Every name the resource map holds must be one the content may take, or a
// prefixed name of the user folder itself; no archive member is registered.
void CheckMap() {
  QL51::str name;
  while (QL51::TFile::GetNextFile("", &name, true)) {
    const std::string key = name.get_utf8();
    const std::string target = QL51::TFile::TranslateResource(name, false).get_utf8();
    Check(target.empty() || target[0] != '@');
    if (key.compare(0, 5, "user:") == 0) continue;
    Check(QL51::RefusedContentName(key.data(), key.size()) == nullptr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  const std::string& user = UserFolder();
  TRecoManifest manifest;
  manifest.ParseManifest(reinterpret_cast<const char*>(data), size);

  size_t laid = 0;
  for (const TRecoManifestEntry& entry : manifest.GetEntries()) {
    if (laid++ == kMaxEntries) break;
    const std::string path = entry.mLocalPath.get_utf8();
    Lay(fs::path(user) / QL51::kDownloadFolder / path);
    Lay(fs::path(user) / QL51::kContentFolder / path);
  }

  QL51::TFile::ShutDownFileSystem();
  QL51::TFile::SetUserDataDirs(user.c_str(), "", "");
  QL51::TFile::ScanFolderForResources(user.c_str(), "user:");
  const fs::path installed = fs::path(user) / QL51::kContentFolder;
  std::error_code error;
  if (fs::is_directory(installed / "distro", error)) {
    QL51::TFile::ScanDeepFolderForResources((installed / "distro").string().append("/").c_str(), "");
  }
  for (fs::directory_iterator it(installed / "recolocalization", error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_directory(error)) QL51::TFile::ScanDeepFolderForResources((it->path().string() + "/").c_str(), "");
  }
  CheckMap();
  QL51::TFile::UnregisterDeepFolderResources((installed.string() + "/").c_str());
  CheckMap();

  QL51::TFile::ShutDownFileSystem();
  for (const fs::directory_entry& child : fs::directory_iterator(user, error)) fs::remove_all(child.path(), error);
  return 0;
}
