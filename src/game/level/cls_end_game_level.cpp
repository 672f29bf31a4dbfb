// The closing scene: credits over the idle cast, then the finale of the
// nine roles, then the game's end flow (asked for once).
#include "game/level/cls_end_game_level.h"

#include <algorithm>

#include "game/base/cls_object_list.h"
#include "game/base/floor_support.h"
#include "game/scene/cls_scene_dorov.h"
#include "game/scene/cls_scene_helper_cleaner.h"
#include "game/scene/cls_scene_helper_cook.h"
#include "game/gm_spindrell.h"
#include "game/level/cls_tutorial_level.h"
#include "game/level/level_screen.h"
#include "game/profile/cls_player.h"
#include "game/scene/cls_scene_actor.h"
#include "game/scene/cls_scene_set.h"
#include "game/ui_lua_state.h"
#include "gui/wnd_credits.h"
#include "gui/wnd_game.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/application/swt_application.h"
#include "razu5/math/units.h"
#include "zv/modal_window.h"
#include "zv/number_conversion.h"

namespace {

const char kEndFlowScript[] = "gfn_onEndGameLevel();";

int Random(int lo, int hi) {
  swtApplication* application = swtApplication::mInstance;
  return application ? application->getRandom(lo, hi) : lo;
}

// An actor may only idle or ask for refreshments here.
bool MayKeepState(clsSceneActor::eStates state) {
  return state == clsSceneActor::STATE_NONE || state == clsSceneActor::STATE_OUTSIDE ||
         state == clsSceneActor::STATE_FOOD || state == clsSceneActor::STATE_DRINK ||
         state == clsSceneActor::STATE_ONION;
}

}  // namespace

clsEndGameLevel::clsEndGameLevel(gmSpindrell* game) : clsLevel(game, 0, false) {
  if (lua_State* L = gmUiLuaState()) {
    mLuaGlobals.setFunction(L, "gfn_skipTutorialLevel", this, &clsEndGameLevel::skipTapped);
    // The level screen's script adds the credits window when it finds this.
    mLuaGlobals.setFunction(L, "gfn_isEndGameLevel", static_cast<const clsEndGameLevel*>(this),
                            &clsEndGameLevel::isEndGame);
  }
  // The cook serves on the player's taps only: he keeps no maker going.
  if (!mHelperCook && mLocation) makeHelperCook();
  if (mHelperCook) mHelperCook->setFoodMaker(nullptr);
  for (clsObject* prop : mProps) prop->setVisible(false);
  mFinale = false;
  mFinaleStep = 0;
  mFinaleAnim = new swtAnimation(swtString("endgame/vyr_endgame.anibin"));
  mFinaleAnim->setPosition(TGameUnitf(400.0), TGameUnitf(300.0));
  // Its sheet, the largest picture of the game's end, is decoded while the
  // credits roll rather than in the finale's first frame.
  mFinaleAnim->readAheadTextures();
}

clsEndGameLevel::~clsEndGameLevel() {
  mLuaGlobals.clear();
  // A finale that did not play leaves its sheet to nobody.
  if (mFinaleAnim) mFinaleAnim->dropReadAheadTextures();
  delete mFinaleAnim;
  mFinaleAnim = nullptr;
}

void clsEndGameLevel::onStart() {
  swtGameLevel::onStart();
  if (mRefused) {
    sendRefusalOnce();
    return;
  }
  skipTutorial();
  if (wndGame* window = dynamic_cast<wndGame*>(screen())) window->endGameMode();
  findCredits();
  mCreditsEndTimer = kCreditsEndDelay;
  if (mHelperCleaner) mHelperCleaner->setVisible(false);
  mAskTimer = kAskInterval;
}

void clsEndGameLevel::findCredits() {
  wndGame* window = dynamic_cast<wndGame*>(screen());
  QL51::TModalWindow* modal = window ? window->FindParentModal() : nullptr;
  QL51::TWindow* found = modal ? modal->GetChildWindow(swtString("wndCreditsWindow"), -1) : nullptr;
  mCredits = found ? found->GetCast<wndCredits>() : nullptr;
}

void clsEndGameLevel::skipTapped() {
  if (mSkipTaps.accept()) skipEndGameLevel();
}

void clsEndGameLevel::skipEndGameLevel() {
  if (!mFinale) {
    mFinale = true;
    // A lesson still up when the finale comes (Finish tapped, or the
    // credits over) goes with the floor it spoke of.
    for (clsTutorialLevel* lesson : mLessons) {
      if (lesson) lesson->close();
    }
    if (wndGame* window = dynamic_cast<wndGame*>(screen())) window->hideCredits();
    mFinaleStep = 0;
    return;
  }
  // The game removes this level when it carries the request out; asking a
  // second time would leave a deleted level behind.
  if (mEndRequested) return;
  mEndRequested = true;
  if (wndGame* window = dynamic_cast<wndGame*>(screen())) window->hideButtons();
  runScript(kEndFlowScript);
}

void clsEndGameLevel::update(int ms) {
  if (mRefused) {
    sendRefusalOnce();
    return;
  }
  if (mEndRequested) return;
  ms = floorElapsed(ms);
  if (mFinale) {
    updateFinale(ms);
  } else {
    updateCredits(ms);
  }
}

void clsEndGameLevel::updateCredits(int ms) {
  // The credits roll on whatever the floor does: the finale comes when
  // they are over, a lesson answered or not.
  const int rolled = ms;
  // A first-time lesson (the onion's, when an actor first asks for one)
  // shows over the floor and holds it still until its Got it.
  updateTutorials(ms);
  mPlayTime += ms;
  mObjectList->update(ms);
  checkActorEnter(ms);
  heroineEndLevel(true);
  for (clsSceneActor* actor : mActors) {
    if (actor->isShowHearts()) actor->hideHearts();
    if (!MayKeepState(actor->getState())) actor->forceNoneState();
  }
  // The screen starts the level while its script is still adding the
  // credits beside it: they are found on a later frame.
  if (!mCredits) findCredits();
  if (mCredits && mCredits->isFinish()) {
    mCreditsEndTimer -= rolled;
    if (mCreditsEndTimer < 0) {
      skipEndGameLevel();
      return;
    }
  }
  mAskTimer -= ms;
  if (mAskTimer < 0) {
    mAskTimer = kAskInterval;
    askForRefreshment();
  }
  if (mHelperCook && !mHelperCook->isWorking()) updateHelperCook();
}

void clsEndGameLevel::askForRefreshment() {
  const int n = int(mActors.size());
  if (n == 0) return;
  const int r = Random(0, 100);
  for (int k = 0; k < n; ++k) {
    clsSceneActor* actor = mActors[size_t((k + r) % n)];
    if (actor->getState() != clsSceneActor::STATE_NONE) continue;
    switch (Random(0, 100) % 3) {
      case 0:
        actor->forceAskForDrink();
        break;
      case 1:
        actor->forceAskForFood();
        break;
      default:
        actor->forceAskForOnion();
        break;
    }
    return;
  }
}

void clsEndGameLevel::updateFinale(int ms) {
  if (mFinaleStep > kRoles) return;
  if (!mFinaleAnim->isPlaying()) {
    if (mFinaleStep > kRoles - 1) {
      skipEndGameLevel();
      return;
    }
    presentRole(mFinaleStep);
    mFinaleStep += 1;
  }
  mFinaleAnim->update(ms);
}

void clsEndGameLevel::presentRole(int step) {
  if (!mGame) return;
  dtRoles* role = mGame->getDataRol(step);
  clsPlayer* player = getPlayer();
  dtActors* actor = player ? mGame->getDataActor(player->getActorFromRol(step)) : nullptr;
  if (!role || !actor) return;
  swtApplication* application = swtApplication::mInstance;
  const swtString numberFont = application ? application->getGlobalString("NumberFont") : swtString();
  const swtString textFont = application ? application->getGlobalString("TextFont") : swtString();
  auto text = [application](const swtString& key) {
    return application ? application->getStringFromTable(swtString("lblEndGame_") + key) : key;
  };
  mFinaleAnim->setText("text", "rure_txt_01", text(actor->name), numberFont, TUnit(28), QL51::TColor(1, 1, 0, 1));
  mFinaleAnim->setText("text", "rure_txt_02", text(role->name), numberFont, TUnit(40), QL51::TColor(1, 1, 1, 1));
  mFinaleAnim->setText("text", "rure_txt_03", swtString(), textFont, TUnit(18), QL51::TColor(0.8f, 0.8f, 0.8f, 1));
  if (role->id < kRoles) {
    const bool left = Random(0, 100) % 2 == 0;
    const char* mood = "angry";
    if (role->id == 0 || role->id == 1 || role->id == 4 || role->id == 8) {
      mood = "veryhappy";
    } else if (role->id == 2 || role->id == 3) {
      mood = "happy";
    }
    mFinaleAnim->setCurrentAnimation(QL51::str::getFormatted("%s_%s", mood, left ? "left" : "right"));
  }
  mFinaleAnim->setCurrentGroup("set", Random(0, 9));
  mFinaleAnim->setCurrentGroup("location", Random(0, 4));
  mFinaleAnim->setCurrentGroup("arms", actor->name);
  mFinaleAnim->setCurrentGroup("body", actor->name);
  mFinaleAnim->setCurrentGroup("face", actor->name);
  mFinaleAnim->setCurrentFrame(0);
  mFinaleAnim->play(false);
}

void clsEndGameLevel::onActorOnion() {
  // The onion's lesson asks the player to fetch one: it comes only while
  // the floor stays long enough for that, or not at all (the player keeps
  // it for a later end game).
  const int left = timeLeftOnFloor();
  if (left < 0 || left >= kLessonTimeNeeded) clsLevel::onActorOnion();
}

int clsEndGameLevel::timeLeftOnFloor() const {
  if (mFinale) return 0;
  if (!mCredits) return -1;
  const int rolling = mCredits->remainingMs();
  if (rolling < 0) return -1;
  return QL51::SaturateToInteger<int>(double(rolling) + double(std::max(0, mCreditsEndTimer)));
}

QL51::TWindow* clsEndGameLevel::lessonWindow() {
  // Over the credits and the shade the screen script lays beside the level
  // screen, so that a lesson's words and its Got it are read whole.
  wndGame* window = dynamic_cast<wndGame*>(screen());
  return window ? window->FindParentModal() : nullptr;
}

bool clsEndGameLevel::onKeyDown(char key, unsigned int) {
  // Escape pauses under the level's rule; the end of the game has no
  // developer keys.
  pauseOnEscape(key);
  return true;
}

bool clsEndGameLevel::onMouseDown(int x, int y) {
  mMouseDown = true;
  mMouseX = x;
  mMouseY = y;
  // A lesson's panel holds the floor: the cook takes no errand under it.
  clsObject* target = mLevelEnding || !mHelperCook || lessonHoldsFloor() ? nullptr : cookTargetAt(x, y);
  if (target) {
    mHelperCook->addAction(target, int(target->getX()), int(target->getY()), true);
    playSound(gmSpindrell::SOUND_SELECT_ITEM);
  } else {
    updateMouseCursor();
  }
  return true;
}

bool clsEndGameLevel::onMouseUp(int x, int y) {
  mMouseDown = false;
  mMouseX = x;
  mMouseY = y;
  updateMouseCursor();
  return true;
}

bool clsEndGameLevel::onMouseMove(int x, int y) {
  mMouseX = x;
  mMouseY = y;
  if (!mMouseDown) {
    for (clsSceneActor* actor : mActors) actor->actorMouseHover(x, y);
  }
  updateMouseCursor();
  return true;
}

bool clsEndGameLevel::onExtendedMouseEvent(int, int, int kind) {
  if (kind == 0 && mHelperCook) mHelperCook->clearActions();
  return false;
}

void clsEndGameLevel::postRender() {
  if (mFinale) {
    mFinaleAnim->render();
    return;
  }
  if (mObjectList) mObjectList->render();
  drawMakerTimers();
  // The cook's ticks sit closer to the touch than the heroine's.
  drawMarkers(mHelperCook, 5);
  for (clsSceneActor* actor : mActors) actor->renderExtra();
  if (mSceneSet) mSceneSet->renderExtra();
}
