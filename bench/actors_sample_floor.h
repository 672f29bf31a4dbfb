// What the floor's benchmarks share: the sample game of the built bundle
// (its catalogue, its data, its first location) on a 1024 x 768 offscreen
// OpenGL ES 1.1 context; the level's services an actor uses, answered as a
// level with all three stations and no tutorial, scoring nothing; and a
// frame drawn and waited for. LP_NUM_THREADS=0 keeps Mesa's rasteriser on
// the calling thread.
#pragma once

#include <GLES/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench_support.h"
#include "game/gm_spindrell.h"
#include "game/scene/actor_floor_services.h"
#include "hostkit/settings.h"
#include "razu5/application/swt_application.h"
#include "razu5/data/swt_asset_manager.h"
#include "zv/renderer.h"

namespace zvbench {

const int kFloorWidth = 1024;
const int kFloorHeight = 768;
const int kFloorFrameMs = 16;

class ActorsBenchLevel : public clsActorLevel {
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

// The application with the sample game, for as long as it lives; the actors'
// level is the current one meanwhile.
class SampleFloor : SampleStage {
 public:
  SampleFloor() : SampleStage(kFloorWidth, kFloorHeight, ZV_BUNDLE_DIR) {
    mGame = new gmSpindrell();
    swtApplication::mInstance->setGame(mGame);
    mGame->loadGameSettings("config.xml");
    mGame->loadLocationSettings(0);
    clsActorLevel::setCurrent(&mLevel);
  }
  ~SampleFloor() { clsActorLevel::setCurrent(nullptr); }
  SampleFloor(const SampleFloor&) = delete;
  SampleFloor& operator=(const SampleFloor&) = delete;

  gmSpindrell& game() const { return *mGame; }

 private:
  gmSpindrell* mGame = nullptr;
  ActorsBenchLevel mLevel;
};

}  // namespace zvbench
