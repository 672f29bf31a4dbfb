// The sample's third level played on its screen, on a 960 x 640 offscreen
// OpenGL ES 1.1 context with every actor on the floor: (1) the level's own
// update and drawing, as the level's benchmark measures it; (2) a frame of
// the level screen ("scripts/game.lua": the window manager's update, which
// runs the level through the screen's clock, and the drawing of the screen
// with its HUD over the floor); (3) a frame of the hair mini-game
// ("scripts/minigame_female.lua") over that screen, the floor running
// beneath it. The mini-game is opened by the level, as in the game, once an
// actress takes the hair station's seat, before its repetition's frames,
// and closed after them as it closes itself, so that the other measures,
// interleaved with it, find the level screen on top. A fixed platform clock
// moves 16 ms a frame; every frame waits for GL. Beside the level alone,
// the level over the screen's floor picture (bmpGameFloor drawn by its
// window, then the level): what the screen adds over that is its HUD and
// windows, what the floor adds over the level alone is the picture's
// pixels, a full screen of them. The level screen's reference is the level
// (its update and drawing, as the level's benchmark measures it) with the
// rest of the screen's pictures, its floor picture, HUD and windows, drawn
// by the engine: the draws one frame of the screen hands the renderer
// besides the level's, kept with their textures and state and drawn again
// through the renderer (frame_pictures.h). The run checks that the screen
// and its reference give the same pixels. LP_NUM_THREADS=0 keeps Mesa's
// rasteriser on the calling thread. An iteration is 100 frames.
#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "apple/platform_time.h"
#include "bench_support.h"
#include "frame_pictures.h"
#include "game/gm_spindrell.h"
#include "game/level/cls_level.h"
#include "game/profile/cls_player.h"
#include "game/scene/cls_scene_actor.h"
#include "gui/wnd_climax_scene.h"
#include "minigame/wnd_minigame_female.h"
#include "raw_quads.h"
#include "razu5/application/swt_application.h"
#include "razu5/application/swt_settings.h"
#include "zv/modal_window.h"
#include "zv/renderer.h"
#include "zv/screen.h"
#include "zv/window_manager.h"

namespace {

const int kWidth = 960;
const int kHeight = 640;
const unsigned kFrameMs = 16;
const int kFrames = 100;

std::string ReadScript(const char* name) {
  std::ifstream file(std::string(ZV_BUNDLE_DIR) + "/assets/scripts/" + name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class Scene : zvbench::SampleStage {
 public:
  Scene() : SampleStage(kWidth, kHeight, ZV_BUNDLE_DIR, true) {
    swtApplication::mInstance->getSettings()->createNewUser("Bench");
    game = new gmSpindrell();
    swtApplication::mInstance->setGame(game);
    game->loadGameSettings("config.xml");
    game->loadLocationSettings(0);
    for (const dtRoles& role : game->dataRoles) game->getPlayer()->setActorForRol(role.id, role.actorId);
    // The lesson the first mini-game would start is no part of the frame.
    game->getPlayer()->setTutorialMinigame(true);
    std::srand(3);
    wndClimaxScene::setIndex = -1;
    game->levelIndex = 2;
    mLevel = new clsLevel(game, 2, false);
    game->level = mLevel;
    manager = QL51::TWindowManager::GetInstance();
    manager->SetScreen(new QL51::TScreen());
    if (mLevel->isRefused()) return;
    // The level screen starts the level.
    mScreen = Push(ReadScript("game.lua"));
    mFloor = mScreen->GetChildWindow("bmpGameFloor", -1);
    mLevel->skipTutorialButton();
    // Past the goal summary's second; the summary itself is closed.
    for (int i = 0; i < 70; ++i) Frame();
    while (manager->GetTopModalWindow() != mScreen) Pop();
    int i = 0;
    for (clsSceneActor* actor : mLevel->getActors()) {
      actor->setActorPatience(1 << 30);
      actor->gotoChair(120 + (i % 4) * 200, 380 + (i / 4) * 120);
      ++i;
    }
    const int before = mLevel->getPlayTime();
    for (int f = 0; f < 10; ++f) Frame();
    mScreenAdvances = mLevel->getPlayTime() - before == 10 * int(kFrameMs);
    KeepScreenPictures();
  }

  ~Scene() {
    while (manager && manager->GetTopModalWindow()) Pop();
    game->level = nullptr;
    delete mLevel;
  }

  void LevelFrame() {
    mLevel->update(int(kFrameMs));
    zvbench::DrawFrame([&] { mLevel->postRender(); });
  }

  // The level over the floor picture, as the screen draws that picture.
  void LevelOnFloorFrame() {
    mLevel->update(int(kFrameMs));
    zvbench::DrawFrame([&] {
      if (mFloor) mFloor->DoDraw(QL51::TWindow::kDrawNormal);
      mLevel->postRender();
    });
  }

  // The level with the rest of the screen's pictures drawn by the engine.
  void LevelWithScreenPicturesFrame() {
    mLevel->update(int(kFrameMs));
    DrawWithScreenPictures();
  }

  void DrawWithScreenPictures() {
    zvbench::DrawFrame([&] {
      mUnder.Draw();
      mLevel->postRender();
      mOver.Draw();
    });
  }

  // The screen's frame its pictures were kept from and its reference give
  // the same pixels.
  bool SamePicture() {
    if (!mLevelFound) return false;
    const std::vector<uint8_t>& screen = mScreenPixels;
    DrawWithScreenPictures();
    const std::vector<uint8_t> reference = zvbench::ReadFrame(kWidth, kHeight);
    long differing = 0;
    for (size_t i = 0; i < screen.size(); i += 4) {
      differing += screen[i] != reference[i] || screen[i + 1] != reference[i + 1] || screen[i + 2] != reference[i + 2];
    }
    std::printf("picture: %zu draws under the level, %zu over it; %ld pixels differ from the screen's\n",
                mUnder.Count(), mOver.Count(), differing);
    return differing == 0;
  }

  void Frame() {
    zvbench::AdvanceClock(kFrameMs);
    manager->Update();
    manager->DrawStack();
    glFinish();
  }

  // The hair game over the level screen for the first actress of the level:
  // she takes the hair station's seat and the level opens the game, as it
  // does once a seat has waited its delay.
  bool OpenMinigame() {
    if (!OnlyTheScreen()) return false;
    for (clsSceneActor* actor : mLevel->getActors()) {
      if (actor->getDataActor() && actor->getDataActor()->genre == 0) {
        wndMinigameFemale::currentActor = actor;
        break;
      }
    }
    if (!wndMinigameFemale::currentActor) return false;
    wndMinigameFemale::hairStationMode = true;
    for (int f = 0; f < 100 && manager->GetTopModalWindow() == mScreen; ++f) Frame();
    QL51::TModalWindow* minigame = manager->GetTopModalWindow();
    if (minigame == mScreen || !minigame->GetChildWindow("wndMinigameFemale", -1)) return false;
    for (int f = 0; f < 10; ++f) Frame();
    return manager->GetTopModalWindow() == minigame;
  }

  // Closes the mini-game as it closes itself: the level told, its modal
  // popped and the seat left.
  bool CloseMinigame() {
    mLevel->closeMinigame();
    if (manager->GetTopModalWindow() != mScreen) Pop();
    wndMinigameFemale::currentActor = nullptr;
    wndMinigameFemale::hairStationMode = false;
    return OnlyTheScreen();
  }

  // The level screen is the top modal: nothing is left over it.
  bool OnlyTheScreen() const { return manager->GetTopModalWindow() == mScreen; }

  // The screen's frames hand the level their time, as the level's own
  // frames do: both sides run the same floor.
  bool Ready() const {
    return mLevel && !mLevel->isRefused() && mScreen && mFloor && mLevel->getActors().size() == 7 && mScreenAdvances;
  }

  gmSpindrell* game = nullptr;
  QL51::TWindowManager* manager = nullptr;

 private:
  QL51::TModalWindow* Push(const std::string& script) {
    QL51::TModalWindow* modal = new QL51::TModalWindow();
    manager->PushModal(modal);
    manager->DoLuaString(modal, script.c_str());
    return modal;
  }
  // As the screens' own PopModal does: the modal uncovered starts its clock
  // again, so the level screen below the goal summary goes on handing the
  // level its time.
  void Pop() {
    QL51::TModalWindow* top = manager->GetTopModalWindow();
    if (!top) return;
    manager->PopModal(top->GetName());
    manager->ClearDestroyedWindows();
  }

  // The draws of one frame of the screen other than the level's: those under
  // it and those over it.
  void KeepScreenPictures() {
    zvbench::FramePictures screen;
    zvbench::AdvanceClock(kFrameMs);
    manager->Update();
    screen.Keep([&] { manager->DrawStack(); });
    glFinish();
    mScreenPixels = zvbench::ReadFrame(kWidth, kHeight);
    zvbench::FramePictures level;
    zvbench::DrawFrame([&] { level.Keep([&] { mLevel->postRender(); }); });
    const long at = screen.Find(level);
    mLevelFound = at >= 0 && screen.Complete() && level.Complete();
    if (!mLevelFound) return;
    mUnder = screen.Part(0, size_t(at));
    mOver = screen.Part(size_t(at) + level.Count(), screen.Count());
  }

  clsLevel* mLevel = nullptr;
  zvbench::FramePictures mUnder;
  zvbench::FramePictures mOver;
  bool mLevelFound = false;
  std::vector<uint8_t> mScreenPixels;
  QL51::TModalWindow* mScreen = nullptr;
  QL51::TWindow* mFloor = nullptr;
  bool mScreenAdvances = false;
};

Scene* gScene = nullptr;

void BM_LevelFrames(benchmark::State& state) {
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) gScene->LevelFrame();
  }
  zvbench::ExpectLitFrame(state);
}
void BM_LevelOnFloorFrames(benchmark::State& state) {
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) gScene->LevelOnFloorFrame();
  }
  zvbench::ExpectLitFrame(state);
}
void BM_LevelWithScreenPicturesFrames(benchmark::State& state) {
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) gScene->LevelWithScreenPicturesFrame();
  }
  zvbench::ExpectLitFrame(state);
}
void BM_LevelScreenFrames(benchmark::State& state) {
  if (!gScene->OnlyTheScreen()) {
    state.SkipWithError("a screen was left over the level screen");
    return;
  }
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) gScene->Frame();
  }
  zvbench::ExpectLitFrame(state);
}
void BM_MinigameFrames(benchmark::State& state) {
  if (!gScene->OpenMinigame()) {
    state.SkipWithError("the mini-game screen was not made");
    return;
  }
  for (auto _ : state) {
    for (int f = 0; f < kFrames; ++f) gScene->Frame();
  }
  zvbench::ExpectLitFrame(state);
  if (!gScene->CloseMinigame()) state.SkipWithError("the mini-game did not close");
}
BENCHMARK(BM_LevelFrames)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelOnFloorFrames)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelWithScreenPicturesFrames)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelScreenFrames)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_MinigameFrames)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(
      argc, argv, gScene, [](Scene& scene) { return scene.Ready() && scene.SamePicture(); },
      "the sample's third level was not shown and run on its screen, or its reference did not draw the same picture",
      {zvbench::FrameRatio("level screen / the level with the screen's other pictures drawn by the engine, 100 frames",
                           "BM_LevelScreenFrames", "BM_LevelWithScreenPicturesFrames"),
       zvbench::FrameRatio("level screen / level alone, 100 frames", "BM_LevelScreenFrames", "BM_LevelFrames"),
       zvbench::FrameRatio("level screen / level over the floor picture, 100 frames", "BM_LevelScreenFrames",
                           "BM_LevelOnFloorFrames"),
       zvbench::FrameRatio("level over the floor picture / level alone, 100 frames", "BM_LevelOnFloorFrames",
                           "BM_LevelFrames"),
       zvbench::FrameRatio("mini-game over the floor / level screen, 100 frames", "BM_MinigameFrames",
                           "BM_LevelScreenFrames"),
       zvbench::FrameRatio("mini-game over the floor / level alone, 100 frames", "BM_MinigameFrames",
                           "BM_LevelFrames")});
}
