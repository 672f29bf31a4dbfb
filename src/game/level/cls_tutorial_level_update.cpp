// The tutorial's step interpreter: the clocks, the objects' animation, and
// the functions of the current step fired when their time comes.
#include <algorithm>
#include <cmath>

#include "game/base/floor_support.h"
#include "game/level/cls_tutorial_button.h"
#include "game/level/cls_tutorial_level.h"
#include "game/level/tutorial_level_services.h"
#include "razu5/application/swt_application.h"
#include "razu5/math/units.h"
#include "razu5/sound/swt_sound_manager.h"
#include "zv/diagnostic.h"
#include "zv/game_state.h"
#include "zv/image_window.h"
#include "zv/number_conversion.h"
#include "zv/text_window.h"

namespace {

// Radians per second of the objects' bobbing.
const float kBobSpeed = 5.0f;

// The state is kept as text and converted here. Without a game state the answer is 0, not -1, so
// the callers see no undecided exit.
int ExitState() {
  QL51::TGameState* states = QL51::TGameState::GetInstance();
  return states ? swtString::toInt(states->GetState("TutorialTextExitState").get_utf8()) : 0;
}

void SetExitState(int value) {
  if (QL51::TGameState* states = QL51::TGameState::GetInstance()) states->SetState("TutorialTextExitState", value);
}

}  // namespace

int clsTutorialLevel::getCurrentStepId() const {
  return mEnabled && size_t(mCurrentStep) < mSteps.size() ? mSteps[size_t(mCurrentStep)].id : -1;
}

// The range check covers both the -1 of an unresolved name and an index left over once
// endTutorial() has emptied the list.
TUTORIAL_OBJECT* clsTutorialLevel::objectOf(const TUTORIAL_FUNCTION& function) {
  return function.object >= 0 && size_t(function.object) < mObjects.size() ? &mObjects[size_t(function.object)]
                                                                           : nullptr;
}

// Advances the tutorial by one frame. time is both input and output: the tutorial's clocks use the
// value as it comes in, then it is set to 0 for a paused game or raised by TF_ADDTIME for the
// caller to go on with.
void clsTutorialLevel::onUpdate(int& time) {
  if (!mEnabled) return;
  // time is in milliseconds: a frame of 20 adds 20 * 5 / 1000 = 0.1 radians. Taking off whole
  // turns keeps the phase small, so the float stays precise however long the tutorial runs.
  mBobPhase += float(time) * kBobSpeed / 1000.0f;
  while (mBobPhase > kTwoPi) mBobPhase -= kTwoPi;
  bob();
  // A step may wait for the player without limit; the clock then stops at the largest int instead
  // of overflowing.
  mStepTime = QL51::SaturateToInteger<int>(double(mStepTime) + double(time));
  // Comes after the step's clock was advanced, so the script runs on while the game stands still.
  // A TF_PAUSEGAME that fires in the pass below takes effect from the next frame.
  if (mPauseGame) time = 0;
  // A function that jumps or moves on changes the step under the pass: the
  // pass goes on at the next index of the new step's list.
  for (size_t index = 0; mEnabled && index < mSteps[size_t(mCurrentStep)].functions.size(); ++index) {
    TUTORIAL_FUNCTION& function = mSteps[size_t(mCurrentStep)].functions[index];
    // A fired function is not run again until gotoStep() clears its flag. Only a button wait still
    // has work to do here, as its click is polled each frame; the other waits are answered by the
    // hooks.
    if (function.active) {
      if (function.type == TF_WAITFORBUTTON) {
        TUTORIAL_OBJECT* object = objectOf(function);
        clsTutorialButton* button =
            object && object->type == TUTORIAL_OBJECT_BUTTON ? static_cast<clsTutorialButton*>(object->window) : nullptr;
        if (button && button->takeClick()) gotoStep(function.gotoId);
      }
      continue;
    }
    float progress = 1.0f;
    // A time of 0 fires in the first frame and must not reach the division. With a time of 500 and
    // the clock at 250 the progress is 0.5.
    if (function.time != 0) progress = std::min(1.0f, float(mStepTime) / float(function.time));
    const bool firing = progress >= 1.0f;
    // Must be set before the function runs: TF_WAITFORBUTTON arms its button by this flag, and a
    // TF_COMPARESAME that jumps to its own step needs the flag cleared by gotoStep() to stay
    // cleared.
    if (firing) function.active = true;
    // False means the tutorial is over and its objects may be gone, so the pass must stop at once.
    if (!runFunction(function, progress, firing, time)) return;
  }
}

void clsTutorialLevel::drawOver() {
  if (!mEnabled || !mParent) return;
  for (TUTORIAL_OBJECT& object : mObjects) {
    // Only windows directly under mParent are drawn here; those adopted by another object's window
    // are left out.
    if (object.window && object.window->GetParent() == mParent) object.window->DoDraw(QL51::TWindow::kDrawNormal);
  }
}

bool clsTutorialLevel::crossesRow(int y, int left, int right) const {
  if (!mEnabled || !mParent) return false;
  for (const TUTORIAL_OBJECT& object : mObjects) {
    const QL51::TWindow* window = object.window;
    if (!window || window->GetParent() != mParent || !(window->GetFlags() & QL51::TWindow::kVisible)) continue;
    const QL51::TRect rect = window->GetWindowRect();
    // Top and left edges belong to the window, bottom and right do not: a window from 10 to 20
    // covers rows 10 to 19, and one that ends at x = 50 does not meet a span that begins at 50.
    if (rect.top <= y && y < rect.bottom && rect.left < right && left < rect.right) return true;
  }
  return false;
}

void clsTutorialLevel::bob() {
  const float amplitude = TGameUnitf(7.0f);
  for (TUTORIAL_OBJECT& object : mObjects) {
    if (!object.bobbing || !object.window) continue;
    const QL51::TRect& rect = object.window->GetRect();
    int x = rect.left;
    int y = rect.top;
    // The offset is added to the stored resting position, not to the present one; otherwise the
    // window would drift away frame by frame. The other axis keeps its present value, so only one
    // direction swings.
    const int offset = int(amplitude * std::sin(mBobPhase));
    if (object.bobHorizontal) {
      x = object.bobX + offset;
    } else {
      y = object.bobY + offset;
    }
    object.window->SetWindowPos(x, y);
  }
}

// Called every frame until the function fires; p runs up to 1, which it has in the firing frame.
// Fades and moves use p each time, while most switches act only on firing. Returns false only if
// the tutorial has been switched off.
bool clsTutorialLevel::runFunction(TUTORIAL_FUNCTION& function, float p, bool firing, int& time) {
  TUTORIAL_OBJECT* object = objectOf(function);
  QL51::TWindow* window = object ? object->window : nullptr;
  switch (function.type) {
    case TF_SETTEXT:
      if (window) applySetText(function, p, firing);
      break;
    case TF_SETPOSITION:
      if (window) {
        // object->x and y keep the starting point until the function fires, so each frame is
        // worked out from the same base: from 100 to 200 at p = 0.5 gives 150.
        window->SetWindowPos(int(float(object->x) + float(function.x - object->x) * p),
                             int(float(object->y) + float(function.y - object->y) * p));
        if (firing) {
          // The resting point of the bobbing moves along, so a bobbing object swings around its
          // new position.
          object->x = object->bobX = function.x;
          object->y = object->bobY = function.y;
        }
      }
      break;
    case TF_SETALPHA:
      if (object) {
        if (object->type == TUTORIAL_OBJECT_IMAGE) {
          // The script counts alpha from 0 to 255 and SetAlpha() takes 0 to 1: fading from 255 to
          // 0 at p = 0.5 gives 127.5 / 255 = 0.5.
          static_cast<QL51::TImage*>(window)->SetAlpha(
              (float(object->alpha) + float(function.value - object->alpha) * p) / 255.0f);
        }
        if (firing) object->alpha = function.value;
      }
      break;
    case TF_SHOW:
      if (window && firing) window->SetFlag(QL51::TWindow::kVisible, function.flag);
      break;
    case TF_NEXTSTEP:
      if (firing) {
        // Goes on in the order of the file, whatever the ids say. Running past the last step only
        // switches the tutorial off; unlike TF_ENDTUTORIAL it neither deletes the windows nor
        // tells the level.
        ++mCurrentStep;
        mStepTime = 0;
        if (size_t(mCurrentStep) >= mSteps.size()) {
          mEnabled = false;
          return false;
        }
      }
      break;
    case TF_PAUSEGAME:
      if (firing) mPauseGame = function.flag;
      break;
    case TF_ENDTUTORIAL:
      endTutorial();
      // endTutorial() has deleted the windows and cleared the list, so object and window must not
      // be used any more.
      return false;
    case TF_ADDTIME:
      // Per frame: the level gets the extra time in every frame until the
      // function fires, and once more in that frame.
      // Several in one step, or a frame already long, keep to the integers.
      time = QL51::SaturateToInteger<int>(double(time) + double(function.time));
      break;
    case TF_WAITFORBUTTON:
      if (object && object->type == TUTORIAL_OBJECT_BUTTON) {
        // The button stays disarmed until the function's time has come, and is armed in the firing
        // frame.
        static_cast<clsTutorialButton*>(window)->setArmed(function.active);
      }
      break;
    case TF_WAITFORROSIE:
      // The flag asks for a blink and is cleared once the blink is on, so the frames that follow
      // do not ask the level again. matchDorovAction() switches it off when the right object is
      // chosen.
      if (mLevel && function.flag) {
        if (function.action == SCENE_ITEM_PROP) {
          mLevel->setPropBlink(function.value, true);
          function.flag = false;
        } else if (function.action == SCENE_ITEM_SCRIPT) {
          mLevel->setScriptBlink(function.value, true);
          function.flag = false;
        }
      }
      break;
    case TF_ACTORCANCOMEIN:
      if (firing) {
        mActorCanComeIn = function.flag;
        mActorId = function.value;
      }
      break;
    case TF_ANIMATION:
      if (window && firing) {
        // Starting stores the object's position as the centre of the swing; stopping puts the
        // window back there, as it may have been caught off centre.
        object->bobbing = function.flag;
        if (function.flag) {
          object->bobX = object->x;
          object->bobY = object->y;
          object->bobHorizontal = function.flag2;
        } else {
          window->SetWindowPos(object->bobX, object->bobY);
        }
      }
      break;
    case TF_WAITFOREVENT:
      if (firing) {
        mEventMode = function.flag;
        mEventModeBlocksActors = function.flag2;
      }
      break;
    case TF_INCREMENT:
    case TF_DECREMENT:
      if (object && object->type == TUTORIAL_OBJECT_INTEGER && firing) {
        // Several integers may bear the same name, and all of them are changed together, so they
        // stay in step whichever one is looked up. At the ends of the int32_t range the value
        // stays put.
        const swtString name = object->name;
        for (TUTORIAL_OBJECT& same : mObjects) {
          if (same.type != TUTORIAL_OBJECT_INTEGER || !(same.name == name)) continue;
          same.x = QL51::SaturateToInteger<int32_t>(double(same.x) + (function.type == TF_INCREMENT ? 1.0 : -1.0));
        }
      }
      break;
    case TF_COMPARESAME:
      if (object && object->type == TUTORIAL_OBJECT_INTEGER && firing) {
        // The targets are collected before the first jump. With value 3, an integer that holds 3
        // leads to step x, any other number to step y. If same-named integers disagree, the last
        // target that exists decides.
        const swtString name = object->name;
        std::vector<int> targets;
        for (const TUTORIAL_OBJECT& same : mObjects) {
          if (same.type == TUTORIAL_OBJECT_INTEGER && same.name == name) {
            targets.push_back(same.x == function.value ? function.x : function.y);
          }
        }
        for (int target : targets) gotoStep(target);
      }
      break;
    case TF_HIDEPROPS:
      // The flag is inverted: a set flag shows the props, a cleared one hides them.
      if (mLevel && firing) mLevel->setPropHide(!function.flag);
      break;
    case TF_HELPERFREEHAIR:
      if (mLevel && firing) mLevel->enableFreeHelper(SCENE_ITEM_HELPER_HAIR);
      break;
    case TF_HELPERFREEMAKEUP:
      if (mLevel && firing) mLevel->enableFreeHelper(SCENE_ITEM_HELPER_MAKEUP);
      break;
    case TF_HELPERFREECOOK:
      if (mLevel && firing) mLevel->enableFreeHelper(SCENE_ITEM_HELPER_COOK);
      break;
    case TF_HUNGRYMODE:
      if (firing) mHungryMode = function.flag;
      break;
    case TF_CALLFAN:
      if (mLevel && firing) mLevel->addFan(true);
      break;
    case TF_CALLCRITIC:
      if (mLevel && firing) mLevel->addCritic();
      break;
    case TF_DRAGDROPPROP:
      if (firing) mCanDragDropProp = function.flag;
      break;
    case TF_ACTORSLOSEHEARTS:
      if (firing) mActorsLoseHearts = function.flag;
      break;
    case TF_AUNTETHELLOSEPATIENCE:
      if (firing) mAuntDodirLosesPatience = function.flag;
      break;
    case TF_SETGLOW:
    case TF_SETGLOWSTAR:
      if (mLevel && firing) {
        if (function.type == TF_SETGLOW) {
          mLevel->setObjectGlow(function.action, function.flag);
        } else {
          mLevel->setObjectGlowStar(function.action, function.flag);
        }
        // Remembered here as well, so that isTypeGlow() can answer without asking the level.
        setGlowKind(function.action, function.flag);
      }
      break;
    case TF_BREAKFURNITURE:
      if (mLevel && firing) mLevel->breakFurniture(function.place);
      break;
    case TF_SKIPASKFORFOOD:
      if (firing) mSkipAskForFood = function.flag;
      break;
    default:
      // The waiting functions: the hooks make them jump once they fired.
      break;
  }
  return true;
}

// Fades a panel from its old text to a new one. The first call makes nextText, later calls only
// change the two alphas, and the firing call makes the new text the current one. The caller must
// have checked that the object has a window.
void clsTutorialLevel::applySetText(TUTORIAL_FUNCTION& function, float p, bool firing) {
  TUTORIAL_OBJECT& object = *objectOf(function);
  QL51::TWindow* window = object.window;
  if (!object.nextText) {
    swtApplication* app = swtApplication::mInstance;
    const int w = window->GetWindowWidth();
    const int h = window->GetWindowHeight();
    QL51::TText* text = new QL51::TText();
    // The text takes eight tenths of the panel each way with a tenth as margin: in a panel 400
    // wide it is 320 wide and starts at 40.
    text->Create(function.text, unsigned(w * 8 / 10), unsigned(h * 8 / 10), 5,
                 app ? app->getGlobalString("TextFont") : swtString(), unsigned(int(TUnit(30))),
                 QL51::TColor(0.2824f, 0.0f, 0.0f, 1.0f));
    text->SetWindowPos(w / 10, h / 10);
    window->AdoptChild(text, true);
    object.nextText = text;
  }
  // At p = 0.25 the old text has alpha 0.75 and the new one 0.25. A panel's first text has no old
  // one to fade out.
  if (object.text) object.text->SetAlpha(1.0f - p);
  object.nextText->SetAlpha(p);
  if (!firing) return;
  if (object.text) {
    // Taken out of the panel first, so the panel does not keep a child that has been deleted.
    window->OrphanChild(object.text);
    delete object.text;
  }
  object.text = object.nextText;
  // Null is the sign for the next TF_SETTEXT on this panel to make a new text.
  object.nextText = nullptr;
  // An empty text is the way to clear a panel; it makes no sound and leaves TutorialTextNumber
  // alone.
  if (!function.text.empty()) {
    if (swtApplication* app = swtApplication::mInstance; app && app->getSoundManager()) {
      app->getSoundManager()->play("snd_tutorial_panel", false);
    }
    if (QL51::TGameState* states = QL51::TGameState::GetInstance()) states->SetState("++TutorialTextNumber", 0);
  }
}

void clsTutorialLevel::setGlowKind(eSceneItem kind, bool glow) {
  auto it = std::find(mGlowKinds.begin(), mGlowKinds.end(), kind);
  // A kind is lit or not: a step that lights it again (one that jumps to
  // itself) must not leave an entry that the step turning it off misses.
  if (glow) {
    if (it == mGlowKinds.end()) mGlowKinds.push_back(kind);
    return;
  }
  // Switching off a kind that is not lit does nothing.
  if (it != mGlowKinds.end()) mGlowKinds.erase(it);
}

void clsTutorialLevel::endTutorial() {
  // Only an undecided exit becomes 0; the 1 that skip() has set survives.
  if (ExitState() == -1) SetExitState(0);
  // A contextual tutorial ends without calling skipTutorial() on the level.
  if (mLevel && !mContextual) mLevel->skipTutorial();
  mEnabled = false;
  // From the back, because a child always stands after its parent in the list: each child is taken
  // out and deleted before the window that holds it.
  for (auto it = mObjects.rbegin(); it != mObjects.rend(); ++it) {
    QL51::TWindow* window = it->window;
    if (!window) continue;
    window->SetWindowPos(-1000, -1000);
    if (QL51::TWindow* parent = window->GetParent()) parent->OrphanChild(window);
    delete window;
  }
  // Keeps the destructor from touching the deleted windows, and makes objectOf() return null for
  // the indices still held by the steps.
  mObjects.clear();
}

void clsTutorialLevel::close() {
  if (mEnabled) endTutorial();
}

// Enters the first step with this id. The clock and the active flags start afresh, so a step
// entered a second time, even by a jump to itself, fires all its functions again. An unknown id
// leaves step and clock as they are.
void clsTutorialLevel::gotoStep(int id) {
  for (size_t i = 0; i < mSteps.size(); ++i) {
    if (mSteps[i].id != id) continue;
    mCurrentStep = int(i);
    mStepTime = 0;
    for (TUTORIAL_FUNCTION& function : mSteps[i].functions) function.active = false;
    return;
  }
  QL51::zvWriteWarning(
      swtString::getFormatted("tutorial %s: step %i jumps to step %i, which the file has not; it stays", mFile,
                              getCurrentStepId(), id));
}

void clsTutorialLevel::skip() {
  if (!mEnabled) return;
  // Set before the jump, so that an endTutorial() reached from step 9999 finds the exit decided
  // and does not replace it with 0.
  if (ExitState() == -1) SetExitState(1);
  // A script without a step 9999 cannot be skipped; that is no fault.
  for (const TUTORIAL_STEP& step : mSteps) {
    if (step.id == 9999) {
      gotoStep(9999);
      return;
    }
  }
}

// Looks at each window's own visible flag; while stepAside() has hidden the windows the answer is
// false unless a step shows one again.
bool clsTutorialLevel::isShowing() const {
  if (!mEnabled) return false;
  return std::any_of(mObjects.begin(), mObjects.end(), [](const TUTORIAL_OBJECT& object) {
    return object.window && (object.window->GetFlags() & QL51::TWindow::kVisible) != 0;
  });
}

void clsTutorialLevel::stepAside(bool aside) {
  if (aside) {
    // A second call must not go through the windows again before the first has been undone.
    if (isAside()) return;
    for (TUTORIAL_OBJECT& object : mObjects) {
      if (!object.window || (object.window->GetFlags() & QL51::TWindow::kVisible) == 0) continue;
      object.window->SetFlag(QL51::TWindow::kVisible, false);
      // Only windows that were visible are noted, so coming back does not reveal those the script
      // itself had hidden.
      mAsideWindows.push_back(object.window);
    }
    return;
  }
  for (QL51::TWindow* window : mAsideWindows) window->SetFlag(QL51::TWindow::kVisible, true);
  mAsideWindows.clear();
}
