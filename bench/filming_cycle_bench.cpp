// A full filming cycle of the sample level's first scene, frame by frame:
// the scene put on the sample's set (preparing, with the missing props'
// outlines blinking and the post-its flying onto the monitor board), its
// actors seated on their marks one a second, its props placed, the camera
// calling for the hungry man, filming for his filming time, the actors
// walking off while the set is tidied back to idle. Every frame updates and
// draws the floor's objects (set, camera, props, post-its, hungry man) and
// the scene's actors; against the same number of frames of the same actors
// alone, seated on their marks. The set takes its actors through stand-ins
// that answer for them (the level's work, done here by the benchmark).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "actors_sample_floor.h"
#include "game/base/cls_object_list.h"
#include "game/base/cls_station_actor.h"
#include "game/base/floor_level.h"
#include "game/data/dt_game_records.h"
#include "game/data/dt_location_records.h"
#include "game/scene/cls_object_repair.h"
#include "game/scene/cls_scene_actor.h"
#include "game/scene/cls_scene_hungryman.h"
#include "game/scene/cls_scene_monitor.h"
#include "game/scene/cls_scene_set.h"
#include "raw_quads.h"
#include "razu5/math/units.h"

namespace {

const int kFrameMs = zvbench::kFloorFrameMs;

// The level as the stations see it: it owns the loose objects and makes
// those the records name; filming ends as the level ends it.
class CycleLevel : public clsFloorLevel {
 public:
  explicit CycleLevel(gmSpindrell* game) : mGame(game) {}

  gmSpindrell* getGame() override { return mGame; }
  clsPlayer* getPlayer() override { return nullptr; }
  bool isStoreMode() override { return false; }
  bool isPlayingBonus() override { return false; }
  dtLevel* getDataLevel() override {
    dtLocation* location = mGame->getLocationData();
    return location->levels.empty() ? nullptr : &location->levels[0];
  }
  void addToObjectList(clsObject* object) override { objects.addObject(object); }
  clsObject* addObject(dtSceneriesObjects* record) override {
    return record && record->object ? place(new clsObject(record->object->gpx), record->x, record->y) : nullptr;
  }
  clsObject* addItem(dtSceneriesItems* record) override {
    if (!record || !record->item) return nullptr;
    clsObject* item = place(new clsObject(record->item->gpx), record->x, record->y);
    item->setKind(eSceneItem(record->item->type));
    item->setName(record->item->name);
    return item;
  }
  bool checkItem(dtSceneriesItems*) override { return true; }
  int selectScoreEvent(eScoreEvents, float, int) override { return 0; }
  void addScoreText(int, int, int, int, swtString, int) override {}
  int getLastScore() override { return 0; }
  swtString getLastScoreText() override { return swtString(); }
  void cancelCurrentScene() override {}
  void prepareNextSceneSet() override {}
  void sceneSetFilmed() override {
    set->filmScene();
    camera->setRepair();
  }
  void playSound(int) override {}
  void onBrokenFurniture(clsFurniture*) override {}
  void onStartReparing(clsFurniture*) override {}
  clsStationActor* getWardrobeMinigameActor() override { return nullptr; }

  clsObjectList objects;
  clsSceneSet* set = nullptr;
  clsObjectRepair* camera = nullptr;

 private:
  clsObject* place(clsObject* object, int x, int y) {
    object->setPosition(float(x), float(y));
    object->setDepth(int(float(y) + object->getHalfHeight()));
    addToObjectList(object);
    return object;
  }
  gmSpindrell* mGame;
};

// What the set knows of an actor, answered from the actor.
class SetSeat : public clsStationActor {
 public:
  explicit SetSeat(clsSceneActor* actor) : clsStationActor(swtString()), actor(actor) {}
  bool isStarActor() const override { return actor->isStarActor(); }
  dtColors* getActorColor() const override { return actor->getColor(); }
  dtRoles* getDataRol() const override { return actor->getDataRol(); }
  dtActors* getDataActor() const override { return actor->getDataActor(); }
  int getCurrentState() const override { return int(actor->getState()); }
  clsFurniture* getCurrentPlace() const override { return nullptr; }
  int getAssignedSceneId() const override { return actor->getAssignedSceneId(); }
  clsSceneActor* actor;
};

class Scene {
 public:
  Scene() : mLevel(&mFloor.game()) {
    gmSpindrell& game = mFloor.game();
    dtLocation& location = *game.getLocationData();
    if (location.levels.empty() || location.levels[0].scenes.empty() || location.sets.empty()) return;
    mScene = location.levels[0].scenes[0].scene;
    for (dtSceneriesFurnitures& placement : location.scenery.furnitures) {
      if (placement.furniture && placement.furniture->type == SCENE_ITEM_SCENE_SET && !mSet) {
        mSet.reset(new clsSceneSet(&location.sets[0], &mLevel, &placement));
        mSet->setPosition(float(placement.x), float(placement.y));
      }
    }
    for (dtSceneriesItems& record : location.scenery.items) {
      if (!record.item) continue;
      if (record.item->type == SCENE_ITEM_CAMERA && !mLevel.camera) {
        mLevel.camera = new clsObjectRepair(record.item->gpx, clsSceneHungryman::ASSET_SILHOUETTE);
        mLevel.camera->setKind(SCENE_ITEM_CAMERA);
        mLevel.camera->setPosition(float(record.x), float(record.y));
        mLevel.camera->setHungrymanPosition(TGameUnit(-30), TGameUnit(15));
        mLevel.addToObjectList(mLevel.camera);
      } else if (record.item->type == SCENE_ITEM_MONITOR) {
        clsObjectColor* postit = new clsObjectColor(record.item->gpx, record.item->mask, nullptr);
        postit->setPosition(float(record.x), float(record.y));
        mLevel.addToObjectList(postit);
        mBoard.addMonitor(postit);
      }
    }
    if (!mSet || !mScene || !mLevel.camera) return;
    mLevel.set = mSet.get();
    mSet->setCamera(mLevel.camera);
    mSet->setHungryman(&mHungryman);
    mBoard.setSceneSet(mSet.get());
    for (const dtSceneriesPoints& spot : location.scenery.hungryman.points) mHungryman.addPosition(spot.x, spot.y);
    mHungryman.setRandomLastPosition();
    mHungryman.setSleepTimer(60000);
    for (size_t i = 0; i < mScene->roles.size(); ++i) {
      const dtScenesRoles& role = mScene->roles[i];
      dtActors* record = role.rol ? game.getDataActor(role.rol->actorId) : nullptr;
      if (!record) return;
      clsSceneActor* actor = new clsSceneActor(role.rol, record, int(i), false);
      actor->setColor(role.colorData);
      mActors.emplace_back(actor);
      mSeats.emplace_back(new SetSeat(actor));
    }
    // A first cycle counts its frames (and warms the caches).
    mCycleFrames = Cycle();
  }

  ~Scene() {
    mSeats.clear();
    mActors.clear();
    mSet.reset();
  }

  bool Ready() const { return mCycleFrames > 0 && !mActors.empty(); }
  int CycleFrames() const { return mCycleFrames; }

  // One scene from its announcement back to the idle set; the frames run.
  int Cycle() {
    int frames = 0;
    auto run = [&](int n) {
      for (int f = 0; f < n; ++f, ++frames) FloorFrame();
    };
    for (auto& actor : mActors) actor->reset();
    mSet->setDataScenes(mScene);
    mBoard.prepareNextScene(mScene);
    // Each actor arrives a second after the last and takes its mark.
    for (size_t i = 0; i < mActors.size(); ++i) {
      run(60);
      mSet->placeActor(mSeats[i].get());
      Seat(i);
    }
    // Then the props, half a second apart.
    std::vector<clsObject*> props;
    for (const dtScenesProps& needed : mScene->props) {
      for (const dtSetProp& prop : mFloor.game().getLocationData()->sets[0].props) {
        if (prop.id != needed.id || !prop.item) continue;
        clsObject* object = new clsObject(prop.item->gpx);
        object->setName(prop.name);
        mLevel.addToObjectList(object);
        props.push_back(object);
      }
    }
    for (clsObject* prop : props) {
      run(30);
      mSet->placeProp(prop);
      prop->setRemove(true);
    }
    // The hungry man is dropped on the camera.
    run(30);
    if (mSet->getState() != clsSceneSet::STATE_READY) return 0;
    mSet->startFilming();
    mHungryman.startFilming();
    mHungryman.setLastPosition(int(mLevel.camera->hungrymanX()), int(mLevel.camera->hungrymanY()));
    mHungryman.setWorkTime(clsSceneHungryman::filmTime());
    mHungryman.setReparing(mLevel.camera);
    for (auto& actor : mActors) actor->startFilming();
    while (mSet->getState() == clsSceneSet::STATE_FILMING && frames < 100000) run(1);
    // The actors walk off while the set is tidied.
    for (auto& actor : mActors) actor->quitScene(false);
    mBoard.removeScene(mScene->sceneId);
    mSet->startTidyScene(true, 1500);
    while (mSet->getState() != clsSceneSet::STATE_IDLE && frames < 100000) run(1);
    return frames;
  }

  // The actors alone, on their marks, for as many frames.
  void ActorsFrames(int frames) {
    for (size_t i = 0; i < mActors.size(); ++i) {
      mActors[i]->reset();
      Seat(i);
    }
    for (int f = 0; f < frames; ++f) {
      for (auto& actor : mActors) actor->update(kFrameMs);
      zvbench::DrawFrame([&] {
        for (auto& actor : mActors) actor->render();
      });
    }
  }

 private:
  // The actor on the mark the set gave its stand-in, ready.
  void Seat(size_t i) {
    mActors[i]->gotoChair(int(mSeats[i]->getLastX()), int(mSeats[i]->getLastY()));
    mActors[i]->setState(clsSceneActor::STATE_READY);
  }

  void FloorFrame() {
    mLevel.objects.update(kFrameMs);
    mSet->update(kFrameMs);
    mHungryman.update(kFrameMs);
    mBoard.update(kFrameMs);
    for (auto& actor : mActors) actor->update(kFrameMs);
    zvbench::DrawFrame([&] {
      mSet->render();
      mLevel.objects.render();
      mHungryman.render();
      for (auto& actor : mActors) actor->render();
      mSet->renderExtra();
    });
  }

  zvbench::SampleFloor mFloor;
  CycleLevel mLevel;
  std::unique_ptr<clsSceneSet> mSet;
  clsSceneHungryman mHungryman;
  clsSceneMonitor mBoard;
  dtScenes* mScene = nullptr;
  std::vector<std::unique_ptr<clsSceneActor>> mActors;
  std::vector<std::unique_ptr<SetSeat>> mSeats;
  int mCycleFrames = 0;
};

Scene* gScene = nullptr;

void BM_FilmingCycle(benchmark::State& state) {
  for (auto _ : state) gScene->Cycle();
  zvbench::ExpectLitFrame(state);
}
void BM_ActorsAlone(benchmark::State& state) {
  for (auto _ : state) gScene->ActorsFrames(gScene->CycleFrames());
  zvbench::ExpectLitFrame(state);
}
BENCHMARK(BM_FilmingCycle)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ActorsAlone)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  int frames = 0;
  auto filmed = [&frames](Scene& scene) {
    frames = scene.CycleFrames();
    return scene.Ready();
  };
  return zvbench::Main(
      argc, argv, gScene, filmed, "the sample level's first scene could not be filmed",
      {zvbench::FrameRatio("filming cycle / the same actors alone", "BM_FilmingCycle", "BM_ActorsAlone")},
      [&frames](const zvbench::RatioReporter&) {
        std::printf("one filming cycle: %d frames of %d ms\n", frames, kFrameMs);
      });
}
