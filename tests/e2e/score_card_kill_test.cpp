// The score card's results killed in the middle of being kept: the game is
// killed (SIGKILL) just before and just after each write and sync of the
// user folder from the last one before the level's end on, and the profile
// a later run reads back holds the card's results (scores, the judges'
// votes, the level it unlocks) all or none.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/disk_faults_run.h"
#include "e2e/score_card_run.h"
#include "zv/file.h"
#include "zv/platform.h"
#include "zv/prefs_db.h"

namespace score_card_kill {

using namespace e2e;

// The application key the runs keep their profile under, so that the test
// can read it back.
const char kKey[] = "Kill7Test9Ab";

// The runs keep their profile under kKey.
void UseTheKey(ScoreCardRun& run) {
  const std::string settings = run.bundle + "/assets/settings.xml";
  std::string text = zvtest::ReadFile(settings);
  text.replace(text.find("</settings>"), 11, std::string("<encryptionkey>") + kKey + "</encryptionkey></settings>");
  zvtest::WriteFile(settings, text);
}

// The first level won, with the card's results kept unless the game is
// killed at the `killAt`-th write or sync of the user folder (0: none, the
// writes are listed).
RunResult PlayTheCard(const std::string& home, long killAt, bool after) {
  ScoreCardRun run(home);
  UseTheKey(run);
  KillAtWrite(run, home, killAt, after);
  // Only the profile is looked at, not the card's animations: frames of
  // 100 ms reach the card and its save in half the frames.
  run.env["HOSTKIT_VIRTUAL_CLOCK"] = "100";
  run.Level(kWonResult);
  run.Input(IntoTheFirstLevel());
  return run.Play(6000 / 100 + 20);
}

// The card's results in the profile as the next run finds them: the
// current player's scores of the first level, the furthest level open and
// the judges' votes.
std::string ReadBack(const std::string& home) {
  QL51::TFile::SetUserDataDirs((home + "/Documents").c_str(), "", "");
  QL51::TPlatform::SetConfig(QL51::TPlatform::kEncryptionKey, kKey);
  std::string progress;
  {
    QL51::TPrefsDB prefs(false);
    const int user = prefs.GetInt("swtUser", -1, -1);
    auto value = [&](const std::string& key, int def) { return std::to_string(prefs.GetInt(key.c_str(), def, user)); };
    progress = "last=" + value("SETTING_LASTSCORE_LEVEL_0_0", -1) +
               " high=" + value("SETTING_HIGHSCORE_LEVEL_0_0", -1) + " max=" + value("SETTING_MAX_LOCATION", -1) +
               "," + value("SETTING_MAX_LEVEL", -1) + " votes=";
    for (int judge = 0; judge < 5; ++judge) progress += value("SETTING_JUGDEVOTE_0_0_" + std::to_string(judge), 0);
  }
  QL51::TFile::ShutDownFileSystem();
  return progress;
}

// The numbers of the writes and syncs listed after the line `after`, and of
// the one just before it.
std::vector<long> WritesFrom(const RunResult& listed, const std::string& after) {
  std::vector<long> writes;
  long last = 0;
  bool seen = false;
  std::istringstream in(listed.output);
  for (std::string line; std::getline(in, line);) {
    if (line == after) {
      seen = true;
      if (last > 0) writes.push_back(last);
    }
    if (line.rfind("disk_faults: ", 0) != 0) continue;
    last = std::stol(line.substr(13));
    if (seen) writes.push_back(last);
  }
  return writes;
}

TEST(ScoreCardKill, TheCardsResultsAreKeptAllOrNone) {
  zvtest::TempDir dir;
  const std::string listedHome = dir.file("listed");
  const RunResult listed = PlayTheCard(listedHome, 0, false);
  ASSERT_EQ(listed.status, 0) << listed.output;
  ASSERT_TRUE(listed.Has("trace: score card")) << listed.output;
  const std::string all = ReadBack(listedHome);
  // The level was won: the card keeps its score, three judges' votes, and
  // opens the next level.
  EXPECT_EQ(all, "last=550 high=550 max=0,1 votes=11010");
  const std::string none = "last=-1 high=-1 max=-1,-1 votes=00000";

  const std::vector<long> writes = WritesFrom(listed, "trace: game 0");
  ASSERT_GE(writes.size(), 2u) << listed.output;
  std::set<std::string> outcomes;
  int killed = 0;
  for (long n : writes) {
    for (bool after : {false, true}) {
      SCOPED_TRACE("killed " + std::string(after ? "after" : "before") + " write " + std::to_string(n));
      const std::string home = dir.file("killed-" + std::to_string(n) + (after ? "-after" : "-before"));
      const RunResult result = PlayTheCard(home, n, after);
      killed += result.status == -1;
      const std::string progress = ReadBack(home);
      EXPECT_TRUE(progress == all || progress == none) << progress << "\n" << result.output;
      outcomes.insert(progress);
    }
  }
  EXPECT_EQ(killed, int(writes.size()) * 2) << "every run was killed";
  // The moments span the card's save: some runs kept it, some did not.
  EXPECT_EQ(outcomes, (std::set<std::string>{all, none}));
}

// The game killed on the card of a level won, before its end could fold
// the save's log into its file: the card's commit has folded it, so the
// file alone holds the card's results, and a log lost or cut in half after
// that (a damaged storage) costs none of them.
TEST(ScoreCardKill, AWonCardIsFoldedIntoTheSaveSoALostOrCutLogCostsNoneOfIt) {
  zvtest::TempDir dir;
  const std::string played = dir.file("played");
  {
    ScoreCardRun run(played);
    UseTheKey(run);
    run.env["HOSTKIT_VIRTUAL_CLOCK"] = "100";
    run.Level(kWonResult);
    // Killed once the card has taken the judges' button, well after it
    // kept its results.
    run.Input(IntoTheFirstLevel() + Tap(6000, kJudgesX, kJudgesY));
    run.SignalWhen("intro: ", SIGKILL, "");
    const RunResult result = run.Play(6000 / 100 + 200);
    ASSERT_EQ(result.status, -1) << "killed on the card\n" << result.output;
  }
  for (const bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "the log cut in half" : "the log lost");
    const std::string home = dir.file(cut ? "cut" : "lost");
    std::filesystem::copy(played, home, std::filesystem::copy_options::recursive);
    const std::string log = home + "/Documents/prefsdb.dat-wal";
    std::filesystem::remove(home + "/Documents/prefsdb.dat-shm");
    if (cut && std::filesystem::exists(log)) {
      std::filesystem::resize_file(log, std::filesystem::file_size(log) / 2);
    } else {
      std::filesystem::remove(log);
    }
    EXPECT_EQ(ReadBack(home), "last=550 high=550 max=0,1 votes=11010");
  }
}

}  // namespace score_card_kill
