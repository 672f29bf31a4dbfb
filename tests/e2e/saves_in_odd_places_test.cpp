// The player's saved game in places a new user may leave it: a folder, or a
// file, that can be read but not written, a named pipe where the database or
// its journal should be, a database whose bytes are damaged, there or in a
// folder that cannot be written. Each start goes on at once; the players
// saved are shown where the file can be read; the player is told, by the
// system's alert over the menu, what became of the progress, each fault met
// in an alert of its own drawn whole, and the menu waits until they are
// answered; nothing the file held is lost: a damaged file or a pipe is kept
// aside under its own name, or left where it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/alert_sight.h"
#include "e2e/front_end_screens.h"

namespace saves_in_odd_places {

using namespace e2e;

// A home whose saved game holds Ann, who reached level 3: the game saves it
// once for the whole program, and each case plays on a copy of its own.
class AnnsHome {
 public:
  AnnsHome() {
    static FrontEndRun made;
    static const std::string saved = HomeWithAnnSaved(made);
    std::filesystem::copy(saved, path(), std::filesystem::copy_options::recursive);
  }
  std::string path() const { return mDir.path() + "/home"; }

 private:
  zvtest::TempDir mDir;
};

// The live runs look at the menu and its alert, nothing timed to a frame:
// frames of 50 ms draw a third of the frames of the same game time.
void CoarseFrames(LiveGame& game) { game.env["HOSTKIT_VIRTUAL_CLOCK"] = "50"; }

// A folder that can be read but not written, or a database file that can be
// read but not written in a folder that can: the saved players are shown,
// the alert says progress cannot be kept there, and the file stays as it
// was.
TEST(SavesInOddPlaces, AFileThatCanBeReadButNotWrittenShowsTheSavedPlayersAndSaysProgressCannotBeKept) {
  for (const bool folder : {true, false}) {
    SCOPED_TRACE(folder ? "a read-only folder" : "a read-only file");
    const AnnsHome saved;
    const std::string home = saved.path();
    const std::string documents = home + "/Documents";
    const std::string file = documents + "/prefsdb.dat";
    const std::string profile = zvtest::ReadFile(file);
    ASSERT_FALSE(profile.empty());
    ASSERT_EQ(chmod(folder ? documents.c_str() : file.c_str(), folder ? 0555 : 0444), 0);
    LiveGame game(home);
    CoarseFrames(game);
    game.obeyFileModes = true;
    ProbeTheFrontEnd(game, kGreetingAndProfile);
    const std::string name = folder ? "read_only_folder" : "read_only_file";
    const RunResult result = MenuThroughTheAlerts(game, name);
    game.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/saves/" + name);
    chmod(documents.c_str(), 0755);
    chmod(file.c_str(), 0644);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "lblUserName")), "110 Ann") << result.output;
    EXPECT_EQ(ProbeOf(result, 0, "lua"), "1 [Ann] 3") << result.output;
    ExpectAlertsShownAndAnswered(result, {kReadOnlyAlert});
    EXPECT_FALSE(result.Has("cannot be read either")) << result.output;
    EXPECT_TRUE(zvtest::ReadFile(file) == profile);
  }
}

// A named pipe or a folder (any file that is not a regular one) where the
// database or one of its journal files belongs: the start does not wait on
// it, nor takes it for a full disk. In the database's place it is kept
// aside and a fresh file started, said once; in a journal's place it is
// kept aside and the saved game is read.
TEST(SavesInOddPlaces, ANamedPipeOrAFolderInPlaceOfTheDatabaseOrItsJournalHoldsNothingUp) {
  struct Case {
    const char* file;
    bool folder;
    const char* profile;
    bool toldDamaged;
  };
  const Case cases[] = {
      {"prefsdb.dat", false, "0 [] -1", true},
      {"prefsdb.dat-wal", false, "1 [Ann] 3", false},
      {"prefsdb.dat-journal", false, "1 [Ann] 3", false},
      {"prefsdb.dat", true, "0 [] -1", true},
      {"prefsdb.dat-wal", true, "1 [Ann] 3", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.folder ? ", a folder" : ", a named pipe"));
    const AnnsHome saved;
    const std::string home = saved.path();
    const std::string pipe = home + "/Documents/" + c.file;
    std::filesystem::remove(pipe);
    if (c.folder) {
      ASSERT_TRUE(std::filesystem::create_directories(pipe + "/inside"));
    } else {
      ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    }
    FrontEndRun run(home);
    // The alert over the menu answered first.
    if (c.toldDamaged) TapAt(run, 1200, AlertButtonOf(kDamagedAlert));
    const RunResult result = MenuWithProfile(run);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(ProbeOf(result, 0, "lua"), c.profile) << result.output;
    if (c.toldDamaged) {
      ExpectAlertsShownAndAnswered(result, {kDamagedAlert});
    } else {
      EXPECT_TRUE(result.Lines("alert").empty()) << result.output;
    }
    // Kept aside under its own name; the place is a file again.
    EXPECT_EQ(DocumentsNamed(home, std::string(c.file) + ".damaged-").size(), 1u) << result.output;
    struct stat info;
    EXPECT_TRUE(lstat(pipe.c_str(), &info) != 0 || S_ISREG(info.st_mode));
  }
}

// A damaged database: the player hears once that the saved progress was
// damaged and kept aside; the damaged bytes are kept as they were, the
// game starts afresh, and what the player does now is saved.
TEST(SavesInOddPlaces, ADamagedDatabaseIsKeptAsideAndThePlayerToldOnce) {
  const AnnsHome saved;
  const std::string home = saved.path();
  const std::string damaged = DamageTheSave(home);

  LiveGame game(home);
  CoarseFrames(game);
  ProbeTheFrontEnd(game, kGreetingAndProfile + std::string("gsw_createNewUser('Bo')\n"));
  const RunResult result = MenuThroughTheAlerts(game, "damaged");
  game.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/saves/damaged");
  ASSERT_EQ(result.status, 0) << result.output;
  ExpectAlertsShownAndAnswered(result, {kDamagedAlert});
  EXPECT_EQ(ProbeOf(result, 0, "lua"), "1 [Bo] -1") << result.output;
  const std::vector<std::string> aside = DocumentsNamed(home, "prefsdb.dat.damaged-");
  ASSERT_EQ(aside.size(), 1u) << result.output;
  EXPECT_TRUE(zvtest::ReadFile(home + "/Documents/" + aside[0]) == damaged);

  // The fresh start was kept; nothing more is said.
  FrontEndRun again(home);
  const RunResult next = MenuWithProfile(again);
  ASSERT_EQ(next.status, 0) << next.output;
  EXPECT_EQ(ProbeOf(next, 0, "lua"), "1 [Bo] -1") << next.output;
  EXPECT_TRUE(next.Lines("alert: ").empty()) << next.output;
}

// A damaged database in a folder that can be read but not written: it
// cannot be moved aside, so it is left as it was and nothing of it is read.
// The player is told both faults, each in an alert drawn whole over the
// menu and answered by a tap on its button: first the damage, then that
// progress cannot be kept there (in words that show no player, as none
// is). The next start tells both again.
TEST(SavesInOddPlaces, ADamagedDatabaseInAFolderThatCannotBeWrittenIsToldWithTheFolder) {
  const AnnsHome saved;
  const std::string home = saved.path();
  const std::string documents = home + "/Documents";
  const std::string damaged = DamageTheSave(home);
  ASSERT_EQ(chmod(documents.c_str(), 0555), 0);
  LiveGame game(home);
  CoarseFrames(game);
  game.obeyFileModes = true;
  ProbeTheFrontEnd(game, kGreetingAndProfile);
  const RunResult result = MenuThroughTheAlerts(game, "damaged_read_only", 2);
  game.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/saves/damaged_read_only");
  // The second start, on the same folder.
  FrontEndRun again(home);
  again.obeyFileModes = true;
  TapAt(again, 1200, AlertButtonOf(kDamagedLeftAlert));
  TapAt(again, 1350, AlertButtonOf(kReadOnlyAfreshAlert));
  const RunResult next = MenuWithProfile(again);
  chmod(documents.c_str(), 0755);

  for (const RunResult* run : {&result, &next}) {
    ASSERT_EQ(run->status, 0) << run->output;
    ExpectAlertsShownAndAnswered(*run, {kDamagedLeftAlert, kReadOnlyAfreshAlert});
    EXPECT_EQ(ProbeOf(*run, 0, "lua"), "0 [] -1") << run->output;
  }
  EXPECT_TRUE(zvtest::ReadFile(documents + "/prefsdb.dat") == damaged);
  EXPECT_TRUE(DocumentsNamed(home, "prefsdb.dat.damaged-").empty());
}

// A damaged string table whose damaged-save title runs to 3,000 characters:
// that alert still fits the screen, drawn whole with its button, and a tap
// on the button answers it.
TEST(SavesInOddPlaces, AnAlertWithATitleOfThousandsOfCharactersFitsTheScreenWithItsButton) {
  const AnnsHome saved;
  const std::string home = saved.path();
  DamageTheSave(home);
  std::string title;
  while (title.size() < 3000) title += "Saved progress was damaged ";
  title.pop_back();
  LiveGame game(home);
  CoarseFrames(game);
  game.EditAsset("loc/en/strings.xml", [&title](std::string& text) {
    const std::string label = "alert_damaged_save_title</Data></Cell><Cell><Data Type=\"String\">";
    const size_t at = text.find(label);
    ASSERT_NE(at, std::string::npos);
    text.replace(at + label.size(), text.find('<', at + label.size()) - at - label.size(), title);
  });
  ProbeTheFrontEnd(game, kGreetingAndProfile);
  const RunResult result = MenuThroughTheAlerts(game, "long_title");
  game.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/saves/long_title");
  ASSERT_EQ(result.status, 0) << result.output;
  ExpectAlertsShownAndAnswered(result, {{title, kDamagedAlert.message}});
  EXPECT_EQ(ProbeOf(result, 0, "lua"), "0 [] -1") << result.output;
}

}  // namespace saves_in_odd_places
