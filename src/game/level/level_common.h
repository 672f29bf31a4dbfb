#pragma once
// What the story, bonus and store levels share: the cheat switch of the
// settings and the screens they open over the floor.

#include "razu5/application/swt_application.h"
#include "razu5/application/swt_settings.h"

inline bool levelCheatsEnabled() {
  swtApplication* application = swtApplication::mInstance;
  return application && application->getSettings() && application->getSettings()->CheatsEnabled();
}

const char kGoalSummaryScript[] = "DoModal('scripts/goal_summary.lua');";
const char kPauseScript[] = "DoModal('scripts/pause.lua');";
// The goal summary opens this long (ms) after the level starts.
const int kGoalSummaryDelay = 1000;
// The still floor is kept as a picture for the summary over the second half
// of that wait (clsLevelScreen::setFloorStill), once the frames that follow
// the level's build are past: the first picture kept in a run makes its
// storage, which those frames would take from memory the build has just
// used up.
const int kFloorKeptAheadFrom = kGoalSummaryDelay / 2;
