#pragma once
// What the story, bonus and store levels share: the cheat switch of the
// settings and the screens they open over the floor.

#include "razu5/application/swt_application.h"

inline bool levelCheatsEnabled() {
  swtApplication* application = swtApplication::mInstance;
  return application && application->getSettings() && application->getSettings()->CheatsEnabled();
}

const char kGoalSummaryScript[] = "DoModal('scripts/goal_summary.lua');";
const char kPauseScript[] = "DoModal('scripts/pause.lua');";
// The goal summary opens this long (ms) after the level starts.
const int kGoalSummaryDelay = 1000;
