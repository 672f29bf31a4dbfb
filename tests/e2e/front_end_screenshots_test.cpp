// The screens the other front-end tests leave behind kept as pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/front_end_screens.h"

namespace {

using namespace e2e;

// The screens the other tests leave behind kept as pictures: the name
// entry with a name typed, the banners with one raised, the high scores.
TEST(FrontEnd, TheNameEntryTheBannersAndTheHighScoresAreKeptAsScreenshots) {
  FrontEndRun entry;
  TapAt(entry, 1700, kSwitchPlayer);
  TapAt(entry, 2600, kNew);
  TapAt(entry, 3200, kNameField);
  entry.Type(3400, "Tess");
  entry.Probe(3600);
  const e2e::RunResult typed = entry.Play(240);
  ASSERT_EQ(typed.status, 0) << typed.output;
  EXPECT_EQ(ProbeOf(typed, 0, "nameentry"), "missing") << typed.output;
  entry.KeepScreenshot("name_entry");

  FrontEndRun banners;
  banners.Lua(kInSecondLocation);
  TapAt(banners, 1500, kMenuPlay);
  TapAt(banners, 3000, kMapBanners);
  TapAt(banners, 4400, Rect{40, 120, 190, 420});
  banners.Probe(5000);
  const e2e::RunResult raised = banners.Play(330);
  ASSERT_EQ(raised.status, 0) << raised.output;
  EXPECT_EQ(ProbeOf(raised, 0, "metagame").substr(0, 30), "selected 13 balloon 4 unlock 0") << raised.output;
  banners.KeepScreenshot("banners");

  FrontEndRun scores;
  scores.Lua(kThreePlayers);
  TapAt(scores, 1500, kHighScores);
  scores.Probe(2300);
  const e2e::RunResult listed = scores.Play(160);
  ASSERT_EQ(listed.status, 0) << listed.output;
  EXPECT_EQ(ProbeOf(listed, 0, "highscore"), "missing") << listed.output;
  scores.KeepScreenshot("high_scores");
}

}  // namespace
