// Start-up and memory of the built game, each against its reference,
// measured in one run with the programs interleaved:
//  - start-up to the main menu's first frame against the least a hostkit
//    program does to show a frame (tools/present_one_frame): CPU (user and
//    system) of the whole process, and wall time;
//  - the peak memory (largest resident size) of that bare start against the
//    one-frame program's;
//  - the peak memory of the first session a new player meets, played to its
//    end (launch, a player made, the first comic and the first casting, the
//    first level won, its score card, the map, the second level lost and its
//    clapper still after Retry: the playthrough's first session with the
//    casting answered, game_process.h FirstSessionFile) against the bare
//    start;
//  - beside them, the floor under the menu's first frames: the one-frame
//    program with the audio device open and the pictures those frames hold
//    in their storages, drawn for as many frames (CPU and peak memory), and
//    the start-up against it: what is left is the game's own work.
// Headless, on the virtual clock, LP_NUM_THREADS=0; medians of five runs
// each. Nothing is reported when a run fails, writes an ERROR line, the
// main menu never opens or the first session stops before its end. Build the whole tree first:
//   <build>/bench/startup_memory_bench [another build tree to compare with]
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "game_process.h"

namespace {

const int kRuns = 5;

// The pictures the main menu's first frames hold (the engine's texture
// listing after them): the switch-player badge, the fade cover, the
// transition's slate, the backdrop, the menu's sheet, the buttons and the
// text caches.
const char kMenuPictures[] =
    "360x70,960x720,1800x1512,960x720,720x384,1024x128,256x128,240x90,256x128,256x128,240x80,256x128";

using zvbench::Median;
using zvbench::Sound;

// One build tree's game, its bundle marked for the main menu, and its
// figures.
struct Build {
  std::string dir, game, oneFrame, marked, session;
  // The program that draws the floor: this tree's one-frame program, for
  // another tree's too (an older one may not draw a floor).
  std::string floorProgramExe;
  int frames = 0;
  std::vector<double> startCpu, startWall, startPeak, refCpu, refWall, refPeak, sessionPeak, floorCpu, floorPeak;

  bool Prepare(const std::string& buildDir, const std::string& work) {
    dir = buildDir;
    game = dir + "/src/spindrell";
    oneFrame = dir + "/tools/present_one_frame";
    if (floorProgramExe.empty()) floorProgramExe = oneFrame;
    std::filesystem::create_directories(work);
    marked = zvbench::MarkedBundle(work, dir);
    std::filesystem::create_directories(work + "/session");
    session = zvbench::MarkedBundle(work + "/session", dir);
    zvbench::ForFirstSession(session);
    frames = zvbench::FramesToMainMenu(game, marked);
    if (frames == 0) std::printf("%s: the main menu never opened\n", dir.c_str());
    return frames > 0;
  }

  bool Run(const std::string& input, int inputFrames) {
    const zvbench::Usage start = zvbench::RunProgram(game, marked, frames, "");
    const zvbench::Usage ref = zvbench::RunProgram(oneFrame, dir + "/bundle", 1, "");
    const zvbench::Usage played = zvbench::RunProgram(game, session, inputFrames, input);
    zvbench::Program floorProgram;
    floorProgram.exe = floorProgramExe;
    floorProgram.bundle = dir + "/bundle";
    floorProgram.frames = frames;
    floorProgram.args = {"--audio", "--pictures", kMenuPictures, "--frames", std::to_string(frames)};
    const zvbench::Usage floor = zvbench::RunProgram(floorProgram);
    if (!Sound(start, "start-up") || !Sound(ref, "one-frame program") || !Sound(played, "first session") ||
        !Sound(floor, "the menu's floor") || !zvbench::FirstSessionPlayed(played.output, "first session")) {
      return false;
    }
    if (start.output.find("main menu made") == std::string::npos) {
      std::printf("start-up: not measured: the main menu was not made\n");
      return false;
    }
    startCpu.push_back(start.cpuMs);
    startWall.push_back(start.wallMs);
    startPeak.push_back(double(start.peakKb));
    refCpu.push_back(ref.cpuMs);
    refWall.push_back(ref.wallMs);
    refPeak.push_back(double(ref.peakKb));
    sessionPeak.push_back(double(played.peakKb));
    floorCpu.push_back(floor.cpuMs);
    floorPeak.push_back(double(floor.peakKb));
    return true;
  }

  void Report() const {
    std::printf("%s:\n", dir.c_str());
    std::printf("  start-up to the main menu's first frame (%d frames): CPU %.0f ms, wall %.0f ms; one-frame program: "
                "CPU %.0f ms, wall %.0f ms\n",
                frames, Median(startCpu), Median(startWall), Median(refCpu), Median(refWall));
    std::printf("  start-up / one-frame program, wall: %.2f; CPU: %s\n", Median(startWall) / Median(refWall),
                zvbench::AgainstGoal(dir + ": start-up / one-frame program, CPU", Median(startCpu) / Median(refCpu), 1.5)
                    .c_str());
    std::printf("  peak memory: bare start %.1f MiB, one-frame program %.1f MiB, first session %.1f MiB\n",
                Median(startPeak) / 1024, Median(refPeak) / 1024, Median(sessionPeak) / 1024);
    std::printf("  peak memory, bare start / one-frame program: %s\n",
                zvbench::AgainstGoal(dir + ": peak memory, bare start / one-frame program",
                                     Median(startPeak) / Median(refPeak), 1.3)
                    .c_str());
    std::printf("  peak memory, first session / bare start: %s\n",
                zvbench::AgainstGoal(dir + ": peak memory, first session / bare start",
                                     Median(sessionPeak) / Median(startPeak), 1.3)
                    .c_str());
    std::printf("  the menu's floor (audio device, the menu's pictures drawn): CPU %.0f ms, peak %.1f MiB; against the "
                "one-frame program: CPU %.2f, peak %.2f; start-up against it: CPU %.2f, peak %.2f\n",
                Median(floorCpu), Median(floorPeak) / 1024, Median(floorCpu) / Median(refCpu),
                Median(floorPeak) / Median(refPeak), Median(startCpu) / Median(floorCpu),
                Median(startPeak) / Median(floorPeak));
  }
};

}  // namespace

// With another build tree as argument, its game is run interleaved with
// this one's and the two are compared (this / other).
int main(int argc, char** argv) {
  const std::string work = zvbench::RequireScratchDir();
  std::vector<Build> builds(argc > 1 ? 2 : 1);
  if (!builds[0].Prepare(zvbench::BuildDir(), work + "/this")) return 1;
  if (argc > 1) builds[1].floorProgramExe = builds[0].oneFrame;
  if (argc > 1 && !builds[1].Prepare(argv[1], work + "/other")) return 1;
  int sessionFrames = 0;
  const std::string session = zvbench::FirstSessionFile(work, &sessionFrames);
  if (session.empty()) {
    std::printf("first session: not measured: the playthrough's first session has no Skip on the comic\n");
    return 1;
  }
  for (int i = 0; i < kRuns; ++i) {
    for (Build& build : builds) {
      if (!build.Run(session, sessionFrames)) return 1;
    }
  }
  std::filesystem::remove_all(work);
  std::printf("the GL driver's shader cache: %s\n", zvbench::ShaderCacheState().c_str());
  for (const Build& build : builds) build.Report();
  if (builds.size() == 2) {
    const Build &a = builds[0], &b = builds[1];
    std::printf("this / other: start-up CPU %.2f, bare start peak %.2f, first session peak %.2f\n",
                Median(a.startCpu) / Median(b.startCpu), Median(a.startPeak) / Median(b.startPeak),
                Median(a.sessionPeak) / Median(b.sessionPeak));
  }
  zvbench::PrintMissedGoals();
  return 0;
}
