// One frame of the sample's third level with all its actors on the floor,
// on a 1024 x 768 offscreen OpenGL ES 1.1 context: the level's update (the
// floor's objects, stations, actors, timers and end detection) and its
// drawing, against the engine drawing the same pictures without the game's
// logic: one display object per visible floor object, made from the same
// asset (actors as animation players over the same shared sets, playing
// their idle animation), and the same scenery texts, updated and drawn.
// Both wait for GL to finish the frame. Beside them, the level's own
// drawing without its update, the same pictures by construction: the
// engine's players of the reference do not draw the actors' hearts and
// bubbles, the floor's markers, nor the second layer of the stations and
// sets, which the level draws (a draw census: about 535,000 pixels a frame
// against 320,000), and they batch what the level draws in its depth order.
// LP_NUM_THREADS=0 keeps Mesa's rasteriser on the calling thread. An
// iteration is 100 frames of 16 ms.
#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "game/base/cls_object.h"
#include "game/base/cls_object_list.h"
#include "game/gm_spindrell.h"
#include "game/level/cls_level.h"
#include "game/profile/cls_player.h"
#include "game/scene/cls_scene_actor.h"
#include "gui/wnd_climax_scene.h"
#include "hostkit/settings.h"
#include "raw_quads.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/application/swt_application.h"
#include "razu5/application/swt_settings.h"
#include "razu5/data/swt_asset_manager.h"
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
    // The reference: the same pictures without the game's logic.
    clsObjectList* objects = mLevel->getObjectList();
    for (int k = 0; k < objects->getObjectCount(); ++k) {
      clsObject* object = objects->getObject(k);
      if (!object->isVisible()) continue;
      clsSceneActor* actor = dynamic_cast<clsSceneActor*>(object);
      if (actor && actor->getDataActor()) {
        swtAnimation* player = new swtAnimation(game->getAnimationActorData(actor->getDataActor()->genre));
        player->setCurrentAnimation(swtString("stand_front_idle"));
        player->play(true);
        player->setPosition(object->getX(), object->getY());
        mPlayers.emplace_back(player);
        continue;
      }
      clsObject* copy = new clsObject(object->getAssetName());
      copy->setPosition(object->getX(), object->getY());
      copy->setDepth(object->getDepth());
      mPlain.emplace_back(copy);
    }
  }

  ~Scene() {
    mPlayers.clear();
    mPlain.clear();
    mLevel.reset();
  }

  void LevelFrame() {
    mLevel->update(kFrameMs);
    zvbench::DrawFrame([&] { mLevel->postRender(); });
  }

  // The level's pictures as it draws them, without its update.
  void DrawingFrame() {
    zvbench::DrawFrame([&] { mLevel->postRender(); });
  }

  void EngineFrame() {
    for (auto& player : mPlayers) player->update(kFrameMs);
    zvbench::DrawFrame([&] {
      for (auto& plain : mPlain) plain->render();
      for (auto& player : mPlayers) player->render();
    });
  }

  bool Ready() const { return mLevel && !mLevel->isRefused() && mLevel->getActors().size() == 7 && !mPlayers.empty(); }
  size_t Pictures() const { return mPlain.size() + mPlayers.size(); }

 private:
  std::unique_ptr<clsLevel> mLevel;
  std::vector<std::unique_ptr<swtAnimation>> mPlayers;
  std::vector<std::unique_ptr<clsObject>> mPlain;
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
    return scene.Ready();
  };
  return zvbench::Main(
      argc, argv, gScene, built, "the sample's third level was not built",
      {zvbench::FrameRatio("level / engine, 100 frames", "BM_LevelFrames", "BM_EngineFrames"),
       zvbench::FrameRatio("level / its own drawing without its update, 100 frames", "BM_LevelFrames",
                           "BM_LevelDrawingFrames"),
       zvbench::FrameRatio("the level's drawing / engine, 100 frames", "BM_LevelDrawingFrames", "BM_EngineFrames")},
      [&pictures](const zvbench::RatioReporter&) { std::printf("pictures drawn per frame: %zu\n", pictures); });
}
