// The content updater against a real content server on 127.0.0.1 (digest
// file, manifest, content files) on the virtual clock, over the engine's
// services with a small bundle whose image and text the content overrides.
#include "system/reco.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "profiles/profiles_module.h"
#include "support/debug_capture.h"
#include "support/engine_services.h"
#include "support/file_bytes.h"
#include "support/http_recorder.h"
#include "support/sanitizers.h"
#include "support/virtual_clock.h"
#include "utilities/event_manager.h"
#include "zv/file.h"
#include "zv/platform.h"
#include "zv/string_table.h"

namespace {

// The folder in this path follows the "gamehandle" and "reco:contentversion" settings made in
// SetUp, so they must change together. It has to stay an array, because Paths() takes its length
// with sizeof.
const char kBase[] = "/reco/assets/spindrell/1.0/";

#if defined(ZV_TEST_ASAN)
// The sanitizer runtime's allocation hooks (the compiler ships no header).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAllocate)(const volatile void*, size_t),
                                                          void (*onFree)(const volatile void*));
#endif

// The largest single block allocated while recording is on. Only the
// sanitizer build's allocator reports its allocations.
std::atomic<bool> gRecordAllocations{false};
// Reset by the test just before recording starts. Both variables are atomic because allocations on
// other threads reach the hook too.
std::atomic<size_t> gLargestAllocation{0};

bool WatchAllocations() {
#if defined(ZV_TEST_ASAN)
  // The static runs the installation once per process, so a second call doesn't add another pair
  // of hooks.
  static const bool installed = [] {
    return __sanitizer_install_malloc_and_free_hooks(
               [](const volatile void*, size_t size) {
                 // This runs inside the allocator, so it touches nothing but the two atomics and
                 // allocates nothing itself.
                 if (gRecordAllocations && size > gLargestAllocation) gLargestAllocation = size;
               },
               [](const volatile void*) {}) != 0;
  }();
  return installed;
#else
  return false;
#endif
}

// The first of each pair is the label and the second its text. Both go into the XML unescaped, so
// rows must not contain "<" or "&".
std::string StringTableXml(const std::vector<std::pair<std::string, std::string>>& rows) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Workbook><Worksheet Name=\"Strings\"><Table>\n";
  for (const auto& row : rows) {
    xml += "<Row><Cell><Data Type=\"String\">" + row.first + "</Data></Cell><Cell><Data Type=\"String\">" +
           row.second + "</Data></Cell></Row>\n";
  }
  return xml + "</Table></Worksheet></Workbook>\n";
}

// The stream doesn't create folders, so the parents are made first. It is a temporary that closes
// at the end of the statement, so the whole file is on disk when this returns.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Records the updater's events on the bus.
class EventLog : public TEventHandler {
 public:
  // Types are kept in order of arrival, repeats included, so comparing the whole vector also
  // catches an event sent twice.
  bool HandleEvent(const QL51::TEvent& event) override {
    types.push_back(static_cast<int>(event.mType));
    return true;
  }
  std::vector<int> types;
};

// The path is relative to kBase and goes unchanged into both the server's answer and the manifest
// line. The bytes are what is served and digested.
struct ContentFile {
  std::string path;
  std::string bytes;
};

class ContentTest : public testing::Test {
 protected:
  // The updater is not created here, so that a test can first publish content, change settings or
  // lay out files. Each test calls TReco::Create() itself.
  void SetUp() override {
    // A failed assertion leaves SetUp with no services, a state that TearDown checks for.
    ASSERT_NE(server.Port(), 0);
    services.reset(new zvtest::EngineServices(zvtest::EngineServices::kAllServices, [this](const std::string& home,
                                                                                          const std::string& bundle) {
      WriteFile(bundle + "/assets/title.png", "bundle image");
      WriteFile(bundle + "/assets/strings.xml", StringTableXml({{"lblTitle", "Bundle title"}, {"lblOther", "Other"}}));
      if (!localizations.empty()) {
        WriteFile(bundle + "/Info.plist",
                  "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleLocalizations</key><array>" +
                      localizations + "</array></dict></plist>");
      }
      if (prepare) prepare(home + "/Documents");
    }));
    QL51::TPlatform::SetConfig("reco", "1");
    QL51::TPlatform::SetConfig("servertype", "SERVER_PROD");
    QL51::TPlatform::SetConfig("prodserver", (server.Site() + "/").c_str());
    QL51::TPlatform::SetConfig("gamehandle", "spindrell");
    QL51::TPlatform::SetConfig("reco:contentversion", "1.0");
    QL51::TPlatform::SetConfig("reco:mincontentversion", "0.0.0");
    // The version that "{reco-app-min-version ...}" is held against: 1.3.0 refuses this
    // application, while 1.2.9 accepts it.
    QL51::TPlatform::SetConfig("version", "1.2.9");
    ASSERT_TRUE(TProfilesModule::Create());
    TEventManager::Create();
    TEventManager::GetInstance()->RegisterEventHandler(&events, TEventManager::kApplicationTooOld);
    TEventManager::GetInstance()->RegisterEventHandler(&events, TEventManager::kContentInstalled);
  }
  void TearDown() override {
    // Also covers a second call: the localized test tears down inside its loop, and the framework
    // then does so again with the services already gone.
    if (!services) return;
    // The updater goes before the event manager, the profiles and the services, the reverse of the
    // order in which they were made.
    TReco::Destroy();
    TEventManager::GetInstance()->UnregisterEventHandler(&events);
    TEventManager::Destroy();
    TProfilesModule::Destroy();
    services.reset();
  }

  // What the content server offers: the files, and a manifest listing them
  // after the given directives, with its digest file (right or not).
  void Publish(const std::vector<ContentFile>& files, const std::string& directives = "", bool rightDigest = true,
               const std::string& moreLines = "") {
    std::string manifest = "-content for the tests\n" + directives;
    for (const ContentFile& file : files) {
      // The counter runs on across calls, so a second Publish writes "f2" and "f3" rather than
      // overwriting the "f0" and "f1" that earlier answers name.
      const std::string stored = server.Dir().file("f" + std::to_string(published++));
      WriteFile(stored, file.bytes);
      server.Answer(kBase + file.path, {200, {}, "", stored, {}});
      // One line per file, in the form path, MD5 in hex, 1. The digest is taken from the bytes in
      // memory, the same ones written to the served file.
      manifest += file.path + "," + QL51::str(TMd5Checksum::Of(file.bytes.data(), file.bytes.size())).get_utf8() + ",1\n";
    }
    manifest += moreLines + "{reco-end-of-manifest}\n";
    server.Answer(std::string(kBase) + "recomanifest.txt", {200, {}, manifest, "", {}});
    // The digest covers the directives, the extra lines and the end marker, so it is taken after
    // the manifest is complete. The wrong one has the right length, so the mismatch lies in its
    // value.
    const std::string digest = rightDigest ? QL51::str(TMd5Checksum::Of(manifest.data(), manifest.size())).get_utf8()
                                           : std::string(32, '0');
    server.Answer(std::string(kBase) + "recomanifestmd5.txt", {200, {}, digest + "\n", "", {}});
  }
  // The string table holds "lblTitle" alone, which lets a test see that "lblOther" still comes
  // from the bundle after an install.
  std::vector<ContentFile> FirstContent() {
    return {{"distro/title.png", "downloaded image"},
            {"distro/recostrings.xml", StringTableXml({{"lblTitle", "Downloaded title"}})}};
  }

  // The updater does its work on frame ticks from the bus, so in these tests requests move on only
  // while something calls this.
  void Tick() {
    TEventManager::GetInstance()->HandleEvent(QL51::TEvent(TEventManager::kFrameTick, 0, QL51::TPoint(0, 0), 0));
  }
  // The condition is tested before the first tick, so one that already holds costs none. The
  // deadline uses real time because the virtual clock moves by Advance(), and real sockets need
  // real milliseconds to answer.
  bool TickUntil(const std::function<bool()>& done, int ms = 20000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // The condition never holds, so this runs for the full time and its false result means nothing.
  // It gives an unwanted request the chance to show up before a test checks that there was none.
  void TickFor(int ms) {
    TickUntil([] { return false; }, ms);
  }
  // Ticks until every file of the manifest is in the temporary folder.
  bool Downloaded(size_t requests) {
    // The request count is a total over the server's whole log: 4 for digest, manifest and two
    // files, then 6 after another look at digest and manifest. Without it, an updater that has not
    // begun yet could pass as finished, since its list of pending files may be empty too.
    return TickUntil([&] {
      return server.RequestList().size() >= requests && TReco::GetInstance()->GetDownloader().IsPaused() &&
             TReco::GetInstance()->GetDownloader().GetPending().empty();
    });
  }
  std::vector<std::string> Paths() {
    std::vector<std::string> paths;
    // sizeof counts the terminating zero, so 28 - 1 = 27 characters are cut and
    // "/reco/assets/spindrell/1.0/recomanifest.txt" becomes "recomanifest.txt". A request path
    // shorter than that would make substr throw.
    for (const auto& request : server.RequestList()) paths.push_back(request.path.substr(sizeof kBase - 1));
    return paths;
  }
  std::string Text(const char* label) {
    return QL51::TPlatform::GetInstance()->GetStringTable()->GetString(label, 0, nullptr).get_utf8();
  }
  // The bytes the resource map resolves a name to.
  std::string Resolved(const char* name) {
    // Comparing bytes instead of paths shows which copy of the file wins, wherever it is stored.
    return zvtest::ReadFile(QL51::TFile::TranslateResource(name, true).get_utf8());
  }
  std::string User(const std::string& name) { return services->UserDir() + "/" + name; }

  // Declared before the server and the services, so it is in place when they are built and
  // outlives them.
  zvtest::VirtualClock clock;
  zvtest::HttpRecorder server;
  std::unique_ptr<zvtest::EngineServices> services;
  // Holds ready "<string>" elements for the property list. It must be filled before
  // ContentTest::SetUp runs; when empty, no property list is written.
  std::string localizations;
  // Lays out files in the user folder before the services start.
  std::function<void(const std::string& userDir)> prepare;
  EventLog events;
  int published = 0;
};

TEST_F(ContentTest, DownloadedContentIsInstalledOnceAndOverridesTheBundle) {
  Publish(FirstContent());
  // A text merged earlier from another file.
  WriteFile(User("stringsextra.xml"), StringTableXml({{"lblExtra", "Extra"}}));
  ASSERT_TRUE(QL51::TPlatform::GetInstance()->GetStringTable()->MergeStringTable("user:stringsextra.xml"));
  ASSERT_TRUE(TReco::Create());
  ASSERT_TRUE(Downloaded(4));
  // The digest file first, then the manifest, then the files last first.
  EXPECT_EQ(Paths(), (std::vector<std::string>{"recomanifestmd5.txt", "recomanifest.txt", "distro/recostrings.xml",
                                               "distro/title.png"}));
  // Downloading alone changes nothing the game sees: the files wait in "recotemp" while names
  // still resolve to the bundle, until MoveContentIfReady() is called.
  EXPECT_EQ(zvtest::ReadFile(User("recotemp/distro/title.png")), "downloaded image");
  EXPECT_EQ(Resolved("title.png"), "bundle image");
  EXPECT_EQ(Text("lblTitle"), "Bundle title");
  EXPECT_TRUE(events.types.empty());

  EXPECT_TRUE(TReco::GetInstance()->MoveContentIfReady());
  EXPECT_EQ(events.types, std::vector<int>{TEventManager::kContentInstalled});
  EXPECT_EQ(Resolved("title.png"), "downloaded image");
  EXPECT_EQ(Text("lblTitle"), "Downloaded title");
  // These two labels are not in the downloaded table, so the install has to merge over the
  // existing texts rather than replace them.
  EXPECT_EQ(Text("lblOther"), "Other");
  EXPECT_EQ(Text("lblExtra"), "Extra");

  // The same manifest again: nothing more is installed; the manifest is
  // looked for again.
  ASSERT_TRUE(Downloaded(6));
  EXPECT_FALSE(TReco::GetInstance()->MoveContentIfReady());
  EXPECT_EQ(events.types.size(), 1u);
}

TEST_F(ContentTest, AManifestNeedingANewerApplicationFetchesNoFile) {
  Publish(FirstContent(), "{reco-app-min-version 1.3.0}\n");
  ASSERT_TRUE(TReco::Create());
  EXPECT_FALSE(TReco::GetInstance()->IsAppTooOld());
  // Waits for the event instead of Downloaded(), because a refused manifest leads to no file
  // requests.
  ASSERT_TRUE(TickUntil([&] { return !events.types.empty(); }));
  EXPECT_EQ(events.types, std::vector<int>{TEventManager::kApplicationTooOld});
  EXPECT_TRUE(TReco::GetInstance()->IsAppTooOld());
  TickFor(300);
  EXPECT_EQ(Paths(), (std::vector<std::string>{"recomanifestmd5.txt", "recomanifest.txt"}));

  // A later manifest that accepts this version clears the flag; the
  // content of the refused one is never installed.
  Publish(FirstContent(), "{reco-app-min-version 1.2.9}\n");
  // No tick has run since the second Publish, so the updater still knows just the refused manifest
  // here.
  EXPECT_FALSE(TReco::GetInstance()->MoveContentIfReady());
  EXPECT_EQ(Resolved("title.png"), "bundle image");
  // Two requests for the refused manifest plus digest, manifest and two files make 6. A lowest
  // version equal to the application's own, 1.2.9, is accepted.
  ASSERT_TRUE(Downloaded(6));
  EXPECT_FALSE(TReco::GetInstance()->IsAppTooOld());
}

// Complete, verified content whose manifest asks for a newer application
// stays uninstalled, however it reached the temporary folder.
TEST_F(ContentTest, DownloadedContentNeedingANewerApplicationIsNotInstalled) {
  // With no server to answer, what lies in the user folder is all the updater has to work with.
  QL51::TPlatform::SetConfig("prodserver", zvtest::RefusingSite().c_str());
  const std::string image = "downloaded image";
  const struct {
    const char* lowest;
    bool installed;
  } cases[] = {{"1.3.0", false}, {"1.2.9", true}};
  // The refused case comes first: an image installed by the other one would stay in "reco" and
  // spoil the check that nothing is there.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lowest);
    TReco::Destroy();
    const std::string manifest = std::string("{reco-app-min-version ") + c.lowest + "}\ndistro/title.png," +
                                 QL51::str(TMd5Checksum::Of(image.data(), image.size())).get_utf8() +
                                 ",1\n{reco-end-of-manifest}\n";
    WriteFile(User("recomanifest.txt"), manifest);
    WriteFile(User("recomanifestmd5.txt"),
              QL51::str(TMd5Checksum::Of(manifest.data(), manifest.size())).get_utf8());
    WriteFile(User("recotemp/distro/title.png"), image);
    ASSERT_TRUE(TReco::Create());
    // MoveContentIfReady() is not called here: TReco::Create() itself installs complete content
    // that it finds waiting.
    EXPECT_EQ(std::filesystem::exists(User("reco/distro/title.png")), c.installed);
    EXPECT_EQ(Resolved("title.png"), c.installed ? image : "bundle image");
  }
}

TEST_F(ContentTest, AManifestThatFailsItsDigestIsFetchedAgainAfter60Seconds) {
  Publish(FirstContent(), "", false);
  ASSERT_TRUE(TReco::Create());
  ASSERT_TRUE(TickUntil([&] { return server.RequestList().size() == 2; }));
  // Lets the updater take in both answers and begin its wait before the clock moves.
  TickFor(300);
  clock.Advance(59999);
  TickFor(300);
  EXPECT_EQ(Paths().size(), 2u);
  Publish(FirstContent());
  // 59999 + 1 makes exactly 60000 ms. The right digest was published just before, so this second
  // look succeeds.
  clock.Advance(1);
  ASSERT_TRUE(Downloaded(6));
  EXPECT_EQ(Paths(), (std::vector<std::string>{"recomanifestmd5.txt", "recomanifest.txt", "recomanifestmd5.txt",
                                               "recomanifest.txt", "distro/recostrings.xml", "distro/title.png"}));
}

TEST_F(ContentTest, OnlyFilesInTheTemporaryFolderCountAsDownloaded) {
  // The file's digest is the bundle's own "title.png", which the resource
  // map finds; but only the temporary folder is installed.
  Publish({{"title.png", "bundle image"}, {"distro/recostrings.xml", StringTableXml({{"lblTitle", "New"}})}});
  ASSERT_TRUE(TReco::Create());
  ASSERT_TRUE(Downloaded(4));
  ASSERT_TRUE(std::filesystem::remove(User("recotemp/title.png")));
  EXPECT_FALSE(TReco::GetInstance()->DoesDataHaveIntegrity());
  // One missing file holds back the whole set, the downloaded string table included.
  EXPECT_FALSE(TReco::GetInstance()->MoveContentIfReady());
  EXPECT_FALSE(std::filesystem::exists(User("reco")));
}

TEST_F(ContentTest, EntriesThatLeaveTheContentFolderOrNameCodeArchivesOrPrefixesAreNeverFetched) {
  zvtest::DebugCapture debug;
  // Well formed, 32 hex digits, so the entries are refused for their paths and not for a malformed
  // digest.
  const std::string digest(32, 'a');
  // One entry for each rule: climbing out with "..", script code, an archive whose ending is in
  // capitals, and a resource prefix in the middle of a path.
  const std::vector<std::string> refused = {"../escape.png", "distro/main.lua", "distro/pack.ZVP",
                                            "distro/user:prefsdb.dat"};
  std::string lines;
  for (const std::string& path : refused) lines += path + "," + digest + ",1\n";
  Publish(FirstContent(), "", true, lines);
  ASSERT_TRUE(TReco::Create());
  ASSERT_TRUE(Downloaded(4));
  // Refused entries are left out of the completeness check too, otherwise they would block the
  // install of the two good files.
  EXPECT_TRUE(TReco::GetInstance()->MoveContentIfReady());
  EXPECT_EQ(Paths().size(), 4u);
  for (const std::string& path : refused) EXPECT_TRUE(debug.Contains("\"" + path + "\" is refused")) << debug.Text();
  EXPECT_FALSE(std::filesystem::exists(User("escape.png")));
  EXPECT_FALSE(std::filesystem::exists(User("reco/distro/main.lua")));
  EXPECT_EQ(Resolved("title.png"), "downloaded image");
}

TEST_F(ContentTest, AnInstallWhoseCopyFailsLeavesTheInstalledContent) {
  Publish(FirstContent());
  ASSERT_TRUE(TReco::Create());
  ASSERT_TRUE(Downloaded(4));
  // The next manifest is published before the first is installed, which
  // looks for it.
  const std::string big(64 << 10, 'x');
  Publish({{"distro/title.png", big}, {"distro/recostrings.xml", StringTableXml({{"lblTitle", "Second title"}})}});
  ASSERT_TRUE(TReco::GetInstance()->MoveContentIfReady());
  ASSERT_TRUE(Downloaded(8));

  // Files may not grow past 16 KB: the new image cannot be copied.
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write fails with an error that the updater can handle.
  void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Lowers the soft limit alone, since a process without privileges could not raise the hard limit
  // again.
  small.rlim_cur = 16 << 10;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool installed = TReco::GetInstance()->MoveContentIfReady();
  // The limit holds for the whole process, so it is lifted before any check runs.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  EXPECT_FALSE(installed);
  EXPECT_EQ(events.types.size(), 1u);
  EXPECT_EQ(Resolved("title.png"), "downloaded image");
  EXPECT_EQ(zvtest::ReadFile(User("reco/distro/title.png")), "downloaded image");
  EXPECT_EQ(Text("lblTitle"), "Downloaded title");
  // The name of the folder that a new install is built in; a failed one must not leave it behind.
  EXPECT_FALSE(std::filesystem::exists(User("reco.new")));

  // The next try, with room again, installs it.
  ASSERT_TRUE(Downloaded(10));
  // Downloaded(10) allows for 8 earlier requests plus digest and manifest. The two files were
  // still in "recotemp", so they did not have to come again.
  EXPECT_TRUE(TReco::GetInstance()->MoveContentIfReady());
  // Written as a plain truth check so that a failure doesn't print 64 KB of text.
  EXPECT_TRUE(Resolved("title.png") == big);
  EXPECT_EQ(Text("lblTitle"), "Second title");
}

TEST_F(ContentTest, AFileThatNewContentDropsGivesTheBundleItsOwnCopyBack) {
  Publish(FirstContent());
  ASSERT_TRUE(TReco::Create());
  ASSERT_TRUE(Downloaded(4));
  Publish({{"distro/recostrings.xml", StringTableXml({{"lblTitle", "Second title"}})}});
  ASSERT_TRUE(TReco::GetInstance()->MoveContentIfReady());
  ASSERT_EQ(Resolved("title.png"), "downloaded image");
  // 4 requests for the first content, then digest, manifest and the single remaining file make 7.
  ASSERT_TRUE(Downloaded(7));
  ASSERT_TRUE(TReco::GetInstance()->MoveContentIfReady());
  EXPECT_EQ(Text("lblTitle"), "Second title");
  EXPECT_FALSE(std::filesystem::exists(User("reco/distro/title.png")));
  EXPECT_EQ(Resolved("title.png"), "bundle image");
}

// The limit is a setting; files above it are stopped while they arrive and
// refused when found in the temporary folder, so they are never installed.
TEST_F(ContentTest, FilesAboveTheSizeLimitAreNeitherFetchedNorInstalled) {
  QL51::TPlatform::SetConfig("reco:maxfilebytes", "1000");
  zvtest::DebugCapture debug;
  const std::string big(300000, 'x');
  Publish({{"distro/title.png", big}, {"distro/recostrings.xml", StringTableXml({{"lblTitle", "New"}})}});
  ASSERT_TRUE(TReco::Create());
  // The large image counts among the 4 requests: it is asked for and then stopped, because the
  // manifest gives no size to judge it by beforehand.
  ASSERT_TRUE(Downloaded(4));
  EXPECT_TRUE(debug.Contains("more than the 1000 bytes")) << debug.Text();
  EXPECT_FALSE(std::filesystem::exists(User("recotemp/distro/title.png")));
  EXPECT_TRUE(std::filesystem::exists(User("recotemp/distro/recostrings.xml")));
  EXPECT_FALSE(TReco::GetInstance()->MoveContentIfReady());

  // Fetched while the limit was higher.
  WriteFile(User("recotemp/distro/title.png"), big);
  ASSERT_TRUE(Downloaded(6));
  EXPECT_FALSE(TReco::GetInstance()->DoesDataHaveIntegrity());
  EXPECT_FALSE(TReco::GetInstance()->MoveContentIfReady());
  EXPECT_FALSE(std::filesystem::exists(User("reco")));
  EXPECT_EQ(Resolved("title.png"), "bundle image");

  // Without the setting, the default lets real content through.
  QL51::TPlatform::SetConfig("reco:maxfilebytes", "");
  ASSERT_TRUE(Downloaded(8));
  EXPECT_TRUE(TReco::GetInstance()->MoveContentIfReady());
  EXPECT_TRUE(Resolved("title.png") == big);
}

// A large file is copied and digested in blocks, never held in memory whole.
TEST_F(ContentTest, AnInstallCopiesLargeFilesInBlocks) {
  if (!WatchAllocations()) GTEST_SKIP() << "allocations are seen only in the sanitizer build";
  const std::string big(8 << 20, 'x');
  Publish({{"distro/title.png", big}});
  ASSERT_TRUE(TReco::Create());
  ASSERT_TRUE(Downloaded(3));
  // Recording covers the install call alone. The 8 MB string above, the download and the reading
  // back below would each exceed the bound.
  gLargestAllocation = 0;
  gRecordAllocations = true;
  const bool installed = TReco::GetInstance()->MoveContentIfReady();
  gRecordAllocations = false;
  EXPECT_TRUE(installed);
  EXPECT_TRUE(Resolved("title.png") == big);
  // 8 MB / 8 sets the bound at 1 MB for any single block.
  EXPECT_LT(gLargestAllocation.load(), big.size() / 8);
}

TEST_F(ContentTest, OffItRequestsNothingAndInstallsNothing) {
  QL51::TPlatform::SetConfig("reco", "0");
  Publish(FirstContent());
  ASSERT_TRUE(TReco::Create());
  TickFor(300);
  EXPECT_FALSE(TReco::GetInstance()->MoveContentIfReady());
  EXPECT_TRUE(server.RequestList().empty());
  EXPECT_TRUE(events.types.empty());
}

TEST_F(ContentTest, InstalledContentOlderThanTheApplicationAcceptsIsDeletedAtStart) {
  const struct {
    const char* lowest;
    bool kept;
  } cases[] = {{"1.0.0", true}, {"1.0.1", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lowest);
    TReco::Destroy();
    // The version check at start runs even with the updater switched off, which also keeps
    // requests out of this test.
    QL51::TPlatform::SetConfig("reco", "0");
    QL51::TPlatform::SetConfig("reco:mincontentversion", c.lowest);
    // The installed version comes from this tag: 1.0.0 is kept when the lowest accepted is 1.0.0
    // and deleted when it is 1.0.1. The folder, manifest and digest file are kept or removed
    // together.
    WriteFile(User("recomanifest.txt"), "{reco-content-version-tag 1.0.0}\n{reco-end-of-manifest}\n");
    WriteFile(User("recomanifestmd5.txt"), std::string(32, '0'));
    WriteFile(User("reco/distro/title.png"), "old content");
    ASSERT_TRUE(TReco::Create());
    EXPECT_EQ(std::filesystem::exists(User("reco")), c.kept);
    EXPECT_EQ(std::filesystem::exists(User("recomanifest.txt")), c.kept);
    EXPECT_EQ(std::filesystem::exists(User("recomanifestmd5.txt")), c.kept);
  }
}

class LocalizedContentTest : public ContentTest {
 protected:
  // Doesn't call the base SetUp, because the language has to be in the environment before the
  // services start. The test calls it once for each language.
  void SetUp() override {
    const char* language = std::getenv("LANGUAGE");
    // Copied at once, since a later setenv may invalidate the pointer that getenv returned.
    if (language) savedLanguage = language;
    hadLanguage = language != nullptr;
    localizations = "<string>en</string><string>de</string>";
    prepare = [](const std::string& userDir) {
      WriteFile(userDir + "/reco/distro/title.png", "installed image");
      WriteFile(userDir + "/reco/recolocalization/de/title.png", "German image");
    };
  }
  void TearDown() override {
    // Does nothing after a normal run, but cleans up when a failed assertion left the loop
    // halfway.
    ContentTest::TearDown();
    // An unset variable and an empty one are different states, so the flag decides which of the
    // two is restored.
    if (hadLanguage) {
      setenv("LANGUAGE", savedLanguage.c_str(), 1);
    } else {
      unsetenv("LANGUAGE");
    }
  }
  std::string savedLanguage;
  bool hadLanguage = false;
};

TEST_F(LocalizedContentTest, ALanguageOtherThanEnglishAddsItsFolder) {
  const struct {
    const char* language;
    const char* image;
  } cases[] = {{"en", "installed image"}, {"de", "German image"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    setenv("LANGUAGE", c.language, 1);
    ContentTest::SetUp();
    // Nothing to fetch: the content server is not there.
    QL51::TPlatform::SetConfig("prodserver", "http://127.0.0.1:1/");
    ASSERT_TRUE(TReco::Create());
    // The updater maps already installed content when it is created. With "en" the German folder
    // is present but must not be used; with "de" its image wins over the main one.
    EXPECT_EQ(Resolved("title.png"), c.image);
    ContentTest::TearDown();
  }
}

}  // namespace
