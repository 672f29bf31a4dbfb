#include <string>

#include "core/script/lua_loader.h"
#include "hostkit/application.h"
#include "iphone/app_delegate.h"
#include "zv/game_routines.h"
#include "zv/picture_read_ahead.h"
#include "zv/platform.h"

TGameRoutines gGameRoutines = {QL51::str(), nullptr, nullptr, nullptr, nullptr, nullptr, false};

namespace QL51 {

str zvBuildCommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 0; i < argc; ++i) {
    const std::string argument = argv[i] ? argv[i] : "";
    const size_t cheat = argument.find("--cheat");
    if (cheat != std::string::npos) {
      const size_t code = cheat + 8;
      TPlatform::SetConfig("cheatcode", code < argument.size() ? argument.substr(code).c_str() : "");
    }
    line += argument;
    if (i + 1 < argc) line += ' ';
  }
  return str(line.c_str());
}

int ZorvaniteExec(int argc, char** argv, bool (*init)(const char*), bool (*event)(const TEvent&),
                  void (*draw)(), void (*update)(float), void (*shutdown)(), bool flag) {
  hostkit::Application::RegisterDelegateClass("TAppDelegate",
                                              [] { return std::unique_ptr<hostkit::ApplicationDelegate>(new TAppDelegate()); });
  TPlatform::SetConfig(TPlatform::kScriptJITDisable, "1");
  // A script that does not end cannot hold the program when it must end.
  zvSetScriptInterrupt(&hostkit::Application::EndOverdue);
  // Nor can a frame that waits for a picture decoded ahead: that wait has
  // nothing to finish, so it gives up as soon as the end is asked, woken
  // then.
  TPictureReadAhead::SetWaitInterrupt(&hostkit::Application::EndAsked);
  hostkit::Application::SetEndAskedListener(&TPictureReadAhead::WakeWaiters);
  gGameRoutines.mInit = init;
  gGameRoutines.mEvent = event;
  gGameRoutines.mDraw = draw;
  gGameRoutines.mUpdate = update;
  gGameRoutines.mShutdown = shutdown;
  gGameRoutines.mFlag = flag;
  gGameRoutines.mCommandLine = zvBuildCommandLine(argc, argv);
  const str delegate = TPlatform::GetConfig("applicationdelegate", "TAppDelegate");
  return hostkit::Application::Main(argc, argv, delegate.get_utf8());
}

}  // namespace QL51
