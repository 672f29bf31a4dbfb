// What a player of the whole game would feel, measured on the real game:
//  - the CPU time of one frame of the sample's second level ("level 1", all
//    its actors coming in as the level plays): the level's own update and
//    drawing, its pixels rasterised on this thread (LP_NUM_THREADS=0, set
//    here) up to glFinish, on a 1024 x 768 offscreen OpenGL ES 1.1 context,
//    without the level screen's floor picture and HUD or the swap: median,
//    99th percentile, and every frame over 16.7 ms with what it did (update
//    or drawing, and whether an actor came in);
//  - the game's start-up up to the main menu's first frame, against the
//    least a hostkit program does to show a frame (tools/present_one_frame);
//  - the peak memory of the first session a new player meets, played to its
//    end (launch, a player made, the first comic and the first casting, the
//    first level won, the second lost and restarted: game_process.h,
//    FirstSessionFile), against the same one-frame program; refused when it
//    stops before its end.
// The programs run headless with the virtual clock. Not a test: run it from
// the build tree on a quiet machine:
//   <build>/bench/playthrough_bench
#include <GLES/gl.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "game_process.h"
#include "game/gm_spindrell.h"
#include "game/level/cls_level.h"
#include "razu5/application/swt_application.h"
#include "zv/renderer.h"

namespace {

// ---- A level frame's CPU time

const int kWidth = 1024;
const int kHeight = 768;
const int kFrameMs = 16;
// Three minutes of level time.
const int kLevelFrames = 3 * 60 * 1000 / kFrameMs;
const double kFrameBudgetMs = 16.7;

struct Frame {
  double updateMs = 0;
  double drawMs = 0;
  int entered = 0;  // actors that came in during the frame
  double Total() const { return updateMs + drawMs; }
};

std::vector<Frame> PlayLevelFrames() {
  zvbench::SampleStage stage(kWidth, kHeight, ZV_BUNDLE_DIR);
  gmSpindrell* game = zvbench::StartSampleGame(7);
  game->levelIndex = 1;
  std::vector<Frame> frames;
  {
    std::unique_ptr<clsLevel> level(new clsLevel(game, 1, false));
    if (level->isRefused()) return frames;
    level->onStart();
    for (int f = 0; f < kLevelFrames && !level->isLevelEnding(); ++f) {
      Frame frame;
      const int entered = level->getActorsEntered();
      double start = zvbench::ThreadCpuMs();
      level->update(kFrameMs);
      frame.updateMs = zvbench::ThreadCpuMs() - start;
      frame.entered = level->getActorsEntered() - entered;
      start = zvbench::ThreadCpuMs();
      zvbench::DrawFrame([&] { level->postRender(); });
      frame.drawMs = zvbench::ThreadCpuMs() - start;
      frames.push_back(frame);
    }
    zvbench::Expect(zvbench::LitPixels(kWidth, kHeight) > 0, "the level's last frame has no lit pixels");
  }
  return frames;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, size_t(p * (values.size() - 1) + 0.5))];
}

void ReportLevelFrames() {
  const std::vector<Frame> frames = PlayLevelFrames();
  if (frames.empty()) {
    zvbench::Refuse("the sample's second level was not built");
    return;
  }
  std::vector<double> totals;
  for (const Frame& frame : frames) totals.push_back(frame.Total());
  zvbench::Report("level 1, its update and drawing rasterised on this thread (no floor picture, HUD or swap): %zu "
                  "frames of %d ms; CPU a frame, 99th percentile %.2f ms, median ms %s\n",
                  frames.size(), kFrameMs, Percentile(totals, 0.99),
                  zvbench::AgainstGoal("level 1, median CPU a frame, ms", Percentile(totals, 0.5), 4).c_str());
  // Why frames go over: the first second (every picture's texture made on
  // its first drawing), an actor coming in (its sheets decoded), the rest
  // by the part that took longer; the worst ten listed.
  int over = 0, opening = 0, entering = 0, drawing = 0, updating = 0;
  std::vector<size_t> worst;
  for (size_t f = 0; f < frames.size(); ++f) {
    const Frame& frame = frames[f];
    if (frame.Total() <= kFrameBudgetMs) continue;
    ++over;
    worst.push_back(f);
    if ((f + 1) * kFrameMs <= 1000) {
      ++opening;
    } else if (frame.entered > 0) {
      ++entering;
    } else if (frame.drawMs >= frame.updateMs) {
      ++drawing;
    } else {
      ++updating;
    }
  }
  zvbench::Report("frames over %.1f ms of CPU: %d of %zu: %d in the first second, %d as an actor came in, %d more by "
              "their drawing, %d more by their update\n",
              kFrameBudgetMs, over, frames.size(), opening, entering, drawing, updating);
  std::sort(worst.begin(), worst.end(), [&](size_t a, size_t b) { return frames[a].Total() > frames[b].Total(); });
  if (worst.size() > 10) worst.resize(10);
  for (size_t f : worst) {
    const Frame& frame = frames[f];
    zvbench::Report("  frame %zu (level time %zu ms): %.1f ms (update %.1f, drawing %.1f)%s\n", f, (f + 1) * kFrameMs,
                frame.Total(), frame.updateMs, frame.drawMs, frame.entered > 0 ? ", an actor came in" : "");
  }
}

// ---- Programs run to a frame

using zvbench::BuildDir;
using zvbench::Median;
using zvbench::RunProgram;
using zvbench::Usage;

void ReportStartUpAndMemory() {
  const std::string game = BuildDir() + "/src/spindrell";
  const std::string oneFrame = BuildDir() + "/tools/present_one_frame";
  const std::string work = zvbench::RequireScratchDir();
  const std::string bundle = zvbench::MarkedBundle(work);
  const int frames = zvbench::FramesToMainMenu(game, bundle);
  if (frames == 0) {
    zvbench::Refuse("the main menu never opened");
    return;
  }
  const int kRuns = 7;
  std::vector<double> gameWall, gameCpu, refWall, refCpu;
  long refPeak = 0;
  for (int i = 0; i < kRuns; ++i) {
    const Usage g = RunProgram(game, bundle, frames, "");
    const Usage r = RunProgram(oneFrame, BuildDir() + "/bundle", 1, "");
    if (!g.ok || !r.ok) {
      zvbench::Refuse("a run failed:\n" + g.output + r.output);
      return;
    }
    gameWall.push_back(g.wallMs);
    gameCpu.push_back(g.cpuMs);
    refWall.push_back(r.wallMs);
    refCpu.push_back(r.cpuMs);
    refPeak = std::max(refPeak, r.peakKb);
  }
  zvbench::Report("start-up to the main menu's first frame (%d frames): wall %.0f ms, CPU %.0f ms; one-frame program: "
              "wall %.0f ms, CPU %.0f ms; ratios of medians: wall %.2f, CPU %.2f\n",
              frames, Median(gameWall), Median(gameCpu), Median(refWall), Median(refCpu),
              Median(gameWall) / Median(refWall), Median(gameCpu) / Median(refCpu));
  std::filesystem::create_directories(work + "/session");
  const std::string sessionBundle = zvbench::MarkedBundle(work + "/session");
  zvbench::ForFirstSession(sessionBundle);
  int sessionFrames = 0;
  const std::string input = zvbench::FirstSessionFile(work, &sessionFrames);
  if (input.empty()) {
    zvbench::Refuse("the playthrough's first session has no Skip on the comic to cast after");
    return;
  }
  const Usage session = RunProgram(game, sessionBundle, sessionFrames, input);
  zvbench::Expect(session.ok, "the playthrough's first session did not end cleanly");
  zvbench::Expect(zvbench::FirstSessionPlayed(session.output, "first session"),
                  "the playthrough's first session stopped before its end");
  zvbench::Report("peak memory of the playthrough's first session: %ld KiB; one-frame program: %ld KiB; ratio %.2f\n",
                  session.peakKb, refPeak, refPeak ? double(session.peakKb) / refPeak : 0.0);
  std::filesystem::remove_all(work);
}

}  // namespace

int main() {
  // Mesa rasterises on the thread that draws, so that a frame's CPU time
  // holds its pixels (with Mesa's own threads the drawing thread only
  // hands them over, and a level frame reads about a tenth of its cost).
  setenv("LP_NUM_THREADS", "0", 1);
  zvbench::WatchOutput();
  ReportLevelFrames();
  ReportStartUpAndMemory();
  return zvbench::PrintReport() ? 0 : 1;
}
