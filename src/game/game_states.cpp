/*
 * Gives the timers and the latest story level their starting values, then describes the metric
 * blocks through the same SetState call, with begin and end names bracketing the entries between
 * them.
 */
#include "game/game_states.h"

#include "razu5/application/swt_application.h"
#include "razu5/application/swt_settings.h"
#include "zv/game_state.h"
#include "zv/platform.h"

namespace {

const char* const kTimers[] = {"SessionTime",      "StoryModeSessionTime", "MainMenuScreenTime",
                               "ComicScreenTime",  "HelpScreenTime",       "UpgradeScreenTime",
                               "StatsScreenTime",  "EpisodePickScreenTime"};

// 1 when all audio is muted, else 2 when the music is off, else 0.
int AudioCode() {
  // Without an application or settings the answer is 0, the same as with sound and music on.
  swtSettings* settings = swtApplication::mInstance ? swtApplication::mInstance->getSettings() : nullptr;
  if (!settings) return 0;
  if (settings->getGameSetting(swtSettings::SETTING_AUDIO_MUTE)) return 1;
  return settings->getGameSetting(swtSettings::SETTING_MUSIC) == 0 ? 2 : 0;
}

}  // namespace

void initGameStates() {
  QL51::TGameState* states = QL51::TGameState::GetInstance();
  if (!states) return;
  states->SetState("SessionTime", 1);
  for (const char* timer : kTimers) {
    // SessionTime must keep the 1 set above; the str wrapper makes this compare text, not
    // pointers.
    if (QL51::str(timer) != "SessionTime") states->SetState(timer, 0);
  }
  states->SetState("LatestLevelStory", 0);

  states->SetState("begin-session", "SessionData");
  states->SetState("add-value", QL51::TPlatform::GetConfig("version", ""));
  for (const char* timer : kTimers) states->SetState("add-timer", timer);
  // Worked out during this call, so a later settings change does not alter the number passed.
  states->SetState("add-value", AudioCode());
  states->SetState("end-session", "SessionData");

  for (int minutes : {15, 30, 45, 59}) {
    // For 15, "Progress-15" goes to both "begin-elapsed(15)" and "end-elapsed(15)".
    const QL51::str block = QL51::str::getFormatted("Progress-%i", minutes);
    states->SetState(QL51::str::getFormatted("begin-elapsed(%i)", minutes), block);
    states->SetState("add-state", "LatestLevelStory");
    states->SetState("add-timer", "StoryModeSessionTime");
    states->SetState(QL51::str::getFormatted("end-elapsed(%i)", minutes), block);
  }
}
