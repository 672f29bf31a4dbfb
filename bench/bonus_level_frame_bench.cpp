// One frame of a bonus level (the sample's drinks round of the first
// studio) against one frame of a story level (the first studio's first
// level) on the same floor, on a 1024 x 768 offscreen OpenGL ES 1.1 context:
// the level's update and its drawing, waiting for GL to finish the frame.
// Both are past their goal summary with their actors walking in. Only one
// level lives at a time (the bonus file replaces the location's levels), so
// each benchmark builds its own. LP_NUM_THREADS=0 keeps Mesa's rasteriser
// on the calling thread. An iteration is 100 frames of 16 ms.
#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench_support.h"
#include "game/gm_spindrell.h"
#include "game/level/cls_bonus_level.h"
#include "game/level/cls_level.h"
#include "game/profile/cls_player.h"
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
    swtApplication::mInstance->getSettings()->createNewUser("Bench");
    mGame = new gmSpindrell();
    swtApplication::mInstance->setGame(mGame);
    mGame->loadGameSettings("config.xml");
    for (const dtRoles& role : mGame->dataRoles) mGame->getPlayer()->setActorForRol(role.id, role.actorId);
  }

  ~Scene() { mLevel.reset(); }

  // The level of that kind, built once and kept while frames of its kind
  // are asked for.
  bool Use(bool bonus) {
    if (mLevel && mBonus == bonus) return true;
    mLevel.reset();
    mBonus = bonus;
    mGame->loadLocationSettings(0);
    std::srand(3);
    wndClimaxScene::setIndex = -1;
    mGame->levelIndex = 0;
    if (bonus) {
      mGame->loadBonusLevelSettings(0);
      mLevel.reset(new clsBonusLevel1(mGame, 90000, 0));
    } else {
      mLevel.reset(new clsLevel(mGame, 0, false));
    }
    if (mLevel->isRefused()) return false;
    mLevel->onStart();
    mLevel->update(1000);
    for (int f = 0; f < 60; ++f) mLevel->update(kFrameMs);
    return true;
  }

  void Frame() {
    mLevel->update(kFrameMs);
    zvbench::DrawFrame([&] { mLevel->postRender(); });
  }

 private:
  gmSpindrell* mGame = nullptr;
  std::unique_ptr<clsLevel> mLevel;
  bool mBonus = false;
};

Scene* gScene = nullptr;

void Frames(benchmark::State& state, bool bonus) {
  if (!gScene->Use(bonus)) {
    state.SkipWithError("the level was not built");
    return;
  }
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) gScene->Frame();
  }
  zvbench::ExpectLitFrame(state);
}
void BM_BonusLevelFrames(benchmark::State& state) { Frames(state, true); }
void BM_StoryLevelFrames(benchmark::State& state) { Frames(state, false); }
BENCHMARK(BM_BonusLevelFrames)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_StoryLevelFrames)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(
      argc, argv, gScene, [](Scene& scene) { return scene.Use(true) && scene.Use(false); },
      "the sample's first studio did not build both levels",
      {zvbench::FrameRatio("bonus level / story level, 100 frames", "BM_BonusLevelFrames", "BM_StoryLevelFrames")});
}
