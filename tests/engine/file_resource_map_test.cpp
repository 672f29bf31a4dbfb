// The resource map over a temporary bundle: which file wins for a name once
// the start-up scan and the overlays have run, the prefixes, enumeration, the
// ignore list, deletion and the refusal of names that leave their folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "core/files/file_locks.h"
#include "support/debug_capture.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"
#include "support/virtual_files.h"
#include "zv/file.h"
#include "zv/flat_file_writer.h"
#include "zv/platform.h"

using QL51::TFile;
using zvtest::Contents;

namespace {

// Writes the file, making the folders on its path first.
void WriteBytes(const std::string& path, const std::string& bytes) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    mkdir(path.substr(0, slash).c_str(), 0777);
  }
  zvtest::WriteFile(path, bytes);
}

bool OnDisk(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// A bundle laid out as the device has it, with the program's working folder
// inside it, scanned as the platform scans at start-up.
class ResourceMap : public testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(Bundle("assets/scripts/main.lua"), "assets main");
    WriteBytes(Bundle("assets/Sounds/Click.ogg"), "click");
    WriteBytes(Bundle("assets/both.txt"), "loose");
    WriteBytes(Bundle("assets/hi.png"), "assets hi");
    WriteBytes(Bundle("assets/loc.txt"), "assets loc");
    WriteBytes(Bundle("assets/secret.txt"), "secret");
    WriteBytes(Bundle("assets/.svn/entries"), "svn");
    std::string archive;
    QL51::BuildFlatFile({{"packed.txt", "archive"},
                         {"both.txt", "archive"},
                         {"Caps/Member.TXT", "caps"},
                         {"loc.txt", "archive loc"}},
                        &archive, nullptr);
    WriteBytes(Bundle("assets/data.zvp"), archive);
    WriteBytes(Bundle("assets_highres/hi.png"), "highres hi");
    WriteBytes(Bundle("localization/fr/loc.txt"), "fr loc");
    WriteBytes(Bundle("final.txt"), "Secret.txt\n__systemcursor__.png\tother.png\r\n");
    WriteBytes(mRoot.file("user/strings.xml"), "user strings");
    WriteBytes(mRoot.file("user/reco/x/y.png"), "reco");
    WriteBytes(mRoot.file("common/shared.txt"), "shared");
    WriteBytes(mRoot.file("outside.txt"), "outside");
    ASSERT_TRUE(mWorkingDir.Enter(Bundle("")));

    TFile::ShutDownFileSystem();
    TFile::InternalAddFileMask("-*", true);
    TFile::SetUserDataDirs(mRoot.file("user").c_str(), mRoot.file("common").c_str(), "");
    TFile::ScanForResources();
    TFile::ScanFolderForResources("localization/fr", ".");
    TFile::ScanFolderForResources("assets_highres", "");
  }

  void TearDown() override {
    TFile::ShutDownFileSystem();
    TFile::InternalAddFileMask("-*", true);
  }

  std::string Bundle(const std::string& name) const { return mRoot.file("bundle/" + name); }

  zvtest::TempDir mRoot;
  zvtest::WorkingDir mWorkingDir;
};

TEST_F(ResourceMap, LaterRegistrationsWin) {
  const struct {
    const char* name;
    const char* contents;
    const char* source;
  } cases[] = {
      {"scripts/main.lua", "assets main", "filesystem"},
      {"Scripts/Main.lua", "<missing>", ""},
      {"assets/scripts/main.lua", "assets main", "filesystem"},
      {"assets_x/main.lua", "<missing>", ""},
      {"sounds/click.ogg", "click", "filesystem"},
      {"packed.txt", "archive", "::assets/data.zvp"},
      {"caps/member.txt", "caps", "::assets/data.zvp"},
      {"both.txt", "loose", "filesystem"},         // loose file over its archive
      {"hi.png", "highres hi", "filesystem"},      // resolution overlay over assets
      {"loc.txt", "fr loc", "filesystem"},         // localisation over archive and assets
      {"secret.txt", "<missing>", ""},             // in the ignore list
      {".svn/entries", "<missing>", ""},           // version-control folders
      {"user:strings.xml", "user strings", "filesystem"},
      {"common:shared.txt", "shared", "filesystem"},
      {"::assets/scripts/main.lua", "assets main", "filesystem"},
      {"::assets/Sounds/Click.ogg", "click", "filesystem"},
      {"desktop:anything.txt", "<missing>", ""},  // no desktop folder
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Contents(c.name), c.contents) << c.name;
    EXPECT_STREQ(TFile::Source(c.name).get_utf8(), c.source) << c.name;
  }
}

TEST_F(ResourceMap, BuiltInCursorIsAMemoryFileThatTheIgnoreListCannotHide) {
  // Registered before the ignore list, which names it, was read.
  EXPECT_STREQ(TFile::Source("__systemcursor__.png").get_utf8(), "memoryfile");
  const std::string png = Contents("__systemcursor__.png");
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // A second start-up scan keeps the registration.
  TFile::ScanForResources();
  EXPECT_EQ(Contents("__systemcursor__.png"), png);
}

TEST_F(ResourceMap, EnumeratesVirtualFolders) {
  auto list = [](const char* folder, bool recursive) {
    std::string names;
    QL51::str name;
    while (TFile::GetNextFile(folder, &name, recursive)) names += std::string(name.get_utf8()) + " ";
    return names;
  };
  EXPECT_EQ(list("user:", false), "user:strings.xml ");
  EXPECT_EQ(list("user:", true), "user:reco/x/y.png user:strings.xml ");
  EXPECT_EQ(list("common:", false), "common:shared.txt ");
  EXPECT_EQ(list("scripts/", false), "scripts/main.lua ");
  EXPECT_EQ(list("nothing:", true), "");
}

TEST_F(ResourceMap, UserFolderNamesAreCachedOnceTranslated) {
  EXPECT_FALSE(TFile::Exists("user:new/save.dat"));
  TFile* file = zv_open("user:new/save.dat", 1);  // creates the missing folder
  ASSERT_NE(file, nullptr);
  zv_close(file);
  EXPECT_TRUE(OnDisk(mRoot.file("user/new/save.dat")));
  EXPECT_TRUE(TFile::Exists("user:new/save.dat"));
  EXPECT_TRUE(TFile::DeleteFile("user:new/save.dat"));
  EXPECT_FALSE(OnDisk(mRoot.file("user/new/save.dat")));
  EXPECT_FALSE(TFile::Exists("user:new/save.dat"));
}

TEST_F(ResourceMap, DeletesOnlyUserFilesAndMemoryRegistrations) {
  EXPECT_FALSE(TFile::DeleteFile("common:shared.txt"));
  EXPECT_TRUE(OnDisk(mRoot.file("common/shared.txt")));
  EXPECT_FALSE(TFile::DeleteFile("packed.txt"));
  EXPECT_FALSE(TFile::DeleteFile("scripts/main.lua"));
  EXPECT_TRUE(OnDisk(Bundle("assets/scripts/main.lua")));

  static char block[] = "in memory";
  TFile::AddMemoryFile("Block.BIN", block, sizeof block - 1);
  EXPECT_EQ(Contents("block.bin"), "in memory");
  EXPECT_FALSE(TFile::Exists("Block.BIN"));
  EXPECT_TRUE(TFile::DeleteFile("block.bin"));
  EXPECT_FALSE(TFile::Exists("block.bin"));
  EXPECT_STREQ(block, "in memory");

  // Registration lower-cases the name; removal takes it as given.
  TFile::AddMemoryFile("Block.BIN", block, sizeof block - 1);
  TFile::AddMemoryFile("Block.BIN", nullptr, 0);
  EXPECT_TRUE(TFile::Exists("block.bin"));
  TFile::AddMemoryFile("block.bin", nullptr, 0);
  EXPECT_FALSE(TFile::Exists("block.bin"));
}

TEST_F(ResourceMap, NamesMayNotLeaveTheirFolder) {
  zvtest::DebugCapture capture;
  const std::string outside = mRoot.file("outside.txt");
  const std::string absolute = "::" + outside;
  const char* names[] = {
      "user:../outside.txt",        "user:reco/../../outside.txt", "common:../outside.txt",
      "common:..\\outside.txt",     "::../outside.txt",            absolute.c_str(),
      "desktop:outside.txt",        "assets/user:../outside.txt",  "assets/::../outside.txt",
  };
  for (const char* name : names) {
    EXPECT_FALSE(TFile::Exists(name)) << name;
    EXPECT_EQ(zv_open(name, 0), nullptr) << name;
    EXPECT_EQ(zv_open(name, 1), nullptr) << name;
    EXPECT_EQ(zv_open(name, 2), nullptr) << name;
    EXPECT_FALSE(TFile::DeleteFile(name)) << name;
    EXPECT_TRUE(TFile::Source(name).empty()) << name;
    QL51::str entry;
    EXPECT_FALSE(TFile::GetNextFile(name, &entry, true)) << name;
  }
  const std::string log = capture.Text();
  // Nothing was truncated or created outside.
  EXPECT_EQ(zvtest::ReadFile(outside), "outside");
  EXPECT_NE(log.find("refused"), std::string::npos) << log;
  EXPECT_NE(log.find("ERROR: no folder behind \"desktop:\""), std::string::npos) << log;

  // Names that merely contain dots stay usable.
  TFile* file = zv_open("user:save..bak", 1);
  EXPECT_NE(file, nullptr);
  zv_close(file);
}

TEST_F(ResourceMap, DesktopNamesWorkOnceADesktopFolderIsSet) {
  WriteBytes(mRoot.file("desk/note.txt"), "note");
  TFile::SetUserDataDirs(mRoot.file("user").c_str(), mRoot.file("common").c_str(), mRoot.file("desk").c_str());
  EXPECT_EQ(Contents("desktop:note.txt"), "note");
}

TEST_F(ResourceMap, ActiveXModeLeavesTheDataFoldersUnscanned) {
  TFile::ShutDownFileSystem();
  QL51::TPlatform::SetConfig("activex", "1");
  TFile::ScanForResources();
  QL51::TPlatform::SetConfig("activex", "");
  QL51::str name;
  EXPECT_FALSE(TFile::GetNextFile("user:", &name, true));
  EXPECT_EQ(Contents("scripts/main.lua"), "assets main");
}

// Downloaded content lies in the user folder: fetched into "recotemp",
// installed into "reco" (staged beside it while an install swaps it in).
// Archives found there are data and never indexed; the user folder's own
// archives still are.
TEST_F(ResourceMap, ArchivesOfDownloadedContentAreNeverIndexed) {
  const auto pack = [](const std::string& member, const std::string& text) {
    std::string archive;
    QL51::BuildFlatFile({{member, text}}, &archive, nullptr);
    return archive;
  };
  for (const char* folder : {"reco/distro", "recotemp/distro", "reco.new/distro", "reco.old", "recotemp"}) {
    WriteBytes(mRoot.file("user/" + std::string(folder) + "/evil.zvp"), pack("scripts/main.lua", folder));
  }
  WriteBytes(mRoot.file("user/own.zvp"), pack("own.txt", "own"));
  TFile::ShutDownFileSystem();
  TFile::ScanForResources();
  EXPECT_EQ(Contents("scripts/main.lua"), "assets main");
  EXPECT_EQ(Contents("own.txt"), "own");
}

// The deep scan registers downloaded content: data only, never a name the
// engine runs as a script or indexes as an archive, nor one with a prefix.
// Unregistering gives every name back what it had before.
TEST_F(ResourceMap, DeepScanRegistersDataOnlyAndGivesNamesBackWhenUnregistered) {
  const std::string root = mRoot.file("user/reco/distro") + "/";
  WriteBytes(root + "hi.png", "content hi");
  WriteBytes(root + "Extra/New.txt", "new");
  WriteBytes(root + "scripts/main.lua", "content main");
  WriteBytes(root + "scripts/MAIN.LUA", "content main");
  WriteBytes(root + "Pack.ZVP", "content archive");
  WriteBytes(root + "user:strings.xml", "content strings");
  WriteBytes(root + "x/common:shared.txt", "content shared");
  WriteBytes(root + "::outside.txt", "content outside");
  ASSERT_EQ(Contents("user:strings.xml"), "user strings");
  zvtest::DebugCapture capture;
  TFile::ScanDeepFolderForResources(root.c_str(), "");
  const struct {
    const char* name;
    const char* registered;
    const char* unregistered;
  } cases[] = {
      {"hi.png", "content hi", "highres hi"},
      {"extra/new.txt", "new", "<missing>"},
      {"scripts/main.lua", "assets main", "assets main"},
      {"pack.zvp", "<missing>", "<missing>"},
      {"user:strings.xml", "user strings", "user strings"},
      {"x/common:shared.txt", "<missing>", "<missing>"},
      {"::outside.txt", "<missing>", "<missing>"},
  };
  for (const auto& c : cases) EXPECT_EQ(Contents(c.name), c.registered) << c.name;
  EXPECT_NE(capture.Text().find("user:strings.xml"), std::string::npos) << capture.Text();

  TFile::UnregisterDeepFolderResources(root.c_str());
  for (const auto& c : cases) EXPECT_EQ(Contents(c.name), c.unregistered) << c.name;
  // Registered again, then given back again.
  TFile::ScanDeepFolderForResources(root.c_str(), "");
  EXPECT_EQ(Contents("hi.png"), "content hi");
  TFile::UnregisterDeepFolderResources(root.c_str());
  EXPECT_EQ(Contents("hi.png"), "highres hi");
}

TEST(IgnoreList, TokensAreLowerCasedAndDashStarClears) {
  EXPECT_TRUE(TFile::InternalAddFileMask("a.png B.PNG -* c.png", true));
  EXPECT_TRUE(TFile::FileAllowed("a.png"));
  EXPECT_TRUE(TFile::FileAllowed("b.png"));
  EXPECT_FALSE(TFile::FileAllowed("c.png"));
  EXPECT_FALSE(TFile::InternalAddFileMask("C.PNG", false));
  EXPECT_TRUE(TFile::FileAllowed("c.png"));
}

TEST(FileLocks, TakingTheMapLockInsideAnotherIsReported) {
  using QL51::EFileLock;
  using QL51::TFileLock;
  zvtest::DebugCapture capture;
  {
    TFileLock map(EFileLock::eResourceMap);
    TFileLock list(EFileLock::eFlatFiles);
    TFileLock mapAgain(EFileLock::eResourceMap);  // already held: fine
  }
  EXPECT_EQ(capture.Text(), "");
  capture.Clear();
  {
    TFileLock ignored(EFileLock::eIgnoredFiles);
    TFileLock map(EFileLock::eResourceMap);
  }
  EXPECT_NE(capture.Text().find("lock order"), std::string::npos);
}

// Readers on other threads open archive members, memory blocks and disk
// files while the main thread rescans: no deadlock, no lock taken out of
// order, and every read sees whole data.
TEST_F(ResourceMap, ReadersAndScansRunTogether) {
  zvtest::DebugCapture capture;
  std::atomic<bool> stop{false};
  std::atomic<int> badReads{0};
  auto reader = [&] {
    while (!stop) {
      for (const char* name : {"packed.txt", "caps/member.txt", "scripts/main.lua", "user:strings.xml"}) {
        const std::string got = Contents(name);
        if (got != "<missing>" && got != "archive" && got != "caps" && got != "assets main" &&
            got != "user strings") {
          ++badReads;
        }
      }
      TFile::Source("packed.txt");
    }
  };
  std::vector<std::future<void>> readers;
  for (int i = 0; i < 3; ++i) readers.push_back(std::async(std::launch::async, reader));
  for (int i = 0; i < 30; ++i) {
    TFile::ScanForResources();
    TFile::ScanFolderForResources("assets_highres", "");
  }
  stop = true;
  for (auto& r : readers) {
    if (r.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      ADD_FAILURE() << "file system deadlocked";
      std::_Exit(1);
    }
  }
  const std::string log = capture.Text();
  EXPECT_EQ(badReads, 0);
  EXPECT_EQ(log.find("lock order"), std::string::npos) << log;
}

}  // namespace
