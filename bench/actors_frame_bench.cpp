// Twelve actors of the sample game (its first location, its actors' shared
// animation sets from the built bundle) seated in a row on a 1024 x 768
// offscreen OpenGL ES 1.1 context: every frame each actor runs its update
// (needs, patience, glide, timers) and draws itself with its hearts and
// bubble; against twelve animation players over the same shared sets,
// playing the same idle animation with the same frame counts, each with a
// player of the hearts and one of the bubble (with the bubble's picture
// hung under it) over the same sets, in the clip and frame the actor's
// showed when the actors had settled, updated and drawn where the actor's
// are. Both draw as many triangles a frame, or the run is refused. Both
// wait for GL to finish the frame. LP_NUM_THREADS=0 keeps Mesa's rasteriser
// on the calling thread. The actors' updates and drawing are also measured
// apart, to show where an actor's frame goes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "actors_sample_floor.h"
#include "raw_quads.h"
#include "triangle_count.h"
#include "game/data/dt_game_records.h"
#include "game/scene/cls_scene_actor.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/display/swt_sprite.h"
#include "zv/sprite.h"

namespace {

const int kActors = 12;
const int kFrameMs = zvbench::kFloorFrameMs;
const int kSettleFrames = 300;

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
    // The actors settle: each asks for something in its bubble, its hearts
    // above it.
    for (int f = 0; f < kSettleFrames; ++f) ActorFrame();
    for (auto& actor : mActors) {
      if (swtAnimation* hearts = actor->getHearts()) {
        if (hearts->isVisible()) mPlayers.emplace_back(Copy(*hearts));
      }
      swtAnimation* bubble = actor->getBubble();
      if (!bubble || !bubble->isVisible()) continue;
      swtAnimation* copy = Copy(*bubble);
      if (const swtSprite* content = actor->getBubbleContent()) {
        swtSprite* picture = new swtSprite(content->getTextureName());
        picture->setPosition(content->getX(), content->getY());
        picture->setDepth(content->getDepth());
        picture->setVisible(content->isVisible());
        copy->addManagedChild(picture);
        mBubbles.push_back(copy);
      }
      mPlayers.emplace_back(copy);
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
      // A bubble's picture hangs under the bubble's node, as an actor's does.
      for (swtAnimation* bubble : mBubbles) {
        if (boost::shared_ptr<QL51::TSprite> node = bubble->getReference()) node->Draw(QL51::TDrawSpec(), -1);
      }
    });
  }

  // The actors were made, and a frame of theirs draws as many triangles as
  // a frame of the players.
  bool Ready() {
    if (mActors.size() != size_t(kActors) || !mActors[0]->getActorAnimation()) return false;
    int actors = 0, players = 0;
    {
      zvbench::TriangleCount count;
      ActorDraw();
      actors = count.Get();
    }
    {
      zvbench::TriangleCount count;
      PlayerFrame();
      players = count.Get();
    }
    std::printf("a frame draws %d triangles of the actors, %d of the players (%zu players, %zu bubbles)\n", actors,
                players, mPlayers.size(), mBubbles.size());
    return zvbench::Expect(actors == players, "the players do not draw as many triangles as the actors");
  }

 private:
  // A player of the same shared set in the same clip and frame, where the
  // animation is, turned the same way.
  static swtAnimation* Copy(const swtAnimation& shown) {
    swtAnimation* copy = new swtAnimation(shown.getAnimationData());
    copy->setCurrentAnimation(shown.getCurrentAnimation());
    copy->setCurrentFrame(shown.getCurrentFrame());
    if (shown.isPlaying()) copy->play(shown.isLoop());
    copy->setFlipX(shown.getFlipX());
    copy->setPosition(shown.getX(), shown.getY());
    return copy;
  }

  zvbench::SampleFloor mFloor;
  std::vector<std::unique_ptr<clsSceneActor>> mActors;
  std::vector<std::unique_ptr<swtAnimation>> mPlayers;
  std::vector<swtAnimation*> mBubbles;  // among the players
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
