// Downloadable content end to end: the game runs twice on a bundle with the
// content updater on, against a content server the test starts. The first
// run downloads the content; the second installs it at start-up and its
// screen shows a label the downloaded string table brings, exactly as a
// bundle carrying that text shows it. Both runs post an analytics event
// with the same identities. Archives lying in the content folders never
// replace the bundle's start-up script.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "e2e/drawn_frame.h"
#include "e2e/followed_input.h"
#include "e2e/run_program.h"
#include "support/form_fields.h"
#include "support/http_recorder.h"
#include "support/md5_hex.h"
#include "zv/flat_file_writer.h"

namespace {

const char kDeviceId[] = "0123456789abcdef0123456789abcdef01234567";
const char kSalt[] = "e2e-salt-0013";
const char kNews[] = "Fresh from the server";


std::string StringTableXml(const std::string& label, const std::string& text) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Workbook><Worksheet Name=\"Strings\"><Table>\n"
         "<Row><Cell><Data Type=\"String\">" + label + "</Data></Cell><Cell><Data Type=\"String\">" + text +
         "</Data></Cell></Row>\n</Table></Worksheet></Workbook>\n";
}

// The dialog test's bundle with a screen that shows "lblReco", the updater
// on and the test's server as the game's server.
void PrepareBundle(e2e::Run& run, const std::string& site, bool reco) {
  const std::string bundle = run.CopyBundle(ZV_UI_DIALOG_BUNDLE_DIR);
  std::ofstream(bundle + "/assets/settings.xml")
      << "<settings><backgroundcolor>0xFF208040</backgroundcolor><reco>" << (reco ? 1 : 0) << "</reco>"
      << "<prodserver>" << site << "/</prodserver><gamehandle>spindrell</gamehandle>"
      << "<reco:contentversion>1.0</reco:contentversion><devicehashsalt>" << kSalt << "</devicehashsalt></settings>";
  std::ofstream(bundle + "/assets/scripts/main.lua")
      << "return function()\n  ServerSendAnalyticEvent('started')\n  DoModal('scripts/news.lua')\nend\n";
  std::ofstream(bundle + "/assets/scripts/news.lua")
      << "MakeDialog {\n  Window {\n    name = 'panel', x = 40, y = 100, w = 600, h = 100,\n"
         "    Text { name = 'news', label = 'lblReco', x = 10, y = 10, w = 580, h = 60,\n"
         "           font = { '__DEFAULT', 24, Color(255, 255, 255) } },\n  },\n}\n";
  run.env["HOSTKIT_DEVICE_ID"] = kDeviceId;
}

// The game's transfers go on in real time while its frames run on the
// virtual clock, as fast as the machine allows: a run is played through its
// input pipe, held at a moment of its clock until its server has what it is
// to send, so that the run cannot end first on a loaded machine.
const char kAnalytics[] = "/api/analytics/";

std::vector<std::pair<std::string, std::string>> AnalyticsPost(const zvtest::HttpRecorder& server, size_t n) {
  size_t seen = 0;
  for (const auto& request : server.RequestList()) {
    if (request.path == "/api/analytics/" && seen++ == n) return zvtest::FormFields(request.body);
  }
  return {};
}

std::string Field(const std::vector<std::pair<std::string, std::string>>& fields, const std::string& name) {
  for (const auto& field : fields)
    if (field.first == name) return field.second;
  return "(missing)";
}

TEST(ContentUpdate, TheSecondRunShowsTheTextTheFirstRunDownloaded) {
  zvtest::HttpRecorder server;
  ASSERT_NE(server.Port(), 0);
  const std::string base = "/reco/assets/spindrell/1.0/";
  const std::string strings = StringTableXml("lblReco", kNews);
  std::string manifest = "-e2e\n{reco-content-version-tag 1.0.0}\ndistro/recostrings.xml," + zvtest::Md5Hex(strings) +
                         ",1\n{reco-end-of-manifest}\n";
  server.Answer(base + "distro/recostrings.xml", {200, {}, strings, "", {}});
  server.Answer(base + "recomanifest.txt", {200, {}, manifest, "", {}});
  server.Answer(base + "recomanifestmd5.txt", {200, {}, zvtest::Md5Hex(manifest) + "\n", "", {}});

  e2e::Run run;
  run.DrawFrames();
  PrepareBundle(run, server.Site(), true);
  const std::string downloaded = run.Home() + "/Documents/recotemp/distro/recostrings.xml";
  e2e::RunResult first;
  {
    // The download goes on over the game's frames: 300 of them, and then a
    // second of them at a time until the table is whole and the start is
    // posted.
    run.env["HOSTKIT_FRAME_LIMIT"] = "0";
    e2e::FollowedInput input(run);
    input.Begin(ZV_SPINDRELL_EXE);
    for (int ms = 4800; ms <= 60000; ms += 1000) {
      if (!input.FrameAt(ms, "downloading")) break;
      if (zvtest::ReadFile(downloaded) == strings && server.WaitForPath(kAnalytics, 1, 0)) break;
    }
    first = input.Finish();
  }
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_EQ(zvtest::ReadFile(downloaded), strings) << first.output;
  EXPECT_FALSE(std::filesystem::exists(run.Home() + "/Documents/reco"));
  const auto before = e2e::DrawnFrame(run.Screenshot());
  ASSERT_TRUE(before);

  // Sixty frames, held short of their end until the start is posted.
  run.env["HOSTKIT_FRAME_LIMIT"] = "60";
  e2e::RunResult second;
  {
    e2e::FollowedInput input(run);
    input.Begin(ZV_SPINDRELL_EXE);
    input.Send("800 frame-step 16\n");
    EXPECT_TRUE(server.WaitForPath(kAnalytics, 2));
    second = input.RunOut();
  }
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(zvtest::ReadFile(run.Home() + "/Documents/reco/distro/recostrings.xml"), strings);
  const auto after = e2e::DrawnFrame(run.Screenshot());
  ASSERT_TRUE(after);

  // The same screen on a bundle that carries the text itself.
  e2e::Run reference;
  reference.DrawFrames();
  PrepareBundle(reference, zvtest::RefusingSite(), false);
  reference.env["HOSTKIT_FRAME_LIMIT"] = "60";
  std::ofstream(reference.env["HOSTKIT_BUNDLE"] + "/assets/strings.xml") << strings;
  const e2e::RunResult expected = reference.Start(ZV_SPINDRELL_EXE);
  ASSERT_EQ(expected.status, 0) << expected.output;
  const auto shown = e2e::DrawnFrame(reference.Screenshot());
  ASSERT_TRUE(shown);
  EXPECT_TRUE(after->Rgba() == shown->Rgba()) << "the second run shows the downloaded text";
  EXPECT_FALSE(before->Rgba() == shown->Rgba()) << "the first run does not";

  // One analytics post per run, with the same identities.
  const auto post1 = AnalyticsPost(server, 0);
  const auto post2 = AnalyticsPost(server, 1);
  ASSERT_FALSE(post1.empty()) << first.output;
  ASSERT_FALSE(post2.empty()) << second.output;
  EXPECT_EQ(Field(post1, "event_type"), "started");
  EXPECT_EQ(Field(post1, "install_id"), Field(post2, "install_id"));
  EXPECT_EQ(Field(post1, "dh"), zvtest::Md5Hex(std::string(kDeviceId) + kSalt));
  EXPECT_EQ(Field(post2, "dh"), Field(post1, "dh"));
}

// Whatever lies in the download and content folders is data: a packed
// archive there whose member is named like the start-up script is never
// indexed, so the bundle's own script runs.
TEST(ContentUpdate, ArchivesInTheContentFoldersNeverReplaceTheStartUpScript) {
  zvtest::HttpRecorder server;
  ASSERT_NE(server.Port(), 0);
  e2e::Run run;
  PrepareBundle(run, server.Site(), true);
  run.env["HOSTKIT_FRAME_LIMIT"] = "60";
  std::string archive;
  QL51::BuildFlatFile(
      {{"scripts/main.lua", "return function()\n  ServerSendAnalyticEvent('downloaded code')\nend\n"}}, &archive,
      nullptr);
  for (const std::string folder : {"recotemp/distro", "reco/distro"}) {
    const std::string path = run.Home() + "/Documents/" + folder;
    std::filesystem::create_directories(path);
    std::ofstream(path + "/pack.zvp", std::ios::binary) << archive;
  }
  e2e::FollowedInput input(run);
  input.Begin(ZV_SPINDRELL_EXE);
  // Held short of its sixty frames until the start-up script's post is in.
  input.Send("800 frame-step 16\n");
  EXPECT_TRUE(server.WaitForPath(kAnalytics));
  const e2e::RunResult result = input.RunOut();
  ASSERT_EQ(result.status, 0) << result.output;
  const auto post = AnalyticsPost(server, 0);
  ASSERT_FALSE(post.empty()) << result.output;
  EXPECT_EQ(Field(post, "event_type"), "started");
}

}  // namespace
