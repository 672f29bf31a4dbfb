// The playthrough on bad input: a damaged preferences file, a user folder
// that lost its profile but kept the online store, a bundle without one
// screen's script. The game says why in one line and goes on where it
// can, never a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/alert_sight.h"
#include "e2e/playthrough_run.h"
#include "support/file_bytes.h"

namespace {

using e2e::kFirstSessionFrames;
using e2e::Probed;

TEST(Playthrough, ADamagedPreferencesFileStartsAFreshProfile) {
  e2e::PlaythroughRun run;
  std::filesystem::create_directories(run.Home() + "/Documents");
  zvtest::WriteFile(run.Home() + "/Documents/prefsdb.dat", "not a database, " + std::string(5000, 'x'));
  // The player answers the system's alert that says so, then plays on.
  const e2e::Rect ok = e2e::AlertButtonOf(e2e::kDamagedAlert);
  const e2e::RunResult result = run.Play("first_session.txt", kFirstSessionFrames,
                                         e2e::Tap(1200, (ok.left + ok.right) / 4, (ok.top + ok.bottom) / 4));
  ASSERT_EQ(result.status, 0) << result.output;
  // One line says why, and only that line speaks of the file.
  const std::vector<std::string> said = result.Lines("Warning: damaged file \"");
  ASSERT_EQ(said.size(), 1u) << result.output;
  EXPECT_NE(said[0].find("not a database"), std::string::npos) << said[0];
  EXPECT_NE(said[0].find("start afresh"), std::string::npos) << said[0];
  const std::vector<std::string> lines = result.Lines("");
  const auto aboutTheFile = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("prefsdb") != std::string::npos;
  });
  EXPECT_EQ(aboutTheFile, 1) << result.output;
  EXPECT_TRUE(e2e::Errors(result).empty()) << result.output;
  e2e::ExpectAlertsShownAndAnswered(result, {e2e::kDamagedAlert});
  EXPECT_EQ(Probed(result, 0, "players"), "0 []") << result.output;
  EXPECT_EQ(Probed(result, 3, "name"), "Tess") << result.output;
}

// The online store (prefs.dat) outlives the profile database: the next start
// is a first start, with every picture of the menu found.
TEST(Playthrough, AFolderThatLostItsProfileButKeptTheOnlineStoreStartsCleanly) {
  e2e::PlaythroughRun run;
  const e2e::RunResult first = run.Play("first_session.txt", kFirstSessionFrames);
  ASSERT_EQ(first.status, 0) << first.output;
  const std::string documents = run.Home() + "/Documents";
  ASSERT_TRUE(std::filesystem::exists(documents + "/prefs.dat"));
  ASSERT_TRUE(std::filesystem::remove(documents + "/prefsdb.dat"));
  const e2e::RunResult again = run.Play("first_session.txt", kFirstSessionFrames);
  ASSERT_EQ(again.status, 0) << again.output;
  EXPECT_TRUE(e2e::Errors(again).empty()) << again.output;
  EXPECT_EQ(Probed(again, 0, "players"), "0 []") << again.output;
}

TEST(Playthrough, AScreenWhoseScriptIsMissingIsNotOpened) {
  e2e::PlaythroughRun run;
  std::filesystem::remove(run.Script("highscore.lua"));
  const e2e::RunResult result = run.Play("missing_screen.txt", 200);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::vector<std::string> errors = e2e::Errors(result);
  ASSERT_EQ(errors.size(), 1u) << result.output;
  EXPECT_NE(errors[0].find("highscore.lua"), std::string::npos) << errors[0];
  EXPECT_EQ(Probed(result, 0, "top"), "mainmenu") << result.output;
}

}  // namespace
