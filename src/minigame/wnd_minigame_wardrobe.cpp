/*
 * Lets the player step through a list of clothes until the worn index meets the wished one.
 * takeClothes fills the list from the current set, drops what the figure cannot show and rolls
 * both indices; dressActor then gives the animation the actor's hair, head, body and colours. The
 * mood is the distance between the indices, capped at 3, and serves directly as the animation's
 * frame number. A single animation object makes both pictures: drawLook dresses it in the wish for
 * the bubble, then in the worn cloth for the actor.
 */
#include "minigame/wnd_minigame_wardrobe.h"

#include <algorithm>
#include <cstdlib>

#include "game/data/dt_game_records.h"
#include "game/data/dt_location_records.h"
#include "game/gm_spindrell.h"
#include "game/profile/cls_player.h"
#include "game/scene/cls_scene_actor.h"
#include "game/ui_lua_state.h"
#include "minigame/minigame_level_services.h"
#include "minigame/wnd_minigame_female.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/anim/swt_animation_data.h"
#include "razu5/display/swt_sprite.h"
#include "razu5/display/swt_texture_group.h"
#include "razu5/math/units.h"

ZV_IMPLEMENT_IDENTITY(wndMinigameWardrobe, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndMinigameWardrobeDynamicCreate))

QL51::TWindow* wndMinigameWardrobeDynamicCreate() { return new wndMinigameWardrobe(); }

clsSceneActor*& wndMinigameWardrobe::currentActor = clsActorMinigameSeats::wardrobe;
int wndMinigameWardrobe::optionsNumber = 5;
int wndMinigameWardrobe::minigameTime = 20000;
swtString wndMinigameWardrobe::tutorialWardrobeFilename;
swtString wndMinigameWardrobe::tutorialCustomizeWardrobeFilename;

namespace {

// The index that stands for the actor's own hair. As a beard index it selects the "none_beard"
// group.
const int kWardrobeOwnLook = 5;

}  // namespace

wndMinigameWardrobe::wndMinigameWardrobe() : clsMinigameWindow("minigame_wardrobe") {
  if (lua_State* L = gmUiLuaState()) {
    mLuaGlobals.setFunction(L, "gfn_minigameWardrobeLeft", this, &wndMinigameWardrobe::leftButton);
    mLuaGlobals.setFunction(L, "gfn_minigameWardrobeRight", this, &wndMinigameWardrobe::rightButton);
    mLuaGlobals.setFunction(L, "gfn_minigameWardrobeDone", static_cast<clsMinigameWindow*>(this),
                            &clsMinigameWindow::done);
  }
}

// The animation is owned here; mActorColor is only borrowed from the actor.
wndMinigameWardrobe::~wndMinigameWardrobe() { delete mActorAnimation; }

// The animation must exist before takeClothes, which asks it what can be drawn. The clothes and
// the actor's colour must be in place before dressActor, which ends by putting on the worn cloth.
void wndMinigameWardrobe::PostChildrenInit(QL51::TWindowStyle& style) {
  beginSetUp(style);
  setTitle("minigame_wardrobe_title", "minigame_wardrobe_title");
  takeCorrectImage();
  makePreview(0.9f);
  makeTutorial(&clsPlayer::getMinigameWardrobe, &clsPlayer::setMinigameWardrobe, tutorialWardrobeFilename);
  clsSceneActor* actor = currentActor;
  if (!actor) QL51::zvWriteWarning("minigame_wardrobe: no actor to dress; the screen shows the clothes alone");
  // Stays null without an actor and his record. The list of clothes is then offered unfiltered and
  // no figure is drawn.
  if (actor && actor->getDataActor()) mActorAnimation = new swtAnimation(actor->getDataActor()->assetWardrobe);
  takeClothes();
  mActorColor = actor ? actor->getColor() : nullptr;
  dressActor();
  startClock();
  setGameState("DressTime", "restart");
  setGameState("DressTime", 1);
  setGameState("DressClicks", 0);
  makeEffects(TGameUnitf(400), TGameUnitf(300), 0.6f, 0.9f);
  mTimeLeft = minigameTime;
}

void wndMinigameWardrobe::takeClothes() {
  clsSceneActor* actor = currentActor;
  clsMinigameLevel* level = clsMinigameLevel::current();
  const dtSet* set = level ? level->getCurrentDataSet() : nullptr;
  // An empty seat, or an actor without a record, gets the women's clothes.
  const bool woman = !actor || !actor->getDataActor() || actor->getDataActor()->genre == 0;
  if (set) {
    const std::vector<swtString>& list = woman ? set->clothesWoman : set->clothesMan;
    // The inner max stops a negative count from turning into a huge size_t; the outer min keeps
    // the copy within the list.
    const size_t count = std::min(list.size(), size_t(std::max(optionsNumber, 0)));
    mClothes.assign(list.begin(), list.begin() + long(count));
  }
  // Filtering follows the cut, so a dropped cloth is not replaced by a later one: five taken with
  // one not drawable leaves four.
  leaveOutClothesNotDrawn();
  if (int(mClothes.size()) < optionsNumber) {
    QL51::zvWriteWarning(swtString::getFormatted("minigame_wardrobe: the set offers %i clothes for %i places; "
                                                 "the game plays with those",
                                                 int(mClothes.size()), optionsNumber));
  }
  swtApplication* application = swtApplication::mInstance;
  const int count = int(mClothes.size());
  // An empty list gives index 0, which wear and applyResult refuse by their bounds checks.
  mWantedCloth = application && count > 0 ? application->getRandom(0, count - 1) : 0;
  mCloth = mWantedCloth;
  // A single cloth cannot differ from the wish: the game starts on it.
  while (count > 1 && mCloth == mWantedCloth) mCloth = application ? application->getRandom(0, count - 1) : 0;
  mMood = std::min(std::abs(mCloth - mWantedCloth), 3);
}

// Compares whole names, unlike swtAnimation, which matches lists by a part of the name.
int wndMinigameWardrobe::groupIndex(const char* list, const swtString& group) const {
  if (!mActorAnimation || !mActorAnimation->getAnimationData()) return -1;
  for (const swtAnimationData::ASSETLIST* assets : mActorAnimation->getAnimationData()->assetLists()) {
    if (assets->name != swtString(list)) continue;
    for (size_t g = 0; g < assets->textureGroups.size(); ++g) {
      if (assets->textureGroups[g]->getName() == group) return int(g);
    }
  }
  return -1;
}

// A cloth the actor's figure cannot wear would show as the cloth worn
// before it, in the wish as on the actor: three presses of one picture, a
// wish that follows the player's own choice. The game offers only what it
// can draw.
void wndMinigameWardrobe::leaveOutClothesNotDrawn() {
  // The animation is only made for an actor with a record, so past this check currentActor and its
  // record can be used in the warning.
  if (!mActorAnimation) return;
  std::vector<swtString> drawn;
  for (const swtString& cloth : mClothes) {
    if (groupIndex("cloth", cloth) >= 0) {
      drawn.push_back(cloth);
    } else {
      QL51::zvWriteWarning(swtString::getFormatted(
          "minigame_wardrobe: the figure \"%s\" has no cloth \"%s\"; it is not offered",
          currentActor->getDataActor()->assetWardrobe, cloth));
    }
  }
  mClothes.swap(drawn);
}

void wndMinigameWardrobe::selectGroup(const char* list, const swtString& group) {
  const int g = groupIndex(list, group);
  // A group the figure lacks leaves the former choice in place. The index found is applied to
  // every list whose name contains the text and that has enough groups.
  if (g >= 0) mActorAnimation->setCurrentGroup(swtString(list), g);
}

void wndMinigameWardrobe::tintGroup(const char* list, const QL51::TColor& colour) {
  // Reaches only mask layers whose name contains the text.
  if (mActorAnimation) mActorAnimation->setColor(colour.r, colour.g, colour.b, 1.0f, swtString(list));
}

void wndMinigameWardrobe::dressActor() {
  clsSceneActor* actor = currentActor;
  dtActors* record = actor ? actor->getDataActor() : nullptr;
  if (!record || !mActorAnimation) return;
  const swtString& name = record->name;
  const int hair = actor->getHairIndex();
  // Hair 2 selects the group "id2"; her or his own hair is the group named after the actor.
  selectGroup("hair", hair == kWardrobeOwnLook ? name : swtString(swtString::getFormatted("id%i", hair)));
  // Stays in effect when the list of clothes is empty, since wear then changes nothing.
  selectGroup("cloth", actor->getClothName());
  selectGroup("head", name);
  selectGroup("male", record->body);
  if (record->genre == 0) {
    const int colour = actor->getHairColorIndex();
    // Her own colour goes with her own hair, and is all a colour outside
    // the palette can mean.
    tintGroup("hair", hair == kWardrobeOwnLook || colour < 0 || colour > 4 ? record->hairColor
                                                                    : wndMinigameFemale::colorHair[colour]);
  } else {
    const int beard = actor->getBeardIndex();
    selectGroup("beard", beard == kWardrobeOwnLook ? swtString("none_beard") : swtString(swtString::getFormatted("%s_id%i", name, beard)));
    tintGroup("hair", record->hairColor);
    tintGroup("beard", record->hairColor);
  }
  gmSpindrell* game = gmSpindrell::current();
  const bool glasses = game && game->getPlayer() && game->getPlayer()->getSpecialFeature(0) == 1;
  selectGroup("glasses", glasses ? "glasses" : "none");
  mActorAnimation->setCurrentAnimation(swtString("wardrobe"));
  // The frame shows the mood, so the animation must stand still; if it were playing, update would
  // move the frame on.
  mActorAnimation->stop();
  mActorAnimation->setCurrentFrame(0);
  wear(mCloth);
  mActorAnimation->setCurrentFrame(mMood);
}

void wndMinigameWardrobe::wear(int cloth) {
  if (!mActorAnimation || cloth < 0 || cloth >= int(mClothes.size())) return;
  selectGroup("cloth", mClothes[size_t(cloth)]);
  // Bytes become fractions: 255 gives 1.0 and 51 gives 0.2. Without a colour the cloth keeps the
  // tint it had.
  if (mActorColor) {
    tintGroup("cloth", QL51::TColor(float(mActorColor->r) / 255.0f, float(mActorColor->g) / 255.0f,
                                    float(mActorColor->b) / 255.0f, 1.0f));
  }
}

void wndMinigameWardrobe::leftButton() {
  if (mFinished || mClothes.empty()) return;
  // With five clothes, index 0 steps back to 4. A single cloth stays at 0, yet the press still
  // counts as a click.
  mCloth = mCloth == 0 ? int(mClothes.size()) - 1 : mCloth - 1;
  changed();
}

void wndMinigameWardrobe::rightButton() {
  if (mFinished || mClothes.empty()) return;
  mCloth = mCloth >= int(mClothes.size()) - 1 ? 0 : mCloth + 1;
  changed();
}

void wndMinigameWardrobe::setClothes(int wanted, int worn) {
  // An empty list makes this -1; the outer max in the clamps below then still gives index 0.
  const int last = int(mClothes.size()) - 1;
  mWantedCloth = std::max(0, std::min(wanted, last));
  mCloth = std::max(0, std::min(worn, last));
  mMood = std::min(std::abs(mCloth - mWantedCloth), 3);
  wear(mCloth);
  if (mActorAnimation) mActorAnimation->setCurrentFrame(mMood);
}

// With five clothes, wish 0 and cloth 4 worn, the two are one press apart, but the distance is 4
// and the mood 3.
void wndMinigameWardrobe::changed() {
  setGameState("++DressClicks", 0);
  // The plain distance of the indices: the wrap does not shorten it.
  mMood = std::min(std::abs(mCloth - mWantedCloth), 3);
  if (mActorAnimation) mActorAnimation->setCurrentFrame(mMood);
  wear(mCloth);
}

void wndMinigameWardrobe::advance(int ms) {
  // With the animation stopped, this only passes the time on to its texture cache.
  if (mActorAnimation) mActorAnimation->update(ms);
}

void wndMinigameWardrobe::applyResult(clsSceneActor* actor) {
  // With no clothes to choose from, the actor keeps what he wears.
  if (mCloth >= 0 && mCloth < int(mClothes.size())) actor->setCloth(mClothes[size_t(mCloth)]);
}

void wndMinigameWardrobe::reportResult() {
  setGameState("DressTime", 0);
  // The moods 2 and 3 are both reported as 2; 0 means the wish was met.
  setGameState("DressEndState", std::min(mMood, 2));
  if (gmSpindrell* game = gmSpindrell::current()) game->saveMinigameDress();
}

void wndMinigameWardrobe::drawLook() {
  drawObject(mPreviewSprite);
  // The bubble gives the small figure its place, so without it neither figure is drawn.
  if (!mActorAnimation || !mPreviewSprite) return;
  mActorAnimation->setScale(0.75f);
  mActorAnimation->setPosition(mPreviewSprite->getX() - float(TGameUnit(5)), mPreviewSprite->getY());
  // Frame 0 is the mood of a fulfilled wish.
  mActorAnimation->setCurrentFrame(0);
  wear(mWantedCloth);
  mActorAnimation->render();
  // Puts back the worn cloth and the mood frame before the second render. The object is thus left
  // in the player's state, which the other methods expect between draws.
  wear(mCloth);
  mActorAnimation->setCurrentFrame(mMood);
  mActorAnimation->setScale(1.0f);
  mActorAnimation->setPosition(TGameUnitf(400), TGameUnitf(300));
  mActorAnimation->render();
}
