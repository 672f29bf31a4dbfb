// One frame of the sample's third level with all its actors on the floor,
// on a 1024 x 768 offscreen OpenGL ES 1.1 context: the level's update (the
// floor's objects, stations, actors, timers and end detection) and its
// drawing, against the engine drawing the same pictures without the game's
// logic: every draw one frame of the level hands the renderer (its floor
// objects, the stations' and sets' second layers, the actors' hearts and
// bubbles, the floor's markers, the scenery texts), kept with its texture
// and state and drawn again through the renderer in the same order
// (frame_pictures.h). The run checks that both give the same pixels. Both
// wait for GL to finish the frame. Beside them, the level's own drawing
// without its update. It also prints the area of the level's quads against
// the pixels they light: the rasteriser shades every pixel of a quad, the
// transparent margins of a picture too. LP_NUM_THREADS=0 keeps Mesa's rasteriser on the
// calling thread. An iteration is 100 frames of 16 ms.
#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "frame_pictures.h"
#include "game/gm_spindrell.h"
#include "game/level/cls_level.h"
#include "game/profile/cls_player.h"
#include "game/scene/cls_scene_actor.h"
#include "gui/wnd_climax_scene.h"
#include "hostkit/settings.h"
#include "raw_quads.h"
#include "razu5/application/swt_application.h"
#include "razu5/application/swt_settings.h"
#include "zv/renderer.h"

namespace {

const int kWidth = 1024;
const int kHeight = 768;
const int kFrameMs = 16;
const int kFrames = 100;

class Scene : zvbench::SampleStage {
 public:
  Scene() : SampleStage(kWidth, kHeight, ZV_BUNDLE_DIR) {
    gmSpindrell* game = zvbench::StartSampleGame(3);
    game->levelIndex = 2;
    mLevel.reset(new clsLevel(game, 2, false));
    if (mLevel->isRefused()) return;
    mLevel->onStart();
    // Past the goal summary; then every actor walks onto the floor, in a
    // row, patient for the whole run.
    mLevel->update(1000);
    int i = 0;
    for (clsSceneActor* actor : mLevel->getActors()) {
      actor->setActorPatience(1 << 30);
      actor->gotoChair(120 + (i % 4) * 200, 380 + (i / 4) * 120);
      ++i;
    }
    mLevel->update(kFrameMs);
    // The reference: the pictures of that frame, kept as the level draws
    // them.
    zvbench::DrawFrame([&] { mPictures.Keep([&] { mLevel->postRender(); }); });
  }

  ~Scene() { mLevel.reset(); }

  void LevelFrame() {
    mLevel->update(kFrameMs);
    zvbench::DrawFrame([&] { mLevel->postRender(); });
  }

  // The level's pictures as it draws them, without its update.
  void DrawingFrame() {
    zvbench::DrawFrame([&] { mLevel->postRender(); });
  }

  void EngineFrame() {
    zvbench::DrawFrame([&] { mPictures.Draw(); });
  }

  bool Ready() const { return mLevel && !mLevel->isRefused() && mLevel->getActors().size() == 7; }
  size_t Pictures() const { return mPictures.Count(); }

  // The level's drawing and the pictures kept from it give the same pixels,
  // each drawn on a cleared screen.
  bool SamePicture() {
    if (!mPictures.Complete() || mPictures.Count() == 0) return false;
    Clear();
    zvbench::DrawFrame([&] { mLevel->postRender(); });
    const std::vector<uint8_t> level = zvbench::ReadFrame(kWidth, kHeight);
    Clear();
    zvbench::DrawFrame([&] { mPictures.Draw(); });
    const std::vector<uint8_t> engine = zvbench::ReadFrame(kWidth, kHeight);
    long lit = 0, differing = 0;
    for (size_t i = 0; i < level.size(); i += 4) {
      lit += level[i] | level[i + 1] | level[i + 2] ? 1 : 0;
      differing += level[i] != engine[i] || level[i + 1] != engine[i + 1] || level[i + 2] != engine[i + 2] ? 1 : 0;
    }
    std::printf("picture: %ld pixels lit by the level, %ld differ from the engine's\n", lit, differing);
    PrintCoverage();
    return lit > kWidth * kHeight / 8 && differing == 0;
  }

 private:
  std::unique_ptr<clsLevel> mLevel;
  zvbench::FramePictures mPictures;

  // What the rasteriser works through a frame against what shows: the
  // area of the level's quads, and the pixels each lights drawn alone on a
  // cleared screen (transparent texels light none).
  void PrintCoverage() {
    double area = 0;
    long lit = 0;
    for (size_t k = 0; k < mPictures.Count(); ++k) {
      const zvbench::FramePictures one = mPictures.One(k);
      Clear();
      zvbench::DrawFrame([&] { one.Draw(); });
      const std::vector<uint8_t> frame = zvbench::ReadFrame(kWidth, kHeight);
      for (size_t i = 0; i < frame.size(); i += 4) lit += frame[i] | frame[i + 1] | frame[i + 2] ? 1 : 0;
      area += mPictures.Area(k);
    }
    std::printf("the level's quads cover %.0f pixels a frame; drawn one by one they light %ld\n", area, lit);
  }

  static void Clear() {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
};

Scene* gScene = nullptr;

void BM_LevelFrames(benchmark::State& state) {
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) gScene->LevelFrame();
  }
  zvbench::ExpectLitFrame(state);
}
void BM_LevelDrawingFrames(benchmark::State& state) {
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) gScene->DrawingFrame();
  }
  zvbench::ExpectLitFrame(state);
}
void BM_EngineFrames(benchmark::State& state) {
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) gScene->EngineFrame();
  }
  zvbench::ExpectLitFrame(state);
}
BENCHMARK(BM_LevelFrames)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelDrawingFrames)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_EngineFrames)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  size_t pictures = 0;
  auto built = [&pictures](Scene& scene) {
    pictures = scene.Pictures();
    return scene.Ready() && scene.SamePicture();
  };
  return zvbench::Main(
      argc, argv, gScene, built, "the sample's third level was not built, or the engine did not draw its pictures as it does",
      {zvbench::FrameRatio("level / engine, 100 frames", "BM_LevelFrames", "BM_EngineFrames", 1.2),
       zvbench::FrameRatio("level / its own drawing without its update, 100 frames", "BM_LevelFrames",
                           "BM_LevelDrawingFrames"),
       zvbench::FrameRatio("the level's drawing / engine, 100 frames", "BM_LevelDrawingFrames", "BM_EngineFrames")},
      [&pictures](const zvbench::RatioReporter&) { std::printf("draws handed to the renderer per frame: %zu\n", pictures); });
}
