// The five callbacks through which the engine drives the game, and the
// executor that starts the application with them. The game's process entry
// calls zvQLInit, its own pre-initialisation, then ZorvaniteExec, which
// returns only when the application has ended.
#pragma once

#include "zv/event.h"
#include "zv/str.h"

struct TGameRoutines {
  // The process arguments, the program path first, joined by single blanks.
  QL51::str mCommandLine;
  // False refuses start-up, which ends the process.
  bool (*mInit)(const char* commandLine);
  // Whether the game handled the event; the senders ignore the answer.
  bool (*mEvent)(const QL51::TEvent& event);
  void (*mDraw)();
  // Seconds since the previous frame step.
  void (*mUpdate)(float seconds);
  void (*mShutdown)();
  // Stored for the game; the shell never reads it.
  bool mFlag;
};

extern TGameRoutines gGameRoutines;

namespace QL51 {

int ZorvaniteExec(int argc, char** argv, bool (*init)(const char*),
                  bool (*event)(const TEvent&), void (*draw)(), void (*update)(float),
                  void (*shutdown)(), bool flag);

// The command line of the arguments; an argument holding "--cheat" sets
// "cheatcode" to the text eight characters after the match.
str zvBuildCommandLine(int argc, char** argv);

}  // namespace QL51
