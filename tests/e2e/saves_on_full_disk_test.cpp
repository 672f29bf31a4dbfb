// The player's profile on a disk with no space left. A library preloaded
// into the game (disk_faults/) fails every write that would grow a file
// under the user folder with ENOSPC, as a full file system does; no file
// system of a fixed size is needed. The game reads the profile as it is,
// the main menu greets its player, the player is told once, by the system's
// alert over the menu, that progress cannot be saved (the menu waits until
// it is answered), the game goes on in memory, and once space is freed the
// profile is exactly what it was. A damaged profile there is told too.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/alert_sight.h"
#include "e2e/coarse_frames.h"
#include "e2e/disk_faults_run.h"
#include "e2e/front_end_screens.h"
#include "e2e/mounted_home.h"
#include "e2e/store_run.h"

namespace saves_on_full_disk {

using namespace e2e;

TEST(SavesOnFullDisk, TheProfileIsReadThePlayerIsToldOnceAndTheFileStaysAsItWas) {
  FrontEndRun made;
  const std::string home = HomeWithAnnSaved(made);
  const std::string profile = zvtest::ReadFile(home + "/Documents/prefsdb.dat");
  ASSERT_FALSE(profile.empty());

  LiveGame full(home);
  FullDisk(full, home);
  ProbeTheFrontEnd(full, kGreetingAndProfile);
  full.Begin();
  FloorSight player(full);
  [&] {
    AnswerTheAlertsOverTheMenu(full, player, "full_disk");
    // A player made in the player dialog and chosen: two more stores that
    // cannot be kept, of which the player hears no more.
    const int t = full.Now() + 200;
    const auto tap = [&full](int ms, const Rect& r) { full.TapAt(ms, (r.left + r.right) / 2, (r.top + r.bottom) / 2); };
    tap(t, kSwitchPlayer);
    tap(t + 900, kNew);
    tap(t + 1500, kNameField);
    full.Type(t + 1700, "Bo");
    tap(t + 1900, kNameOk);
    tap(t + 2000, kEmailNoThanks);
    tap(t + 2700, kDialogOk);
    full.TapAt(t + 3700, kProbeX * 2, kProbeY * 2);
    player.Look(t + 4100 - full.Now(), "full_disk_bo");
    EXPECT_FALSE(AlertButton(player).Found()) << player.Where();
  }();
  const RunResult result = full.Finish();
  full.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/saves/full_disk");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "lblUserName")), "110 Ann") << result.output;
  EXPECT_EQ(ProbeOf(result, 0, "lua"), "1 [Ann] 3") << result.output;
  ExpectAlertsShownAndAnswered(result, {kCannotSaveAlert});
  // The game went on with its values in memory.
  EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "lblUserName")), "110 Bo") << result.output;
  EXPECT_EQ(ProbeOf(result, 1, "lua"), "2 [Bo] -1") << result.output;

  // Space freed: the file is byte for byte what it was, and the next run
  // finds the player as she was, without a word.
  EXPECT_TRUE(zvtest::ReadFile(home + "/Documents/prefsdb.dat") == profile);
  FrontEndRun freed(home);
  const RunResult again = MenuWithProfile(freed);
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(FlagsAndText(ProbeOf(again, 0, "lblUserName")), "110 Ann") << again.output;
  EXPECT_EQ(ProbeOf(again, 0, "lua"), "1 [Ann] 3") << again.output;
  EXPECT_TRUE(again.Lines("alert: ").empty()) << again.output;
  EXPECT_TRUE(Errors(again).empty()) << again.output;
}

// A damaged profile on a full disk: it is kept aside as it was, but no
// fresh file can be written in its place. The player is told both faults,
// each in an alert drawn whole over the menu and answered by a tap on its
// button: first the damage, then that progress cannot be saved. Once space
// is freed the next start begins afresh without a word, the damaged bytes
// still kept aside.
TEST(SavesOnFullDisk, ADamagedProfileIsToldWithTheFullDisk) {
  FrontEndRun made;
  const std::string home = HomeWithAnnSaved(made);
  const std::string damaged = DamageTheSave(home);

  LiveGame full(home);
  OnCoarseFrames(full);
  FullDisk(full, home);
  ProbeTheFrontEnd(full, kGreetingAndProfile);
  const RunResult result = MenuThroughTheAlerts(full, "damaged_full_disk", 2);
  full.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/saves/damaged_full_disk");
  ASSERT_EQ(result.status, 0) << result.output;
  ExpectAlertsShownAndAnswered(result, {kDamagedAlert, kCannotSaveAlert});
  EXPECT_EQ(ProbeOf(result, 0, "lua"), "0 [] -1") << result.output;

  FrontEndRun freed(home);
  const RunResult again = MenuWithProfile(freed);
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(ProbeOf(again, 0, "lua"), "0 [] -1") << again.output;
  EXPECT_TRUE(again.Lines("alert: ").empty()) << again.output;
  const std::vector<std::string> aside = DocumentsNamed(home, "prefsdb.dat.damaged-");
  ASSERT_EQ(aside.size(), 1u) << again.output;
  EXPECT_TRUE(zvtest::ReadFile(home + "/Documents/" + aside[0]) == damaged);
}

// A saved game cut in half on a disk with room for a fresh file's tables
// and no more (as a small disk that filled up leaves it), and a damaged one
// in a folder that can be read and not written: the damage is told, and
// that progress cannot be kept, each once, by the system's alert over the
// menu as the game starts; the game plays on in memory. Two players made in the player dialog, one after the
// other, are each there for the rest of the session, and the console says
// the disk's trouble in a few lines, not at every write.
TEST(SavesOnFullDisk, ADamagedSaveWhereNothingMoreCanBeWrittenIsToldAndTheSessionPlaysOnInMemory) {
  struct Case {
    const char* name;
    bool readOnlyFolder;
    std::vector<AlertText> told;
  };
  const Case cases[] = {
      {"cut_in_half_on_a_full_disk", false, {kDamagedAlert, kCannotSaveAlert}},
      {"damaged_in_a_read_only_folder", true, {kDamagedLeftAlert, kReadOnlyAfreshAlert}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrontEndRun made;
    const std::string home = HomeWithAnnSaved(made);
    const std::string file = home + "/Documents/prefsdb.dat";
    if (c.readOnlyFolder) {
      DamageTheSave(home);
      ASSERT_EQ(chmod((home + "/Documents").c_str(), 0555), 0);
    } else {
      std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
    }
    LiveGame game(home);
    OnCoarseFrames(game);
    if (c.readOnlyFolder) {
      game.obeyFileModes = true;
    } else {
      RoomOnDisk(game, home, 65536);
    }
    ProbeTheFrontEnd(game, kGreetingAndProfile);
    game.Begin();
    FloorSight player(game);
    [&] {
      AnswerTheAlertsOverTheMenu(game, player, c.name, int(c.told.size()));
      player.Look(300, std::string(c.name) + "_menu");
      E2E_FIND(change, player, kFrontKey, kMenuTopMiddle, 2000);
      player.Tap(change);
      for (const char* name : {"Bo", "Cy"}) {
        const std::string shot = std::string(c.name) + "_" + name;
        player.Look(900, shot + "_players");
        game.TapAt(game.Now() + 100, (kNew.left + kNew.right) / 2, (kNew.top + kNew.bottom) / 2);
        player.Look(700, shot + "_name");
        player.Type(name);
        game.TapAt(game.Now() + 300, (kNameOk.left + kNameOk.right) / 2, (kNameOk.top + kNameOk.bottom) / 2);
        player.Look(800, shot + "_made");
        EXPECT_FALSE(AlertButton(player).Found()) << player.Where();
        game.TapAt(game.Now() + 100, (kEmailNoThanks.left + kEmailNoThanks.right) / 2,
                   (kEmailNoThanks.top + kEmailNoThanks.bottom) / 2);
      }
      player.Look(800, std::string(c.name) + "_players");
      game.TapAt(game.Now() + 100, (kDialogOk.left + kDialogOk.right) / 2, (kDialogOk.top + kDialogOk.bottom) / 2);
      player.Look(900, std::string(c.name) + "_menu_again");
      EXPECT_FALSE(AlertButton(player).Found()) << player.Where();
      game.TapAt(game.Now() + 100, kProbeX * 2, kProbeY * 2);
      player.Look(400, std::string(c.name) + "_probed");
    }();
    const RunResult result = game.Finish();
    game.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/saves/" + c.name);
    chmod((home + "/Documents").c_str(), 0755);
    ASSERT_EQ(result.status, 0) << result.output;
    ExpectAlertsShownAndAnswered(result, c.told);
    EXPECT_EQ(ProbeOf(result, 0, "lua"), "0 [] -1") << result.output;
    EXPECT_EQ(ProbeOf(result, 1, "lua"), "2 [Cy] -1") << result.output;
    EXPECT_EQ(FlagsAndText(ProbeOf(result, 1, "lblUserName")), "110 Cy") << result.output;
    EXPECT_LE(result.Lines("ERROR: TPrefsDB").size(), 6u) << result.output;
  }
}

// Where the first level's path is tapped, in the frame's pixels: the
// middle of the running floor (the level cheat's tap), the judges'
// lesson's Go on over the first card, the card's Continue, the first
// trophy's Continue over the map, the map's Play.
constexpr int kCheatFloorX = 480, kCheatFloorY = 400, kJudgesGoOnX = 480, kJudgesGoOnY = 453;
constexpr int kCardContinueX = 820, kCardContinueY = 670, kTrophyContinueX = 350, kTrophyContinueY = 508;
constexpr int kMapPlayX = 800, kMapPlayY = 564;

// The comics opened, the level screens made (once each) and the stores, in
// the order the run's traces give them.
std::vector<std::string> ScreensTraced(const RunResult& result) {
  std::vector<std::string> screens;
  for (const std::string& line : result.Lines("trace: ")) {
    const std::string text = line.substr(7);
    const bool comic = text.rfind("comic ", 0) == 0 && text != "comic closed";
    if (!comic && text.rfind("game ", 0) != 0 && text != "store") continue;
    if (screens.empty() || screens.back() != text) screens.push_back(text);
  }
  return screens;
}

// The same on file systems of their own, as a phone's storage leaves them:
// a 1 MiB disk filled to its last byte with the save cut in half on it, and
// one remounted read-only with a damaged save on it. Each fault met at the
// start is told, in an alert of its own: the damage first, then that
// progress cannot be kept (the disk, or the folder that cannot be
// written). The session plays on in memory: a new player named at Play
// wins the first level (the level cheat's tap), the map then shows that
// player with the second level open, and its Play leads to the second
// level's store with the first level's earnings, not to the first comic
// and its level again.
TEST(SavesOnFullDisk, OnARealFullDiskOrReadOnlyMountTheFaultsAreToldAndTheSessionPlaysOnInMemory) {
  struct Case {
    const char* name;
    MountedHome::Fault fault;
    std::vector<AlertText> told;
  };
  const Case cases[] = {
      {"real_full_disk", MountedHome::kFull, {kDamagedAlert, kCannotSaveAlert}},
      {"real_read_only_mount", MountedHome::kReadOnly, {kDamagedLeftAlert, kReadOnlyAfreshAlert}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrontEndRun made;
    const std::string staged = HomeWithAnnSaved(made);
    const std::string file = staged + "/Documents/prefsdb.dat";
    if (c.fault == MountedHome::kFull) {
      std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
    } else {
      DamageTheSave(staged);
    }
    const MountedHome disk(staged, 1 << 20, c.fault);
    if (!disk.Refused().empty()) GTEST_SKIP() << disk.Refused();
    if (c.fault == MountedHome::kFull) ASSERT_EQ(disk.Free(), 0);

    LiveGame game(disk.Path());
    game.env["HOSTKIT_VIRTUAL_CLOCK"] = "50";
    WithTheLevelCheat(game);
    Append(game, "intro_comic.lua", "SWT_TRACE('comic ' .. game_probe.comic())");
    Append(game, "store.lua", kStoreReport);
    ProbeTheFrontEnd(game, kGreetingAndProfile);
    game.Begin();
    FloorSight player(game);
    const std::string name = c.name;
    [&] {
      AnswerTheAlertsOverTheMenu(game, player, name, int(c.told.size()));
      player.Look(300, name + "_menu");
      // Play asks who is playing: a new player named.
      game.Send(Tap(game.Now() + 100, kPlayX, kPlayY));
      player.Look(800, name + "_name");
      player.Type("Bo");
      game.TapAt(game.Now() + 300, (kNameOk.left + kNameOk.right) / 2, (kNameOk.top + kNameOk.bottom) / 2);
      player.Look(600, name + "_email");
      game.TapAt(game.Now() + 100, (kEmailNoThanks.left + kEmailNoThanks.right) / 2,
                 (kEmailNoThanks.top + kEmailNoThanks.bottom) / 2);
      player.Look(2000, name + "_comic");
      game.Send(Tap(game.Now() + 100, kComicSkipX, kComicButtonY));
      player.Look(1500, name + "_goal_summary");
      game.Send(Tap(game.Now() + 100, kGoalSummaryOkX, kGoalSummaryOkY));
      player.Look(1000, name + "_level");
      game.TapAt(game.Now() + 100, kCheatFloorX, kCheatFloorY);
      player.Look(3000, name + "_judges");
      game.TapAt(game.Now() + 100, kJudgesGoOnX, kJudgesGoOnY);
      player.Look(6000, name + "_card");
      game.TapAt(game.Now() + 100, kCardContinueX, kCardContinueY);
      player.Look(2500, name + "_map");
      game.TapAt(game.Now() + 100, kTrophyContinueX, kTrophyContinueY);
      player.Look(1000, name + "_map_level2");
      game.TapAt(game.Now() + 100, kProbeX * 2, kProbeY * 2);
      game.TapAt(game.Now() + 300, kMapPlayX, kMapPlayY);
      player.Look(3000, name + "_next");
    }();
    const RunResult result = game.Finish();
    game.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/saves/" + c.name);
    ASSERT_EQ(result.status, 0) << result.output;
    ExpectAlertsShownAndAnswered(result, c.told);
    EXPECT_EQ(ProbeOf(result, 0, "lua"), "0 [] -1") << result.output;
    EXPECT_EQ(ProbeOf(result, 1, "lua"), "1 [Bo] 1") << result.output;
    EXPECT_EQ(ScreensTraced(result), (std::vector<std::string>{"comic 1", "game 0", "store"})) << result.output;
    // The level cheat's win scores the first level's expert goal, 700.
    EXPECT_EQ(LineOf(result, "store: money=").substr(0, 17), "store: money=700 ") << result.output;
    EXPECT_LE(result.Lines("ERROR: TPrefsDB").size(), 6u) << result.output;
  }
}

}  // namespace saves_on_full_disk
