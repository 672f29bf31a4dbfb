// What a player of the whole game would feel, measured on the real game:
//  - the CPU time of one frame (update and drawing) of the sample's second
//    level ("level 1", all its actors coming in as the level plays), on a
//    1024 x 768 offscreen OpenGL ES 1.1 context: median, 99th percentile,
//    and every frame over 16.7 ms with what it did (update or drawing, and
//    whether an actor came in);
//  - the game's start-up up to the main menu's first frame, against the
//    least a hostkit program does to show a frame (tools/present_one_frame);
//  - the peak memory of the playthrough's first session (launch, a player
//    made, the first level played), against the same one-frame program.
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
#include "offscreen_gl.h"
#include "razu5/application/swt_application.h"
#include "sample_application.h"
#include "sample_game.h"
#include "zv/renderer.h"

namespace {

// ---- A level frame's CPU time

const int kWidth = 1024;
const int kHeight = 768;
const int kFrameMs = 16;
// Three minutes of level time.
const int kLevelFrames = 3 * 60 * 1000 / kFrameMs;
const double kFrameBudgetMs = 16.7;

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

struct Frame {
  double updateMs = 0;
  double drawMs = 0;
  int entered = 0;  // actors that came in during the frame
  double Total() const { return updateMs + drawMs; }
};

std::vector<Frame> PlayLevelFrames() {
  std::unique_ptr<QL51::TPlatform> platform;
  std::unique_ptr<hostkit::GLContext> context;
  zvbench::StartSampleApplication(kWidth, kHeight, ZV_BUNDLE_DIR, &platform, &context);
  gmSpindrell* game = zvbench::StartSampleGame(7);
  game->levelIndex = 1;
  std::vector<Frame> frames;
  {
    std::unique_ptr<clsLevel> level(new clsLevel(game, 1, false));
    if (level->isRefused()) return frames;
    level->onStart();
    QL51::TRenderer* renderer = QL51::TRenderer::GetInstance();
    for (int f = 0; f < kLevelFrames && !level->isLevelEnding(); ++f) {
      Frame frame;
      const int entered = level->getActorsEntered();
      double start = ThreadCpuMs();
      level->update(kFrameMs);
      frame.updateMs = ThreadCpuMs() - start;
      frame.entered = level->getActorsEntered() - entered;
      start = ThreadCpuMs();
      renderer->BeginDraw();
      renderer->Begin2d();
      level->postRender();
      renderer->End2d();
      renderer->EndDraw(false);
      glFinish();
      frame.drawMs = ThreadCpuMs() - start;
      frames.push_back(frame);
    }
  }
  swtApplication::free();
  zvbench::CloseOffscreenContext(context);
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
    std::printf("the sample's second level was not built\n");
    return;
  }
  std::vector<double> totals;
  for (const Frame& frame : frames) totals.push_back(frame.Total());
  std::printf("level 1: %zu frames of %d ms; CPU a frame: median %.2f ms, 99th percentile %.2f ms (goal median <= 4)\n",
              frames.size(), kFrameMs, Percentile(totals, 0.5), Percentile(totals, 0.99));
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
  std::printf("frames over %.1f ms of CPU: %d of %zu: %d in the first second, %d as an actor came in, %d more by "
              "their drawing, %d more by their update\n",
              kFrameBudgetMs, over, frames.size(), opening, entering, drawing, updating);
  std::sort(worst.begin(), worst.end(), [&](size_t a, size_t b) { return frames[a].Total() > frames[b].Total(); });
  if (worst.size() > 10) worst.resize(10);
  for (size_t f : worst) {
    const Frame& frame = frames[f];
    std::printf("  frame %zu (level time %zu ms): %.1f ms (update %.1f, drawing %.1f)%s\n", f, (f + 1) * kFrameMs,
                frame.Total(), frame.updateMs, frame.drawMs, frame.entered > 0 ? ", an actor came in" : "");
  }
}

// ---- Programs run to a frame

using zvbench::BuildDir;
using zvbench::RunProgram;
using zvbench::Usage;

double Median(std::vector<double> values) { return Percentile(std::move(values), 0.5); }

void ReportStartUpAndMemory() {
  const std::string game = BuildDir() + "/src/spindrell";
  const std::string oneFrame = BuildDir() + "/tools/present_one_frame";
  const std::string work = zvbench::RequireScratchDir();
  const std::string bundle = zvbench::MarkedBundle(work);
  const int frames = zvbench::FramesToMainMenu(game, bundle);
  if (frames == 0) {
    std::printf("the main menu never opened\n");
    return;
  }
  const int kRuns = 7;
  std::vector<double> gameWall, gameCpu, refWall, refCpu;
  long refPeak = 0;
  for (int i = 0; i < kRuns; ++i) {
    const Usage g = RunProgram(game, bundle, frames, "");
    const Usage r = RunProgram(oneFrame, BuildDir() + "/bundle", 1, "");
    if (!g.ok || !r.ok) {
      std::printf("a run failed\n%s%s", g.output.c_str(), r.output.c_str());
      return;
    }
    gameWall.push_back(g.wallMs);
    gameCpu.push_back(g.cpuMs);
    refWall.push_back(r.wallMs);
    refCpu.push_back(r.cpuMs);
    refPeak = std::max(refPeak, r.peakKb);
  }
  std::printf("start-up to the main menu's first frame (%d frames): wall %.0f ms, CPU %.0f ms; one-frame program: "
              "wall %.0f ms, CPU %.0f ms; ratios of medians: wall %.2f, CPU %.2f\n",
              frames, Median(gameWall), Median(gameCpu), Median(refWall), Median(refCpu),
              Median(gameWall) / Median(refWall), Median(gameCpu) / Median(refCpu));
  const Usage session =
      RunProgram(game, BuildDir() + "/bundle", 800, std::string(ZV_PLAYTHROUGH_DIR) + "/first_session.txt");
  std::printf("peak memory of the playthrough's first session: %ld KiB; one-frame program: %ld KiB; ratio %.2f%s\n",
              session.peakKb, refPeak, refPeak ? double(session.peakKb) / refPeak : 0.0,
              session.ok ? "" : " (the session did not end cleanly)");
  std::filesystem::remove_all(work);
}

}  // namespace

int main() {
  ReportLevelFrames();
  ReportStartUpAndMemory();
  return 0;
}
