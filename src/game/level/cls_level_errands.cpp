// What the heroine's queued errands will leave in her hands, worked out
// when the player taps: an errand whose target wants something she will not
// be carrying by then (an actor asking for a script with no script on its
// way, the camera man asleep with no sandwich coming) cannot be carried
// out, and the touch handler refuses it instead of queueing a walk that
// ends in nothing.
#include <algorithm>
#include <map>

#include "game/level/cls_level.h"
#include "game/scene/cls_object_maker.h"
#include "game/scene/cls_scene_actor.h"
#include "game/scene/cls_scene_aunt_dodir.h"
#include "game/scene/cls_scene_critic.h"
#include "game/scene/cls_scene_dorov.h"
#include "game/scene/cls_scene_hungryman.h"

namespace {

const int kHands = 2;

// A maker as the errands before the new one leave it: the items still
// there, and whether a batch is under way (she waits for it and takes one).
struct MakerForecast {
  int ready = 0;
  bool batch = false;
};

// One errand at the maker, as her work there goes: whether she comes away
// with one of its items. `cooking` when that errand is the batch she is
// cooking now, `cook` when a helper cooks the maker's batches.
bool ErrandAtMaker(MakerForecast& m, const clsObjectMaker* maker, bool cooking, bool cook) {
  if (cooking) {
    // Her errand there ends with the batch, her hands as they were; the
    // batch fills the maker for the errands after.
    m.batch = false;
    m.ready = maker->getSlotCount();
    return false;
  }
  if (m.ready > 0) {
    --m.ready;
    return true;
  }
  if (m.batch && !(maker->getKind() == SCENE_ITEM_MAKER_FOOD && cook)) {
    // The batch fills every slot; she takes one.
    m.batch = false;
    m.ready = maker->getSlotCount() - 1;
    return true;
  }
  // Nothing there: this errand has a batch made and takes nothing.
  if (maker->getKind() != SCENE_ITEM_MAKER_ONION) m.batch = true;
  return false;
}

}  // namespace

int clsLevel::HeldAfterErrands::count() const { return scripts + food + drinks + onions + others; }

void clsLevel::HeldAfterErrands::take(int kind) {
  if (count() >= kHands) return;
  switch (kind) {
    case SCENE_ITEM_SCRIPT:
      ++scripts;
      break;
    case SCENE_ITEM_FOOD:
      ++food;
      break;
    case SCENE_ITEM_DRINK:
      ++drinks;
      break;
    case SCENE_ITEM_ONION:
      ++onions;
      break;
    default:
      ++others;
      break;
  }
}

clsLevel::HeldAfterErrands clsLevel::heroineHoldsAfterErrands() {
  HeldAfterErrands held;
  if (!mDorov) return held;
  for (const clsWalkingPerson::Hand* hand : {&mDorov->getLeftHand(), &mDorov->getRightHand()}) {
    if (hand->object) held.take(hand->object->getKind());
  }
  std::map<clsObjectMaker*, MakerForecast> makers;
  auto fromMaker = [&](clsObjectMaker* maker, const ACTION* action) {
    auto found = makers.find(maker);
    if (found == makers.end()) {
      found = makers.emplace(maker, MakerForecast{maker->itemPrepared(), maker->getTimer() > 0}).first;
    }
    if (ErrandAtMaker(found->second, maker, cookingThere(action, maker), mHelperCook != nullptr)) {
      held.take(maker->itemMakeType());
    }
  };
  mDorov->resetActionIterator();
  while (const ACTION* action = mDorov->getNextAction()) {
    clsObject* target = action->object;
    if (!target || target == mDorov) continue;
    switch (target->getKind()) {
      case SCENE_ITEM_SCRIPT:
      case SCENE_ITEM_CLEAN:
      case SCENE_ITEM_FOOD:
      case SCENE_ITEM_DRINK:
      case SCENE_ITEM_ONION:
        if (!mDorov->hasObject(target)) held.take(target->getKind());
        break;
      case SCENE_ITEM_MAKER_FOOD:
      case SCENE_ITEM_MAKER_DRINK:
      case SCENE_ITEM_MAKER_ONION:
        fromMaker(static_cast<clsObjectMaker*>(target), action);
        break;
      case SCENE_ITEM_GARBAGE:
        held.scripts = held.food = held.drinks = held.onions = held.others = 0;
        break;
      case SCENE_ITEM_SCENE_SET:
        held.others = 0;
        break;
      case SCENE_ITEM_ACTOR:
        held.giveTo(static_cast<clsSceneActor*>(target));
        break;
      case SCENE_ITEM_HUNGRYMAN:
        if (mHungryman && mHungryman->getState() == clsSceneHungryman::STATE_ASLEEP && held.food > 0) --held.food;
        break;
      case SCENE_ITEM_CRITIC:
        if (static_cast<clsSceneCritic*>(target)->needFood() && held.food > 0) --held.food;
        break;
      default:
        break;
    }
  }
  mDorov->resetActionIterator();
  return held;
}

bool clsLevel::cookingThere(const ACTION* action, const clsObjectMaker* maker) {
  return mDorov && action == mDorov->getCurrentAction() && mDorov->isCooking() &&
         maker->getKind() == SCENE_ITEM_MAKER_FOOD;
}

int clsLevel::handsForErrand(clsObject* target) {
  switch (target->getKind()) {
    case SCENE_ITEM_SCRIPT:
    case SCENE_ITEM_FOOD:
    case SCENE_ITEM_DRINK:
    case SCENE_ITEM_ONION:
      return 1;
    case SCENE_ITEM_CLEAN:
      return kHands;
    case SCENE_ITEM_ACTOR: {
      // Her work at the actor's station; what she hands over needs none.
      clsSceneActor* actor = static_cast<clsSceneActor*>(target);
      const clsSceneActor::eStates state = actor->getState();
      const bool station = state == clsSceneActor::STATE_HAIR || state == clsSceneActor::STATE_WARDROBE ||
                           state == clsSceneActor::STATE_MAKEUP;
      return station && actor->waitingForHelp() ? kHands : 0;
    }
    case SCENE_ITEM_AUNT_DODIR:
      // Calming her takes both hands; her other requests none.
      return mAuntDodir && mAuntDodir->getState() == clsSceneAuntDodir::STATE_ANGRY ? kHands : 0;
    case SCENE_ITEM_MAKER_FOOD:
    case SCENE_ITEM_MAKER_DRINK:
    case SCENE_ITEM_MAKER_ONION: {
      clsObjectMaker* maker = static_cast<clsObjectMaker*>(target);
      MakerForecast m{maker->itemPrepared(), maker->getTimer() > 0};
      if (mDorov) {
        mDorov->resetActionIterator();
        while (const ACTION* action = mDorov->getNextAction()) {
          if (action->object == maker) ErrandAtMaker(m, maker, cookingThere(action, maker), mHelperCook != nullptr);
        }
        mDorov->resetActionIterator();
      }
      if (ErrandAtMaker(m, maker, false, mHelperCook != nullptr)) return 1;
      // Nothing to take there: she makes a batch. At the sandwich counter
      // without a cook she cooks it herself, with both hands.
      return maker->getKind() == SCENE_ITEM_MAKER_FOOD && !mHelperCook ? kHands : 0;
    }
    default:
      return 0;
  }
}

bool clsLevel::handsAllowErrand(clsObject* target, const HeldAfterErrands& held) {
  const int hands = handsForErrand(target);
  return hands == 0 || held.count() + hands <= kHands;
}

bool clsLevel::handsFullNow(clsObject* target) {
  if (!mDorov) return false;
  const int hands = handsForErrand(target);
  return hands > 0 && mDorov->getCarriedCount() + hands > kHands;
}

bool clsLevel::HeldAfterErrands::serves(clsSceneActor* actor) const {
  // An errand already on its way for the actor's need leaves that need to
  // no second one; a drink is taken whatever the need.
  const bool served = std::find(this->served.begin(), this->served.end(), actor) != this->served.end();
  if (!served) {
    switch (actor->getState()) {
      case clsSceneActor::STATE_SCRIPT:
        if (scripts > 0) return true;
        break;
      case clsSceneActor::STATE_FOOD:
        if (food > 0) return true;
        break;
      case clsSceneActor::STATE_ONION:
        if (onions > 0) return true;
        break;
      case clsSceneActor::STATE_HAIR:
      case clsSceneActor::STATE_WARDROBE:
      case clsSceneActor::STATE_MAKEUP:
        // Her work at the station needs both hands free: with anything
        // still in them when she gets there her bubble says they are full
        // and the errand would be dropped, so it is refused at the tap.
        if (actor->waitingForHelp() && count() == 0) return true;
        break;
      default:
        break;
    }
  }
  return drinks > 0 && actor->isShowHearts();
}

void clsLevel::HeldAfterErrands::giveTo(clsSceneActor* actor) {
  // The first rule of her work at an actor that applies.
  const bool fresh = std::find(served.begin(), served.end(), actor) == served.end();
  const clsSceneActor::eStates state = actor->getState();
  if (fresh && state == clsSceneActor::STATE_SCRIPT && scripts > 0) {
    --scripts;
  } else if (fresh && state == clsSceneActor::STATE_FOOD && food > 0) {
    --food;
  } else if (fresh && state == clsSceneActor::STATE_ONION && onions > 0) {
    --onions;
  } else if (drinks > 0 && actor->isShowHearts()) {
    --drinks;
    return;
  } else if (!fresh || !serves(actor)) {
    return;
  }
  served.push_back(actor);
}
