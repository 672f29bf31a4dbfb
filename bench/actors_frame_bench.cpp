// Twelve actors of the sample game (its first location, its actors' shared
// animation sets from the built bundle) seated in a row on a 1024 x 768
// offscreen OpenGL ES 1.1 context: every frame each actor runs its update
// (needs, patience, glide, timers) and draws itself with its hearts and
// bubble; against twelve animation players over the same shared sets,
// playing the same idle animation with the same frame counts, updated and
// drawn. Both wait for GL to finish the frame. LP_NUM_THREADS=0 keeps Mesa's
// rasteriser on the calling thread. The actors' updates and drawing are also
// measured apart, to show where an actor's frame goes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "actors_sample_floor.h"
#include "raw_quads.h"
#include "game/data/dt_game_records.h"
#include "game/scene/cls_scene_actor.h"
#include "razu5/anim/swt_animation.h"

namespace {

const int kActors = 12;
const int kFrameMs = zvbench::kFloorFrameMs;

class Scene {
 public:
  Scene() {
    gmSpindrell& game = mFloor.game();
    for (int i = 0; i < kActors && !game.dataActors.empty(); ++i) {
      dtActors* record = &game.dataActors[size_t(i) % game.dataActors.size()];
      dtRoles* role = game.dataRoles.empty() ? nullptr : &game.dataRoles[size_t(i) % game.dataRoles.size()];
      const int x = 60 + (i % 6) * 160, y = 200 + (i / 6) * 300;
      clsSceneActor* actor = new clsSceneActor(role, record, i, false);
      actor->setColor(game.dataColors.empty() ? nullptr : &game.dataColors[size_t(i) % game.dataColors.size()]);
      actor->gotoChair(x, y);
      mActors.emplace_back(actor);
      swtAnimation* player = new swtAnimation(game.getAnimationActorData(record->genre));
      player->setCurrentAnimation(swtString("stand_front_idle"));
      player->play(true);
      player->setPosition(float(x), float(y));
      mPlayers.emplace_back(player);
    }
  }

  void ActorFrame() {
    ActorUpdate();
    ActorDraw();
  }
  // The two halves of an actor's frame, measured apart.
  void ActorUpdate() {
    for (auto& actor : mActors) actor->update(kFrameMs);
  }
  void ActorDraw() {
    zvbench::DrawFrame([&] {
      for (auto& actor : mActors) actor->render();
    });
  }

  void PlayerFrame() {
    for (auto& player : mPlayers) player->update(kFrameMs);
    zvbench::DrawFrame([&] {
      for (auto& player : mPlayers) player->render();
    });
  }

  bool Ready() const { return mActors.size() == size_t(kActors) && mActors[0]->getActorAnimation(); }

 private:
  zvbench::SampleFloor mFloor;
  std::vector<std::unique_ptr<clsSceneActor>> mActors;
  std::vector<std::unique_ptr<swtAnimation>> mPlayers;
};

Scene* gScene = nullptr;

// One iteration is a thousand frames.
void BM_ActorsFrames(benchmark::State& state) {
  for (auto _ : state) {
    for (int f = 0; f < 1000; ++f) gScene->ActorFrame();
  }
  zvbench::ExpectLitFrame(state);
}
void BM_ActorsUpdatesOnly(benchmark::State& state) {
  for (auto _ : state) {
    for (int f = 0; f < 1000; ++f) gScene->ActorUpdate();
  }
}
void BM_ActorsDrawingOnly(benchmark::State& state) {
  for (auto _ : state) {
    for (int f = 0; f < 1000; ++f) gScene->ActorDraw();
  }
  zvbench::ExpectLitFrame(state);
}
void BM_AnimationPlayersFrames(benchmark::State& state) {
  for (auto _ : state) {
    for (int f = 0; f < 1000; ++f) gScene->PlayerFrame();
  }
  zvbench::ExpectLitFrame(state);
}
BENCHMARK(BM_ActorsFrames)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ActorsUpdatesOnly)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ActorsDrawingOnly)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_AnimationPlayersFrames)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(argc, argv, gScene, std::mem_fn(&Scene::Ready), "the sample's actors were not made",
                       {zvbench::FrameRatio("12 actors / 12 animation players, 1000 frames", "BM_ActorsFrames",
                                            "BM_AnimationPlayersFrames"),
                        zvbench::FrameRatio("12 actors' updates alone / 12 animation players", "BM_ActorsUpdatesOnly",
                                            "BM_AnimationPlayersFrames"),
                        zvbench::FrameRatio("12 actors drawn alone / 12 animation players", "BM_ActorsDrawingOnly",
                                            "BM_AnimationPlayersFrames")});
}
