// Feeds arbitrary bytes to the game's location reader as a location file and
// builds the levels of what it read, as the game does when a level starts:
// each of the first two levels in store mode (no level record is checked,
// so the scenery is built from whatever was read) and as a level to play
// (refused, with a line, when its records are missing). Drawing is off: no
// GL context exists, so every texture is made and filled but never shown.
// The game runs on the sample bundle's files (its configuration, text face,
// animations and pictures); the scenery's objects, texts, items and
// furniture, the actors, the characters and their walk graphs are made from
// the fuzzed file. Nothing
// may crash, overflow or allocate past what the file can ask for.
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "game/gm_spindrell.h"
#include "game/level/cls_level.h"
#include "hostkit/settings.h"
#include "razu5/application/swt_application.h"
#include "zv/asset_manager.h"
#include "zv/platform.h"
#include "zv/platform_data.h"
#include "zv/string_table.h"
#include "zv/window_manager.h"
#include "zv/window_script.h"

namespace {

// Where the fuzzer was started, and the bundle's resource folder, where the
// engine reads every relative name.
std::string gStartFolder;
std::string gResourceFolder;

std::string CurrentFolder() {
  char folder[PATH_MAX];
  if (!getcwd(folder, sizeof folder)) std::abort();
  return folder;
}

// The engine's platform object and the framework's application on the
// sample bundle, made once for the whole run: the string table, the UI Lua
// state and the managers, as the game's start-up makes them, but no display.
void StartOnce() {
  static const bool started = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    static char home[] = "/tmp/zv-fuzz-level-XXXXXX";
    if (!mkdtemp(home)) std::abort();
    hostkit::Settings::Current() = hostkit::Settings();
    hostkit::Settings::Current().home = home;
    hostkit::Settings::Current().bundlePath = ZV_BUNDLE_DIR;
    QL51::TPlatform::SetConfig(QL51::TPlatform::kEncryptionKey, "Qm7tVx2Lp9Rk");
    // The platform moves into the bundle's resource folder.
    new QL51::TPlatform(
        new QL51::TPlatformData(new QL51::TWindowManager(), new QL51::TAssetManager(), new QL51::TStringTable()));
    gResourceFolder = CurrentFolder();
    swtApplication::create(800, 600);
    for (const swtApplication::InitStep& step : swtApplication::initSteps()) {
      const std::string name = step.name;
      if (name == "localised strings and window title" || name == "Lua globals" ||
          name == "catalogue, sound manager and settings") {
        (swtApplication::mInstance->*step.run)(false);
      }
    }
    QL51::TWindowManager::GetInstance()->GetScript()->SetGlobalString("TextFont", "fonts/default.mvec");
    // One game object for every run, with the sample's configuration: each
    // run reads its location in full, which replaces the one before.
    gmSpindrell* game = new gmSpindrell();
    swtApplication::mInstance->setGame(game);
    game->loadGameSettings("config.xml");
    return true;
  }();
  (void)started;
}

// A run stands in the bundle's resource folder; between runs the fuzzer
// reads its inputs from where it was started.
class InResourceFolder {
 public:
  InResourceFolder() {
    if (chdir(gResourceFolder.c_str()) != 0) std::abort();
  }
  ~InResourceFolder() {
    if (chdir(gStartFolder.c_str()) != 0) std::abort();
  }
};

}  // namespace

// Crash files go where the fuzzer was started (unless a prefix is given),
// though a run stands in the bundle's folder.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  gStartFolder = CurrentFolder();
  static std::vector<char*> args(*argv, *argv + *argc);
  static std::string prefix = "-artifact_prefix=" + gStartFolder + "/";
  bool given = false;
  for (char* arg : args) given = given || std::string(arg).rfind("-artifact_prefix=", 0) == 0;
  if (!given) args.insert(args.begin() + 1, &prefix[0]);
  *argc = static_cast<int>(args.size());
  args.push_back(nullptr);
  *argv = args.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  StartOnce();
  const InResourceFolder there;
  const zvfuzz::MemoryInput input("fuzz/level.xml", data, size);
  gmSpindrell* game = gmSpindrell::current();
  // Nothing of the run before stays, should this file not be read.
  game->locationData = dtLocation();
  game->loadLevelSettings("fuzz/level.xml", false);
  game->getLocationData()->id = 0;
  const int levels = static_cast<int>(game->getLocationData()->levels.size());
  for (int index = 0; index < 2 && index < levels; ++index) {
    for (bool store : {true, false}) {
      game->levelIndex = index;
      clsLevel level(game, index, store);
      level.update(16);
      level.update(1000);
    }
  }
  return 0;
}
