// An actor's data, construction and looks.
#include "game/scene/cls_scene_actor.h"

#include <string>

#include "game/base/floor_support.h"
#include "game/data/dt_game_records.h"
#include "game/data/dt_location_records.h"
#include "game/gm_spindrell.h"
#include "game/scene/shared_look_pictures.h"
#include "minigame/wnd_minigame_female.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/anim/swt_animation_data.h"
#include "razu5/application/swt_application.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/display/swt_clip.h"
#include "razu5/display/swt_texture_group.h"
#include "razu5/math/units.h"
#include "zv/diagnostic.h"

// Builds an actor from its role and cast records, chooses and tints the texture groups that make
// up its looks, and puts it back to its starting state. The constructor loads the animation set of
// the actor's genre first, because each look is then picked through `selectLook` on that
// animation. The setters keep the chosen name or index as well as the picture, so a choice is
// remembered even when there is no animation to show it. The mini-game counts and offers are
// static and therefore shared by the whole cast.
const char* const clsSceneActor::FILE_HEART_BONUS = "animfx/heartbonus/rure_heartbonus.anibin";
const char* const clsSceneActor::FILE_SLATE_ICON = "animfx/slateicon_fx/vyr_slateicon_fx.anibin";
const char* const clsSceneActor::FILE_STAR_MARKER = "animfx/startactor_fx/staractor_fx.anibin";
const char* const clsSceneActor::ASSET_BONUS_STARS = "actor_bonus_stars";

// The three counts rise in `setCurrentPlace` as actors are seated and go back to 0 in
// `offerMinigame` when an offer falls due. The other six hold what the level offers.
int32_t clsSceneActor::mMinigameHairActorsCount = 0;
int32_t clsSceneActor::mMinigameWardrobeActorsCount = 0;
int32_t clsSceneActor::mMinigameMakeupActorsCount = 0;
int32_t clsSceneActor::mMinigameHairActors = 0;
int32_t clsSceneActor::mMinigameHairTime = 0;
int32_t clsSceneActor::mMinigameWardrobeActors = 0;
int32_t clsSceneActor::mMinigameWardrobeTime = 0;
int32_t clsSceneActor::mMinigameMakeupActors = 0;
int32_t clsSceneActor::mMinigameMakeupTime = 0;

namespace {

// Brings an index into 0 to 4 in steps of 5: -1 becomes 4, 5 becomes 0 and 12 becomes 2.
// `setHairColor` uses the result as an array index, so it must not leave that range.
int Wrap5(int i) {
  while (i < 0) i += 5;
  while (i > 4) i -= 5;
  return i;
}

}  // namespace

// Clears the counts alone; what the level offers stays as `setMinigameOffers` left it.
void clsSceneActor::resetActorsPerMinigame() {
  mMinigameHairActorsCount = 0;
  mMinigameWardrobeActorsCount = 0;
  mMinigameMakeupActorsCount = 0;
}

// A null level sets all six values to 0. `offerMinigame` tests for a number above 0 before it
// divides by it, so 0 both switches a station's offers off and keeps the modulo from dividing by
// zero.
void clsSceneActor::setMinigameOffers(const dtLevel* level) {
  mMinigameHairActors = level ? level->minigameHair : 0;
  mMinigameHairTime = level ? level->minigameHairTime : 0;
  mMinigameWardrobeActors = level ? level->minigameWardrobe : 0;
  mMinigameWardrobeTime = level ? level->minigameWardrobeTime : 0;
  mMinigameMakeupActors = level ? level->minigameMakeup : 0;
  mMinigameMakeupTime = level ? level->minigameMakeupTime : 0;
  // An offer without a time would expire in the frame it is made.
  if (mMinigameHairTime <= 0) mMinigameHairActors = 0;
  if (mMinigameWardrobeTime <= 0) mMinigameWardrobeActors = 0;
  if (mMinigameMakeupTime <= 0) mMinigameMakeupActors = 0;
}

clsSceneActor::clsSceneActor(dtRoles* role, dtActors* actor, int castIndex, bool star)
    : clsPerson(swtString()),
      mActor(actor),
      mRole(role),
      mStar(star),
      mBubbleX(TGameUnit(35)),
      mBubbleY(TGameUnit(-50)) {
  setPatienceWithoutDialog(true);
  const int genre = actor ? actor->genre : 0;
  if (gmSpindrell* game = gmSpindrell::current()) {
    loadAnimation(game->getAnimationActorData(genre));
  } else {
    QL51::zvWriteWarning(
        "actor: no game to take the actors' animations from; "
        "the actor has no looks");
  }
  // Made before the early return below, because `playHearBonus` and `renderExtra` use it without a
  // null check.
  mHeartBonus = new swtAnimation(swtString(FILE_HEART_BONUS));
  mHeartBonus->setCurrentAnimation(swtString("Animation_1"));
  mHeartBonus->setVisible(false);
  setPosition(-100, -100);
  // A working copy, so that `setActorPatience` can change this actor without touching the shared
  // record; `resetActorPatience` takes the record's value again.
  mActorPatience = actor ? actor->patience : 0;
  mClothName = swtString(genre == 0 ? "nurse" : "busdriver");
  mLipsColorIndex = floorRandom(0, 4);
  mEyesColorIndex = floorRandom(0, 4);
  mActorAnimation = animation();
  // Without an animation the rest is skipped: star marker, bonus stars and slate icon stay null,
  // which is why drawing and seating test them first.
  if (!mActorAnimation) return;
  clsSharedLookPictures::join(mActorAnimation);
  if (star) {
    mStarMarker = new swtAnimation(swtString(FILE_STAR_MARKER));
    mStarMarker->play(true);
  }
  const swtString name = actor ? actor->name : swtString();
  // A role with an id of 100 or more wears the cloth group named after the actor; a lower id, or
  // no role, takes the "_mask" group. An actor named "mara" in role 7 gets "mara_mask", in role
  // 100 "mara".
  selectLook("cloth", role && role->id >= 100 ? name : swtString(name + swtString("_mask")));
  selectLook("hair", name);
  selectLook("head", name);
  selectLook("male", actor ? actor->body : swtString());
  // Where the set draws each build's skin apart, the limbs in the build's.
  selectLook("body", actor ? actor->body : swtString(), true);
  selectLook("beard", swtString("none"));
  tint("hair", 1, 1, 1);
  tint("cloth", 1, 1, 1);
  if (floorHasSpecialFeature(6)) selectLook("promps", swtString("promps2"));
  selectLook("glasses", swtString(floorHasSpecialFeature(0) ? "glasses" : "none"));

  if (mAssets) {
    mBonusStars = new swtClip(mAssets->getAnimatedTexture(swtString(ASSET_BONUS_STARS)));
    mBonusStars->setPosition(TGameUnitf(0), TGameUnitf(0));
    mBonusStars->setVisible(false);
    mBonusStars->setDepth(TGameUnit(-100));
    mBonusStars->play(swtString("main"));
  }
  mSlateIcon = new swtAnimation(swtString(FILE_SLATE_ICON));
  mSlateIcon->setCurrentAnimation(swtString("slateicon_stand"));
  mSlateIcon->setScale(0.75f);
  mSlateIcon->play(true);

  mMove.fill(0);
  // The list counts the record's values from 1 and the array from 0, so 19 marks `mMove[18]`.
  // These values start at -1, meaning not yet known. The ones `addStationTime` adds to, such as 5
  // or 8, must stay out of the list, since a sum has to start at 0.
  for (int i : {1, 2, 6, 9, 10, 13, 16, 17, 19}) mMove[size_t(i - 1)] = -1;
  mMove[2] = castIndex;
  setStarActor(star);
  reset();
}

// The place is left first, so that a chair or station does not keep a pointer to a deleted actor;
// the mini-game seats are cleared at the end for the same reason. `leave` undoes the constructor's
// `join` and comes before `release`, so that this actor's own pictures no longer count as in use.
clsSceneActor::~clsSceneActor() {
  outFromCurrentPlace();
  clsSharedLookPictures::leave(mActorAnimation);
  clsSharedLookPictures::release(mActorAnimation);
  delete mBonusStars;
  delete mHeartBonus;
  delete mStarMarker;
  delete mSlateIcon;
  for (clsSceneActor** seat :
       {&clsActorMinigameSeats::female, &clsActorMinigameSeats::male, &clsActorMinigameSeats::wardrobe}) {
    if (*seat == this) *seat = nullptr;
  }
}

// Takes the actor off its place and replaces its whole stack of needs with quitting. The bonus
// stars go early; the pointer is set to null so that `render` skips them and the destructor does
// not delete them twice.
void clsSceneActor::prepareToDelete() {
  outFromCurrentPlace();
  mStates.assign(1, STATE_QUITSCENE);
  mServed = false;
  delete mBonusStars;
  mBonusStars = nullptr;
}

// The place and the dialog must be gone before the idle animation is chosen, because
// `playActorAnimation` takes posture and mood from them; with neither, the actor stands in the
// plain idle. `setInitPosition` comes before `moveLastPosition`, which is given the coordinates it
// has just set.
void clsSceneActor::reset() {
  outFromCurrentPlace();
  setColor(nullptr);
  setInitPosition();
  moveLastPosition(int(getX()), int(getY()));
  if (isGrabbed()) ungrab();
  clearPatience();
  mPatienceDrained = false;
  mAssignedSceneId = -1;
  mCurrentPlace = nullptr;
  setWorkTime(0);
  mHeartLossCountdown = 0;
  mStates.assign(1, STATE_OUTSIDE);
  mServed = false;
  hideDialog();
  mLeaveCountdown = 2000;
  playAnimation(true);
  playActorAnimation(ANIM_IDLE, false, true, false);
  setHearts(2.5f);
  setHearts(3.0f);
}

// ---- Looks

void clsSceneActor::selectLook(const char* list, const swtString& group, bool quietly) {
  // Finds the list by name, then the group inside it, and shows the group by its index. The search
  // ends at the first list of that name. An animation set without such a list is passed over with
  // no warning; the warning is for a list that lacks the group.
  if (!mActorAnimation || !mActorAnimation->getAnimationData()) return;
  for (const swtAnimationData::ASSETLIST* assets : mActorAnimation->getAnimationData()->assetLists()) {
    if (assets->name != swtString(list)) continue;
    for (size_t g = 0; g < assets->textureGroups.size(); ++g) {
      if (assets->textureGroups[g]->getName() == group) {
        mActorAnimation->setCurrentGroup(swtString(list), int(g));
        return;
      }
    }
    if (quietly) return;
    QL51::zvWriteWarning(
        swtString::getFormatted("actor: no look \"%s\" in the group \"%s\"; the group is kept", group, list));
    return;
  }
}

void clsSceneActor::tint(const char* list, float r, float g, float b) {
  if (mActorAnimation) mActorAnimation->setColor(r, g, b, 1.0f, swtString(list));
}

// Turns colour parts of 0 to 255 into the 0 to 1 that `tint` takes: 255 gives 1.0 and 51 gives
// 0.2. A null colour gives white.
void clsSceneActor::tintColour(const char* list, const dtColors* colour) {
  if (colour) {
    tint(list, float(colour->r) / 255.0f, float(colour->g) / 255.0f, float(colour->b) / 255.0f);
  } else {
    tint(list, 1, 1, 1);
  }
}

// Keeps the pointer and not a copy, and the actor does not delete it, so the colour record must
// outlive its use here. Null takes the tint off the cloth.
void clsSceneActor::setColor(dtColors* colour) {
  mColor = colour;
  tintColour("cloth", colour);
}

void clsSceneActor::setAssignedSceneId(int id) {
  mAssignedSceneId = id;
  setColor(mColor);
}

void clsSceneActor::resetActorPatience() { mActorPatience = mActor ? mActor->patience : 0; }

// May be called again with the same value: a marker that exists is kept, and deleting a null one
// does nothing. The flag also decides which furniture `setCurrentPlace` accepts.
void clsSceneActor::setStarActor(bool on) {
  mStar = on;
  if (on && !mStarMarker) {
    mStarMarker = new swtAnimation(swtString(FILE_STAR_MARKER));
    mStarMarker->play(true);
  } else if (!on) {
    delete mStarMarker;
    mStarMarker = nullptr;
  }
}

void clsSceneActor::setCloth(swtString name) {
  mClothName = name;
  selectLook("cloth", name);
  if (mColor) tintColour("cloth", mColor);
}

// Picks the group "id0" to "id4" after wrapping, so 7 shows "id2". The starting colour index of 5
// lies outside what `Wrap5` returns, and so marks an actress who has had no dye yet.
void clsSceneActor::setHair(int i) {
  i = Wrap5(i);
  if (mActorAnimation) {
    selectLook("hair", swtString::getFormatted("id%i", i));
    // The station's styles are drawn white for their colour: a man's is his
    // own, and so is an actress's until she is given a dye (drawn white her
    // new hair would show white).
    if (mActor && (mActor->genre == 1 || mHairColorIndex == 5)) {
      tint("hair", mActor->hairColor.r, mActor->hairColor.g, mActor->hairColor.b);
    }
  }
  mHairIndex = i;
}

// The dye tints the hair of genre 0 alone; for others the index is stored and the hair keeps its
// tint.
void clsSceneActor::setHairColor(int i) {
  i = Wrap5(i);
  if (mActor && mActor->genre == 0 && mActorAnimation) {
    const QL51::TColor& colour = wndMinigameFemale::colorHair[i];
    tint("hair", colour.r, colour.g, colour.b);
  }
  mHairColorIndex = i;
}

// The group name joins the actor's name and the index, as in "_id3" after the name. Unlike the
// hair index, this one is not wrapped, so the caller must pass a number the set has a group for.
void clsSceneActor::setBeard(int i) {
  if (mActorAnimation) {
    const swtString name = mActor ? mActor->name : swtString();
    selectLook("beard", name + swtString::getFormatted("_id%i", i));
    if (mActor) tint("beard", mActor->hairColor.r, mActor->hairColor.g, mActor->hairColor.b);
  }
  mBeardIndex = i;
}

void clsSceneActor::setLipsColor(int i) { mLipsColorIndex = Wrap5(i); }

void clsSceneActor::setEyesColor(int i) { mEyesColorIndex = Wrap5(i); }

void clsSceneActor::setAnimationSpeed(float f) {
  if (mActorAnimation) mActorAnimation->setSpeedFactor(f);
}

// Adds to the list already there, so a second call lengthens the way and does not replace it. The
// flag is set even when no part of the text names a usable station.
void clsSceneActor::setCustomBehavior(swtString list) {
  mCustomBehavior = true;
  const std::string text = list.get_utf8();
  size_t start = 0;
  // `start` moves one past each separator, and past the end after the last part, which ends the
  // loop. For "a;b" it goes 0, 2, 4 against a size of 3. Empty parts, as in "a;;b", are skipped.
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    const std::string part = text.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    switch (gmSpindrell::getSceneItemString(swtString(part.c_str()))) {
      case SCENE_ITEM_WARDROBE:
        mCustomBehaviorList.push_back(STATE_WARDROBE);
        break;
      case SCENE_ITEM_MAKEUP:
        mCustomBehaviorList.push_back(STATE_MAKEUP);
        break;
      case SCENE_ITEM_HAIR:
        mCustomBehaviorList.push_back(STATE_HAIR);
        break;
      case SCENE_ITEM_SCENE_SET:
        mCustomBehaviorList.push_back(STATE_SCENE);
        break;
      // Only the three stations and the set make a role's way: a seat, a
      // script or food in a list is not a need the role may ask for there.
      default:
        break;
    }
  }
}
