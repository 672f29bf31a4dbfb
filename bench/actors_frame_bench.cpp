// Twelve actors of the sample game (its first location, its actors' shared
// animation sets from the built bundle) seated in a row on a 1024 x 768
// offscreen OpenGL ES 1.1 context: every frame each actor runs its update
// (needs, patience, glide, timers) and draws itself with its hearts and
// bubble; against twelve animation players over the same shared sets,
// playing the same idle animation with the same frame counts, updated and
// drawn. Both wait for GL to finish the frame. LP_NUM_THREADS=0 keeps Mesa's
// rasteriser on the calling thread.
#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "game/data/dt_game_records.h"
#include "game/gm_spindrell.h"
#include "game/scene/cls_scene_actor.h"
#include "hostkit/settings.h"
#include "offscreen_gl.h"
#include "raw_quads.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/application/swt_application.h"
#include "razu5/data/swt_asset_manager.h"
#include "zv/renderer.h"

namespace {

const int kWidth = 1024;
const int kHeight = 768;
const int kActors = 12;
const int kFrameMs = 16;

// The level's services, answering as a level with all three stations and
// no tutorial, scoring nothing.
class BenchLevel : public clsActorLevel {
 public:
  int selectScoreEvent(int, float, int) override { return 0; }
  void addScoreText(int, int, int, int, swtString, int) override {}
  int getLastScore() override { return 0; }
  swtString getLastScoreText() override { return swtString(); }
  int hairStationCount() override { return 1; }
  int wardrobesCount() override { return 1; }
  int makeupStationCount() override { return 1; }
  int getCurrentMonitorsScene() override { return -1; }
  dtLevel* getDataLevel() override { return nullptr; }
  int getSceneCount() override { return 1; }
  int getCurrentSceneId() override { return 1; }
  clsActorSceneSet* getCurrentSceneSet() override { return nullptr; }
  clsActorTutorial* getTutorial() override { return nullptr; }
  void onActorHungry(clsSceneActor*) override {}
  void onActorOnion() override {}
  void onActorIsHalfHeart() override {}
  void onActorLeave(clsSceneActor*) override {}
  void checkActorsGotStuck() override {}
  void activateMinigame() override {}
  void actorReadyToSet(clsSceneActor*) override {}
  void addScriptDeliveredCorrectly() override {}
  void addJuiceDelivered() override {}
  void playSoundEffect(int) override {}
};

class Scene {
 public:
  Scene() {
    zvbench::UseTempHome("/tmp/zvactorbench-XXXXXX");
    hostkit::Settings::Current().bundlePath = ZV_BUNDLE_DIR;
    mPlatform.reset(zvbench::MakePlatform());
    mContext = zvbench::MakeOffscreenContext(kWidth, kHeight);
    zvbench::SetUpRenderer(kWidth, kHeight, true);
    swtApplication::create(kWidth, kHeight);
    swtApplication::mInstance->init();
    swtAssetManager* catalogue = swtApplication::mInstance->getAssetManager();
    if (!catalogue->loadXml("assets.xml", false) || !catalogue->assignAssetForGame("Spindrell")) {
      std::fprintf(stderr, "the bundle's catalogue did not load\n");
      std::exit(1);
    }
    gmSpindrell* game = new gmSpindrell();
    swtApplication::mInstance->setGame(game);
    game->loadGameSettings("config.xml");
    game->loadLocationSettings(0);
    clsActorLevel::setCurrent(&mLevel);
    for (int i = 0; i < kActors && !game->dataActors.empty(); ++i) {
      dtActors* record = &game->dataActors[size_t(i) % game->dataActors.size()];
      dtRoles* role = game->dataRoles.empty() ? nullptr : &game->dataRoles[size_t(i) % game->dataRoles.size()];
      const int x = 60 + (i % 6) * 160, y = 200 + (i / 6) * 300;
      clsSceneActor* actor = new clsSceneActor(role, record, i, false);
      actor->setColor(game->dataColors.empty() ? nullptr : &game->dataColors[size_t(i) % game->dataColors.size()]);
      actor->gotoChair(x, y);
      mActors.emplace_back(actor);
      swtAnimation* player = new swtAnimation(game->getAnimationActorData(record->genre));
      player->setCurrentAnimation(swtString("stand_front_idle"));
      player->play(true);
      player->setPosition(float(x), float(y));
      mPlayers.emplace_back(player);
    }
  }

  ~Scene() {
    mActors.clear();
    mPlayers.clear();
    clsActorLevel::setCurrent(nullptr);
    swtApplication::free();
    zvbench::CloseOffscreenContext(mContext);
  }

  void ActorFrame() {
    for (auto& actor : mActors) actor->update(kFrameMs);
    Draw([&] {
      for (auto& actor : mActors) actor->render();
    });
  }

  void PlayerFrame() {
    for (auto& player : mPlayers) player->update(kFrameMs);
    Draw([&] {
      for (auto& player : mPlayers) player->render();
    });
  }

  bool Ready() const { return mActors.size() == size_t(kActors) && mActors[0]->getActorAnimation(); }

 private:
  template <class Render>
  void Draw(Render render) {
    QL51::TRenderer* renderer = QL51::TRenderer::GetInstance();
    renderer->BeginDraw();
    renderer->Begin2d();
    render();
    renderer->End2d();
    renderer->EndDraw(false);
    glFinish();
  }

  std::unique_ptr<QL51::TPlatform> mPlatform;
  std::unique_ptr<hostkit::GLContext> mContext;
  BenchLevel mLevel;
  std::vector<std::unique_ptr<clsSceneActor>> mActors;
  std::vector<std::unique_ptr<swtAnimation>> mPlayers;
};

Scene* gScene = nullptr;

// One iteration is a thousand frames.
void BM_ActorsFrames(benchmark::State& state) {
  for (auto _ : state) {
    for (int f = 0; f < 1000; ++f) gScene->ActorFrame();
  }
}
void BM_AnimationPlayersFrames(benchmark::State& state) {
  for (auto _ : state) {
    for (int f = 0; f < 1000; ++f) gScene->PlayerFrame();
  }
}
BENCHMARK(BM_ActorsFrames)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_AnimationPlayersFrames)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  zvbench::RatioReporter reporter;
  const bool ran = zvbench::RunBenchmarksWith(argc, argv, reporter, gScene, [](Scene& scene) {
    if (scene.Ready()) return true;
    std::fprintf(stderr, "the sample's actors were not made\n");
    return false;
  });
  if (!ran) return 1;
  zvbench::PrintFrameRatio(reporter, "12 actors / 12 animation players, 1000 frames", "BM_ActorsFrames",
                           "BM_AnimationPlayersFrames");
  return 0;
}
