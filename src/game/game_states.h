#pragma once
// The play-time metrics the game defines once at start-up: its screen and
// session timers, the "SessionData" block written at the end of a session,
// and the progress blocks written once 15, 30, 45 and 59 minutes of play
// have passed.

void initGameStates();
