// The notice of a newer version on the real game. The sample ships with the
// content updater off; a build that turns it on and names a content server
// (here one on the loopback) learns from the server's manifest that the
// game is too old for the new content. The next time the player opens the
// level map the notice comes up over it, in words; Update hands the game's
// page to the browser and the map is there again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/front_end_frames.h"
#include "e2e/services_sight.h"
#include "support/file_bytes.h"
#include "support/http_recorder.h"
#include "support/md5_hex.h"

namespace {

using namespace e2e;

// The updater on, the loopback server as the game's server.
void TurnTheUpdaterOn(GameRun& run, const std::string& site) {
  const std::string path = run.bundle + "/assets/settings.xml";
  std::string settings = zvtest::ReadFile(path);
  const std::string off = "<reco>0</reco>";
  ASSERT_NE(settings.find(off), std::string::npos);
  settings.replace(settings.find(off), off.size(),
                   "<reco>1</reco><prodserver>" + site + "/</prodserver><reco:contentversion>1.0</reco:contentversion>");
  zvtest::WriteFile(path, settings);
  run.env["HOSTKIT_NETWORK"] = "1";
}

TEST(AppTooOld, TheMapTellsThePlayerOfANewerVersionAndUpdateOpensItsPage) {
  zvtest::HttpRecorder server;
  ASSERT_NE(server.Port(), 0);
  const std::string base = "/reco/assets/spindrell/1.0/";
  const std::string manifest = "-sample\n{reco-app-min-version 9.0.0}\n{reco-end-of-manifest}\n";
  server.Answer(base + "recomanifest.txt", {200, {}, manifest, "", {}});
  server.Answer(base + "recomanifestmd5.txt", {200, {}, zvtest::Md5Hex(manifest) + "\n", "", {}});

  // A player who has played, and a first run that fetches the manifest.
  const char played[] =
      "if gsw_getNumUsers() == 0 then gsw_createNewUser('Ann') gsw_setCurrentUserInt('SETTING_MAX_LEVEL', 2) end\n";
  GameRun fetch;
  TurnTheUpdaterOn(fetch, server.Site());
  fetch.AfterMain(played);
  const RunResult fetched = fetch.StartGame(300);
  ASSERT_EQ(fetched.status, 0) << fetched.output;
  ASSERT_TRUE(server.WaitForRequests(2));

  LiveGame game(fetch.Home());
  TurnTheUpdaterOn(game, server.Site());
  game.CatchOpenedLinks();
  game.Begin();
  FloorSight player(game);
  [&] {
    player.Look(2500, "menu");
    E2E_FIND(play, player, kPlayKey, kWholeFrame, 2000);
    player.Tap(play);
    player.Look(2500, "app_too_old");
    E2E_FIND(panel, player, kDialogPanel, kWholeFrame, 100000);
    // Its title and its words, light on the dark panel.
    const Rect words = InkBox(player.Frame(), Rect{panel.left + 20, panel.top + 20, panel.right - 20, panel.top + 380},
                              LightInk);
    EXPECT_GT(words.bottom - words.top, 150) << "lines of text " << player.Where();
    E2E_FIND(update, player, kFrontKey, kPanelLowerLeft, 2000);
    player.Tap(update);
    player.Look(800, "map_after_notice");
    EXPECT_FALSE(player.Find(kDialogPanel, kWholeFrame, 100000).Found()) << player.Where();
    EXPECT_TRUE(player.Find(kMapGround, kWholeFrame, 20000).Found()) << player.Where();
  }();
  const RunResult result = game.Finish();
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(Errors(result).empty()) << result.output;
  EXPECT_EQ(game.OpenedLinks(), std::vector<std::string>{"https://games.zorvanite.example/spindrell/update"})
      << result.output;
  game.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/services/app_too_old");
}

}  // namespace
