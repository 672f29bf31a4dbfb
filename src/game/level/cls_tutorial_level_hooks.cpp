// What the game tells the tutorial (hooks that make a waiting step jump)
// and what it asks of it (switches, and the gating checks that refuse and
// count the player's actions the current step does not wait for).
#include "game/base/cls_furniture.h"
#include "game/base/cls_walking_person.h"
#include "game/data/dt_game_records.h"
#include "game/level/cls_tutorial_level.h"
#include "game/level/tutorial_level_services.h"
#include "game/scene/cls_scene_actor.h"
#include "zv/game_state.h"

namespace {

// Colour -1 is any colour; a place without a colour has none.
bool ColourFits(int wanted, const dtColors* colour) { return wanted == -1 || (colour && colour->id == wanted); }

// Folds three cases into one value: no actor, an actor without a place, and a place of kind
// SCENE_ITEM_NONE all come back as SCENE_ITEM_NONE, so callers have a single test to make.
eSceneItem PlaceKindOf(const clsSceneActor* actor) {
  const clsActorPlace* place = actor ? actor->getCurrentPlace() : nullptr;
  return place ? place->getPlaceKind() : SCENE_ITEM_NONE;
}

}  // namespace

// Null while the tutorial is off or the index is past the last step; the cast to size_t turns a
// negative index into a huge one, so that fails too. The checks below test only mEnabled before
// they use the result, so mEnabled must not stay true with an index outside mSteps.
TUTORIAL_STEP* clsTutorialLevel::currentStep() {
  return mEnabled && size_t(mCurrentStep) < mSteps.size() ? &mSteps[size_t(mCurrentStep)] : nullptr;
}

// Runs over the current step's functions of one type and jumps for those that match. currentStep()
// is asked again in every round because gotoStep() changes it: after a jump at index 2 the loop
// looks at index 3 of the new step. gotoStep() clears the active flags there, so with firedOnly
// one hook call cannot run on through several steps.
template <class Match>
void clsTutorialLevel::jumpOn(eTutorialFunction code, Match match, bool firedOnly) {
  for (size_t index = 0; currentStep() && index < currentStep()->functions.size(); ++index) {
    const TUTORIAL_FUNCTION& function = currentStep()->functions[index];
    // The match comes last, so it is called only for a function that has the right type and may
    // jump. onFanAppear() relies on this, as its match also acts on the fan.
    if (function.type == code && (function.active || !firedOnly) && match(function)) gotoStep(function.gotoId);
  }
}

// For events that carry no detail to compare: a fired function of this type is enough.
void clsTutorialLevel::jumpOn(eTutorialFunction code) {
  jumpOn(code, [](const TUTORIAL_FUNCTION&) { return true; });
}

// Asks only whether the step contains such a function, fired or not. The canGrab queries use it,
// so a thing can be picked up before the waiting function's time has come.
bool clsTutorialLevel::hasFunction(eTutorialFunction code) const {
  if (!mEnabled || size_t(mCurrentStep) >= mSteps.size()) return false;
  for (const TUTORIAL_FUNCTION& function : mSteps[size_t(mCurrentStep)].functions) {
    if (function.type == code) return true;
  }
  return false;
}

// Stricter than hasFunction(): the function must also have fired, which means onUpdate() has seen
// the step's clock reach its time.
bool clsTutorialLevel::hasFiredFunction(eTutorialFunction code) const {
  if (!mEnabled || size_t(mCurrentStep) >= mSteps.size()) return false;
  for (const TUTORIAL_FUNCTION& function : mSteps[size_t(mCurrentStep)].functions) {
    if (function.type == code && function.active) return true;
  }
  return false;
}

// Without a game state the refusal still stands, it is only not counted.
void clsTutorialLevel::countInvalidClick() {
  if (QL51::TGameState* states = QL51::TGameState::GetInstance()) states->SetState("++NumInvalidClick", 0);
}

// The common end of the gating checks. With the tutorial off or in event mode everything passes
// and nothing is counted; otherwise a false argument is counted as an invalid click and refused.
// Call it once for each action of the player, since every refusal raises the count.
bool clsTutorialLevel::gate(bool allowed) {
  if (!mEnabled || mEventMode || allowed) return true;
  countInvalidClick();
  return false;
}

// ---- Hooks

void clsTutorialLevel::onActorSetCurrentPlace(clsSceneActor* actor) {
  const clsActorPlace* place = actor ? actor->getCurrentPlace() : nullptr;
  if (!place) return;
  // The function's value is the wanted colour. With value 2 only a place whose colour has id 2
  // matches, with -1 the kind of the place alone decides, and a place without a colour can match
  // only -1.
  jumpOn(TF_WAITFORACTOR, [place](const TUTORIAL_FUNCTION& f) {
    return f.place == place->getPlaceKind() && ColourFits(f.value, place->getPlaceColor());
  });
}

void clsTutorialLevel::onMinigameFinish(clsSceneActor* actor) {
  const eSceneItem kind = PlaceKindOf(actor);
  if (kind == SCENE_ITEM_NONE) return;
  // The false lets the function jump even before its own time has come. checkMinigameFinish()
  // ignores the active flag in the same way, so a finish that is allowed there also finds its jump
  // here.
  jumpOn(TF_WAITFORMINIGAME, [kind](const TUTORIAL_FUNCTION& f) { return f.place == kind; }, false);
}

void clsTutorialLevel::onStartFilming() { jumpOn(TF_WAITSTARTFILMING); }
void clsTutorialLevel::onFinishFilming() { jumpOn(TF_WAITFINISHFILMING); }
void clsTutorialLevel::onCleanScene() { jumpOn(TF_WAITSCENECLEAN); }

void clsTutorialLevel::onStoreSelect(clsObject* object) {
  if (!object) return;
  const eSceneItem kind = object->getKind();
  // For this wait the wanted kind stands in the function's action field, while the waits for a
  // location use its place field.
  jumpOn(TF_WAITSELECTOBJECT, [kind](const TUTORIAL_FUNCTION& f) { return f.action == kind; });
}

void clsTutorialLevel::onActorAskFor(int kind) {
  jumpOn(TF_WAITACTORASKFOR, [kind](const TUTORIAL_FUNCTION& f) { return f.action == kind; });
}

void clsTutorialLevel::onColorNotMatch() { jumpOn(TF_WAITCOLORNOTMATCH); }
void clsTutorialLevel::onColorMatch() { jumpOn(TF_WAITCOLORMATCH); }
void clsTutorialLevel::onActorHalfHeart() { jumpOn(TF_WAITACTORHALFHEART); }
void clsTutorialLevel::onDorovCantPickUp() { jumpOn(TF_WAITROSIECANTPICKUP); }
void clsTutorialLevel::onDorovCantDoStation() { jumpOn(TF_WAITROSIECANTDOSTATION); }
void clsTutorialLevel::onActorReceiveFood() { jumpOn(TF_ACTORRECEIVEFOOD); }
void clsTutorialLevel::onActorReceiveDrink() { jumpOn(TF_ACTORRECEIVEDRINK); }

void clsTutorialLevel::onFanAppear(clsPerson* fan) {
  if (!fan) return;
  // The match is used for its side effect: the fan's patience is cleared only if the step has a
  // fired TF_FANAPPEAR, and before the jump is made. A fan who appears during any other step keeps
  // the patience it has.
  jumpOn(TF_FANAPPEAR, [fan](const TUTORIAL_FUNCTION&) {
    fan->clearPatience();
    return true;
  });
}

void clsTutorialLevel::onFanTimeOut() { jumpOn(TF_FANTIMEOUT); }
void clsTutorialLevel::onWaitForFanToActor() { jumpOn(TF_WAITFORFANTOACTOR); }
void clsTutorialLevel::onCriticAppear() { jumpOn(TF_CRITICAPPEAR); }

void clsTutorialLevel::onCriticMoveTo(int kind) {
  jumpOn(TF_WAITFORCRITIC, [kind](const TUTORIAL_FUNCTION& f) { return f.place == kind; });
}

void clsTutorialLevel::onCriticAskFor(int kind) {
  jumpOn(TF_CRITICASKFOR, [kind](const TUTORIAL_FUNCTION& f) { return f.action == kind; });
}

void clsTutorialLevel::onCriticReceiveFood() { jumpOn(TF_CRITICRECEIVEFOOD); }
void clsTutorialLevel::onAuntDodirAskForCamera() { jumpOn(TF_WAITAUNTASKFORCAMERA); }
void clsTutorialLevel::onAuntDodirAskForClean() { jumpOn(TF_WAITAUNTASKFORCLEAN); }
void clsTutorialLevel::onAuntDodirAskForProps() { jumpOn(TF_WAITAUNTASKFORPROPS); }
void clsTutorialLevel::onAuntDodirAskForAttention() { jumpOn(TF_WAITAUNTASKFORATTENTION); }
void clsTutorialLevel::onDragedProp() { jumpOn(TF_WAITDRAGDROPPROP); }
void clsTutorialLevel::onActivateMinigame() { jumpOn(TF_WAITACTIVATEMINIGAME); }

void clsTutorialLevel::onBrokenFurniture(clsFurniture* furniture) {
  if (!furniture) return;
  const eSceneItem kind = furniture->getKind();
  jumpOn(TF_WAITFORBROKEN, [kind](const TUTORIAL_FUNCTION& f) { return f.place == kind; });
}

void clsTutorialLevel::onStartReparing(clsFurniture* furniture) {
  if (!furniture) return;
  const eSceneItem kind = furniture->getKind();
  jumpOn(TF_WAITFORREPARING, [kind](const TUTORIAL_FUNCTION& f) { return f.place == kind; });
}

void clsTutorialLevel::onBuySomething() { jumpOn(TF_WAITTOBUYSOMETHING); }
void clsTutorialLevel::onDorovPickUpDrink() { jumpOn(TF_WAITFORROSIEPICKUPDRINK); }
void clsTutorialLevel::onDorovPickUpFood() { jumpOn(TF_WAITFORROSIEPICKUPFOOD); }
void clsTutorialLevel::onBuyWindowActive() { jumpOn(TF_BUYWINDOWACTIVE); }
void clsTutorialLevel::onBuyWindowInactive() { jumpOn(TF_BUYWINDOWINACTIVE); }

// ---- Switch queries

bool clsTutorialLevel::isHungryMode() { return mEnabled && mHungryMode; }
bool clsTutorialLevel::isSkipAskForFood() { return mEnabled && mSkipAskForFood; }
bool clsTutorialLevel::canDragAndDropProp() { return !mEnabled || mCanDragDropProp; }
bool clsTutorialLevel::canActorLoseHearts() { return !mEnabled || mActorsLoseHearts; }
bool clsTutorialLevel::canAuntDodirLosePatience() { return !mEnabled || mAuntDodirLosesPatience; }

// Reads the list that setGlowKind() keeps for both TF_SETGLOW and TF_SETGLOWSTAR, so the answer
// does not tell which of the two glows is lit.
bool clsTutorialLevel::isTypeGlow(int kind) {
  if (!mEnabled) return false;
  for (eSceneItem glowing : mGlowKinds) {
    if (glowing == kind) return true;
  }
  return false;
}

bool clsTutorialLevel::checkActorCanComeIn() {
  if (!mEnabled) return true;
  // Event mode has its own switch and overrides mActorCanComeIn: actors may enter during an event
  // even if an earlier TF_ACTORCANCOMEIN shut them out, unless the event itself blocks them.
  if (mEventMode) return !mEventModeBlocksActors;
  return mActorCanComeIn;
}

bool clsTutorialLevel::checkActorCanComeIn(int actorId) {
  if (!mEnabled) return true;
  if (mEventMode) return !mEventModeBlocksActors;
  // mActorId narrows the permission to one actor: with 3 only actor 3 may come in, with -1 any
  // actor may. Both values are set together when TF_ACTORCANCOMEIN fires.
  return mActorCanComeIn && (mActorId == -1 || mActorId == actorId);
}

// Not a permission like its neighbours: without a tutorial the answer is false, not true, and
// nothing is counted. It is true only if a fired TF_WAITFORACTOR fits the place by kind and colour
// and also has its flag set.
bool clsTutorialLevel::checkActorSetCurrentPlaceMinigame(clsActorPlace* place) {
  if (!mEnabled || mEventMode || !place || place->getPlaceKind() == SCENE_ITEM_ACTOR_CHAIR) return false;
  for (const TUTORIAL_FUNCTION& f : currentStep()->functions) {
    if (f.type == TF_WAITFORACTOR && f.active && f.flag && f.place == place->getPlaceKind() &&
        ColourFits(f.value, place->getPlaceColor())) {
      return true;
    }
  }
  return false;
}

// The grab queries refuse without counting an invalid click. They accept a waiting function that
// has not fired yet; where a grabbed actor may be put is judged separately by
// checkActorSetCurrentPlace(), which does want it fired.
bool clsTutorialLevel::canGrabHungryman() { return !mEnabled || mEventMode || hasFunction(TF_WAITSTARTFILMING); }
bool clsTutorialLevel::canGrabActor() { return !mEnabled || mEventMode || hasFunction(TF_WAITFORACTOR); }
bool clsTutorialLevel::canGrabProp() { return !mEnabled || mEventMode || hasFunction(TF_WAITDRAGDROPPROP); }

// ---- Gating checks

bool clsTutorialLevel::checkDorovCanPickUpFood() { return gate(hasFiredFunction(TF_WAITFORROSIEPICKUPFOOD)); }
bool clsTutorialLevel::checkDorovCanPickUpDrink() { return gate(hasFiredFunction(TF_WAITFORROSIEPICKUPDRINK)); }
bool clsTutorialLevel::checkStartFilming() { return gate(hasFiredFunction(TF_WAITSTARTFILMING)); }

bool clsTutorialLevel::checkStoreSelect(clsObject* object) {
  // This early return also protects the loop below, because currentStep() is null when the
  // tutorial is off.
  if (!mEnabled || mEventMode) return true;
  bool allowed = false;
  for (const TUTORIAL_FUNCTION& f : currentStep()->functions) {
    // A null object matches nothing, so it ends as a refused and counted click.
    allowed = allowed || (object && f.type == TF_WAITSELECTOBJECT && f.active && f.action == object->getKind());
  }
  return gate(allowed);
}

bool clsTutorialLevel::checkMinigameFinish(clsSceneActor* actor) {
  if (!mEnabled || mEventMode) return true;
  const eSceneItem kind = PlaceKindOf(actor);
  bool allowed = false;
  for (const TUTORIAL_FUNCTION& f : currentStep()->functions) {
    // Unlike the other checks this one does not ask whether the function has fired; see
    // onMinigameFinish(), which jumps under the same condition.
    allowed = allowed || (kind != SCENE_ITEM_NONE && f.type == TF_WAITFORMINIGAME && f.place == kind);
  }
  return gate(allowed);
}

bool clsTutorialLevel::checkActorSetCurrentPlace(clsActorPlace* place) {
  if (!mEnabled || mEventMode) return true;
  // Actors may always take a chair.
  if (!place || place->getPlaceKind() == SCENE_ITEM_ACTOR_CHAIR) return true;
  bool allowed = false;
  for (const TUTORIAL_FUNCTION& f : currentStep()->functions) {
    // The same test as in onActorSetCurrentPlace(), so a place allowed here is one that makes the
    // step jump. Keep the two alike.
    allowed = allowed || (f.type == TF_WAITFORACTOR && f.active && f.place == place->getPlaceKind() &&
                          ColourFits(f.value, place->getPlaceColor()));
  }
  return gate(allowed);
}

// Decides whether the current step accepts the action. True with *waiting set means a
// TF_WAITFORROSIE matched and its jump is due; true with *waiting null means the action is allowed
// but leaves the step as it is. It is no pure query: it can count a click and switch off a blink,
// whether checkDorovAction() or onDorovAction() asks. The caller must have tested mEnabled, since
// currentStep() is used unchecked.
bool clsTutorialLevel::matchDorovAction(ACTION* action, const TUTORIAL_FUNCTION** waiting) {
  *waiting = nullptr;
  clsObject* target = action ? action->object : nullptr;
  if (target) {
    const eSceneItem kind = target->getKind();
    // A refused pick-up is counted here and looked at again below.
    if ((kind == SCENE_ITEM_DRINK || kind == SCENE_ITEM_MAKER_DRINK) && checkDorovCanPickUpDrink()) return true;
    // In event mode the pick-up checks pass, so these kinds return here. Other kinds run through
    // the loop, and gate(false) in the caller lets them pass.
    if ((kind == SCENE_ITEM_FOOD || kind == SCENE_ITEM_MAKER_FOOD) && checkDorovCanPickUpFood()) return true;
  }
  for (const TUTORIAL_FUNCTION& f : currentStep()->functions) {
    if (target && f.type == TF_WAITFORROSIE && f.active && f.action == target->getKind()) {
      bool matches = true;
      if (f.action == SCENE_ITEM_ACTOR) {
        clsSceneActor* actor = dynamic_cast<clsSceneActor*>(target);
        // An actor has to be at the place the step names. An actor without a place gives
        // SCENE_ITEM_NONE and is ruled out first, so it cannot match a function whose place is
        // also SCENE_ITEM_NONE.
        matches = PlaceKindOf(actor) != SCENE_ITEM_NONE && PlaceKindOf(actor) == f.place;
      } else if (f.action == SCENE_ITEM_PROP) {
        // A prop is compared by name with the one the function's value selects in the current set.
        // Without a level there is nothing to compare, so it does not match.
        matches = mLevel && mLevel->isPropOfCurrentSet(f.value, target->getName());
        // Ends the blinking that runFunction() switched on for this function.
        if (matches) mLevel->setPropBlink(f.value, false);
      } else if (f.action == SCENE_ITEM_SCRIPT) {
        const clsObjectColor* script = dynamic_cast<const clsObjectColor*>(target);
        // Value -1 accepts any script; otherwise the script needs a colour, and its id must equal
        // the value.
        matches = f.value == -1 || (script && script->getColor() && script->getColor()->id == f.value);
        if (matches && mLevel) mLevel->setScriptBlink(f.value, false);
      }
      if (matches) {
        *waiting = &f;
        return true;
      }
    }
    // Allows the action on the critic but leaves *waiting null: the step must not jump yet,
    // because the jump comes from onCriticReceiveFood().
    if (f.type == TF_CRITICRECEIVEFOOD && target && target->getKind() == SCENE_ITEM_CRITIC && mLevel &&
        mLevel->getCriticState(target) == 2) {
      return true;
    }
  }
  return false;
}

// Asks without jumping. gate(false) still yields true in event mode, so an action that matches
// nothing is refused only outside it.
bool clsTutorialLevel::checkDorovAction(ACTION* action) {
  if (!mEnabled) return true;
  const TUTORIAL_FUNCTION* waiting;
  if (matchDorovAction(action, &waiting)) return true;
  return gate(false);
}

void clsTutorialLevel::onDorovAction(ACTION* action) {
  if (!mEnabled) return;
  const TUTORIAL_FUNCTION* waiting;
  if (matchDorovAction(action, &waiting)) {
    // The pointer leads into the current step's list, so only the id is taken from it and nothing
    // is read after the jump.
    if (waiting) gotoStep(waiting->gotoId);
    return;
  }
  // A refused action loses its target but is not deleted. In event mode gate() returns true and
  // the action keeps its object.
  if (!gate(false) && action) action->object = nullptr;
}
