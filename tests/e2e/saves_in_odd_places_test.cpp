// The player's saved game in places a new user may leave it: a folder, or a
// file, that can be read but not written, a named pipe where the database or
// its journal should be, a database whose bytes are damaged. Each start goes
// on at once; the players saved are shown where the file can be read; the
// player is told once, by the system's alert over the menu, what became of
// the progress, and the menu waits until the alert is answered; nothing the
// file held is lost: a damaged file or a pipe is kept aside under its own
// name.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/alert_sight.h"
#include "e2e/front_end_screens.h"

namespace saves_in_odd_places {

using namespace e2e;

const char kReadOnlyTitle[] = "Progress cannot be kept here";
const char kReadOnlyText[] =
    "Your players are shown as they were saved, but the folder that holds them can be read and not written. You can "
    "go on playing, but what you do from now on cannot be kept there.";
const char kDamagedTitle[] = "Saved progress was damaged";
const char kDamagedText[] =
    "The saved progress on this device was damaged and could not be read. It has been kept aside as it was, and the "
    "game starts afresh.";

// The files of the Documents folder whose names begin with `stem`.
std::vector<std::string> Named(const std::string& home, const std::string& stem) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(home + "/Documents")) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, stem.size(), stem) == 0) names.push_back(name);
  }
  return names;
}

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
    game.Begin();
    FloorSight player(game);
    const std::string name = folder ? "read_only_folder" : "read_only_file";
    [&] {
      AnswerTheAlertOverTheMenu(game, player, name);
      player.Look(500, name + "_probed");
    }();
    const RunResult result = game.Finish();
    game.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/saves/" + name);
    chmod(documents.c_str(), 0755);
    chmod(file.c_str(), 0644);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(FlagsAndText(ProbeOf(result, 0, "lblUserName")), "110 Ann") << result.output;
    EXPECT_EQ(ProbeOf(result, 0, "lua"), "1 [Ann] 3") << result.output;
    ExpectAlertShownAndAnswered(result, kReadOnlyTitle, kReadOnlyText);
    EXPECT_FALSE(result.Has("cannot be read either")) << result.output;
    EXPECT_TRUE(zvtest::ReadFile(file) == profile);
  }
}

// A named pipe (or any file that is not a regular one) where the database
// or one of its journal files belongs: the start does not wait on it. In
// the database's place it is kept aside and a fresh file started, said
// once; in a journal's place it is kept aside and the saved game is read.
TEST(SavesInOddPlaces, ANamedPipeInPlaceOfTheDatabaseOrItsJournalHoldsNothingUp) {
  struct Case {
    const char* file;
    const char* profile;
    bool toldDamaged;
  };
  const Case cases[] = {
      {"prefsdb.dat", "0 [] -1", true},
      {"prefsdb.dat-wal", "1 [Ann] 3", false},
      {"prefsdb.dat-journal", "1 [Ann] 3", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const AnnsHome saved;
    const std::string home = saved.path();
    const std::string pipe = home + "/Documents/" + c.file;
    std::filesystem::remove(pipe);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    FrontEndRun run(home);
    // The alert over the menu answered first.
    if (c.toldDamaged) TapAt(run, 1200, AlertButtonOf(kDamagedTitle, kDamagedText));
    const RunResult result = MenuWithProfile(run);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(ProbeOf(result, 0, "lua"), c.profile) << result.output;
    if (c.toldDamaged) {
      ExpectAlertShownAndAnswered(result, kDamagedTitle, kDamagedText);
    } else {
      EXPECT_TRUE(result.Lines("alert").empty()) << result.output;
    }
    // The pipe is kept aside under its own name; the place is a file again.
    EXPECT_EQ(Named(home, std::string(c.file) + ".damaged-").size(), 1u) << result.output;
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
  const std::string file = home + "/Documents/prefsdb.dat";
  std::string damaged = zvtest::ReadFile(file);
  ASSERT_GT(damaged.size(), 200u);
  for (size_t i = 0; i < 100; ++i) damaged[i] = char(0xA5 ^ i);
  zvtest::WriteFile(file, damaged);

  LiveGame game(home);
  CoarseFrames(game);
  ProbeTheFrontEnd(game, kGreetingAndProfile + std::string("gsw_createNewUser('Bo')\n"));
  game.Begin();
  FloorSight player(game);
  [&] {
    AnswerTheAlertOverTheMenu(game, player, "damaged");
    player.Look(500, "damaged_probed");
  }();
  const RunResult result = game.Finish();
  game.KeepFrames(std::string(ZV_E2E_SHOTS_DIR) + "/saves/damaged");
  ASSERT_EQ(result.status, 0) << result.output;
  ExpectAlertShownAndAnswered(result, kDamagedTitle, kDamagedText);
  EXPECT_EQ(ProbeOf(result, 0, "lua"), "1 [Bo] -1") << result.output;
  const std::vector<std::string> aside = Named(home, "prefsdb.dat.damaged-");
  ASSERT_EQ(aside.size(), 1u) << result.output;
  EXPECT_TRUE(zvtest::ReadFile(home + "/Documents/" + aside[0]) == damaged);

  // The fresh start was kept; nothing more is said.
  FrontEndRun again(home);
  const RunResult next = MenuWithProfile(again);
  ASSERT_EQ(next.status, 0) << next.output;
  EXPECT_EQ(ProbeOf(next, 0, "lua"), "1 [Bo] -1") << next.output;
  EXPECT_TRUE(next.Lines("alert: ").empty()) << next.output;
}

}  // namespace saves_in_odd_places
