/*
 * Runs the mini-game in which the player picks a look for a female actor from two columns of five
 * buttons, either hair style and colour or eyes and lips. Set-up reads the actor's look, rolls a
 * wanted one that settles the mode, then builds buttons, icons, preview bubble and face. Each
 * button reaches changeLeft or changeRight through Lua; these store the choice and call updateAll,
 * which scores it again and remakes the face. At the end the base class has the look written to
 * the actor and its metrics reported. Own hair is index 5, compared by the style and dye it is
 * drawn like.
 */
#include "minigame/wnd_minigame_female.h"

#include <cstdlib>

#include "game/data/dt_game_records.h"
#include "game/gm_spindrell.h"
#include "game/profile/cls_player.h"
#include "game/scene/cls_scene_actor.h"
#include "game/ui_lua_state.h"
#include "minigame/drawn_looks.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/display/swt_sprite.h"
#include "razu5/math/units.h"

ZV_IMPLEMENT_IDENTITY(wndMinigameFemale, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndMinigameFemaleDynamicCreate))

QL51::TWindow* wndMinigameFemaleDynamicCreate() { return new wndMinigameFemale(); }

// Both are references, so reading or writing them here works on the storage in
// clsActorMinigameSeats itself, not on a copy.
clsSceneActor*& wndMinigameFemale::currentActor = clsActorMinigameSeats::female;
bool& wndMinigameFemale::hairStationMode = clsActorMinigameSeats::femaleHairStationMode;
// An option count of 0 means that column asks nothing, and the title then names only the other
// one. Counts above 5 have no buttons or palette entries behind them.
int wndMinigameFemale::optionsNumberHairLeft = 5;
int wndMinigameFemale::optionsNumberHairRight = 5;
int wndMinigameFemale::optionsNumberMakeupLeft = 5;
int wndMinigameFemale::optionsNumberMakeupRight = 5;
int wndMinigameFemale::minigameTimeHair = 20000;
int wndMinigameFemale::minigameTimeMakeup = 20000;
// The palettes are indexed by button number, 0 to 4, so icon, face and preview take the same
// colour for the same option.
QL51::TColor wndMinigameFemale::colorEyes[5];
QL51::TColor wndMinigameFemale::colorLips[5];
QL51::TColor wndMinigameFemale::colorHair[5];
swtString wndMinigameFemale::tutorialHairFilename;
swtString wndMinigameFemale::tutorialMakeupFilename;
swtString wndMinigameFemale::tutorialCustomizeHairFilename;
swtString wndMinigameFemale::tutorialCustomizeMakeupFilename;

namespace {

// Own look is 5, one past the last button and palette entry. It must be turned into a real option,
// or handled apart, before it indexes a palette or names a numbered picture.
const int kOwnLook = kMgOwnLook;

swtString Filled(const char* format, const swtString& name, int i) { return swtString::getFormatted(format, name, i); }

}  // namespace

wndMinigameFemale::wndMinigameFemale() : clsMinigameWindow("minigame_female") {
  // Without a Lua state nothing is published and the buttons have no functions to call. The cast
  // on the third function is there because done belongs to the base class.
  if (lua_State* L = gmUiLuaState()) {
    publishIndexed(L, "gfn_minigameFemaleLeft", &wndMinigameFemale::luaLeft);
    publishIndexed(L, "gfn_minigameFemaleRight", &wndMinigameFemale::luaRight);
    mLuaGlobals.setFunction(L, "gfn_minigameFemaleDone", static_cast<clsMinigameWindow*>(this),
                            &clsMinigameWindow::done);
  }
}

wndMinigameFemale::~wndMinigameFemale() {
  // The window owns the icons and the face layers. The pictures in the preview bubble are left out
  // because the bubble owns them, and deleting them here would free them twice.
  for (swtSprite* icon : mIcons) delete icon;
  delete mBackHairSprite;
  delete mHeadSprite;
  delete mFaceSprite;
  delete mEyesSprite;
  delete mLipsSprite;
  delete mHairSprite;
}

void wndMinigameFemale::PostChildrenInit(QL51::TWindowStyle& style) {
  beginSetUp(style);
  swtApplication* application = swtApplication::mInstance;
  // This mode holds only when no actor is seated; otherwise rollWanted sets it again from
  // hairStationMode. Code that depends on the mode therefore has to come after the roll.
  mMode = application ? application->getGlobalNumber("minigame") : 0;
  takeCorrectImage();
  if (application) {
    // The random look stands only when there is no actor; an actor's own indices replace all four
    // values below.
    mLips = application->getRandom(0, 4);
    mEyes = application->getRandom(0, 4);
    mHair = application->getRandom(0, 4);
    mHairColor = application->getRandom(0, 4);
  }
  mActorName = actorName("jojogger");
  // Needs mActorName, and must come before rollWanted, which uses the style and colour found here
  // to avoid wishing for what she already appears to have.
  findOwnLook();
  if (clsSceneActor* actor = currentActor) {
    mLips = actor->getLipsColorIndex();
    mEyes = actor->getEyesColorIndex();
    mHair = actor->getHairIndex();
    mHairColor = actor->getHairColorIndex();
    rollWanted();
  }
  // A column with no options drops out of the title. In the hair game, a left count of 0 leaves
  // only colour to ask for, so the colour title is chosen; in the makeup game, a left count of 0
  // leaves only lips.
  const bool hair = mMode == 0;
  setTitle("minigame_female_title",
           hair ? (optionsNumberHairLeft == 0    ? "minigame_female_hair_title_color"
                   : optionsNumberHairRight == 0 ? "minigame_female_hair_title_hair"
                                                 : "minigame_female_hair_title")
                : (optionsNumberMakeupLeft == 0    ? "minigame_female_makeup_title_lips"
                   : optionsNumberMakeupRight != 0 ? "minigame_female_makeup_title"
                                                   : "minigame_female_makeup_title_eyes"));
  shuffleColumn("btnMinigameFemaleLeft%i", hair ? optionsNumberHairLeft : optionsNumberMakeupLeft,
                hair ? mWantedHair : mWantedEyes);
  shuffleColumn("btnMinigameFemaleRight%i", hair ? optionsNumberHairRight : optionsNumberMakeupRight,
                hair ? mWantedHairColor : mWantedLips);
  // Comes after both shuffles, because the icons are placed once from the buttons' final
  // rectangles and do not follow them later.
  makeIcons();
  if (mMode == 0) {
    makeTutorial(&clsPlayer::getMinigameFemaleHair, &clsPlayer::setMinigameFemaleHair, tutorialHairFilename);
  } else if (mMode == 1) {
    makeTutorial(&clsPlayer::getMinigameFemaleMakeup, &clsPlayer::setMinigameFemaleMakeup, tutorialMakeupFilename);
  }
  // The preview is built once from the wanted values and never remade, so a wish must be preset
  // before this point to show in the bubble.
  makePreview(1.0f);
  makePreviewLook();
  takeFaceAnchor("female_face");
  // The face anchor must be taken first, since faceSprite places by it. The head carries no mood
  // in its name, so it is made once here and updateAll leaves it alone.
  mHeadSprite = faceSprite("minigame_head_" + mActorName);
  updateAll();
  startClock();
  const char* time = mMode == 0 ? "HairTime" : "MakeupTime";
  setGameState(time, "restart");
  setGameState(time, 1);
  setGameState(mMode == 0 ? "HairClicks" : "MakeupClicks", 0);
  // The effects are centred on the head as drawn: with the face at x 100 and a head 200 wide at
  // scale 0.5, x is 100 + 200 * 0.5 * 0.5 = 150.
  makeEffects(mFaceX + mHeadSprite->getWidth() * mHeadSprite->getScaleX() * 0.5f,
              mFaceY + mHeadSprite->getHeight() * mHeadSprite->getScaleY() * 0.5f, 1.0f, 1.0f);
  // The limit is copied here, so changing the static time affects the next game and not one
  // already running.
  mTimeLeft = mTimeTotal = mMode == 0 ? minigameTimeHair : minigameTimeMakeup;
}

void wndMinigameFemale::findOwnLook() {
  mOwnStyle = mgStyleOfOwnHair(mAssetManager, mActorName, "minigame_hair_female_id%i", "minigame_backhair_female_id%i",
                               optionsNumberHairLeft);
  mOwnColour = kOwnLook;
  clsSceneActor* actor = currentActor;
  if (!actor || !actor->getDataActor()) return;
  // The first swatch like her floor colour wins, so of two equal swatches the lower index is kept.
  // With no match mOwnColour stays 5. The limit of 5 keeps a larger option count inside the
  // palette.
  for (int i = 0; i < optionsNumberHairRight && i < 5; ++i) {
    if (mgColoursAlike(colorHair[i], actor->getDataActor()->hairColor)) {
      mOwnColour = i;
      break;
    }
  }
}

// For example, own hair (5) drawn like style 3 gives 3, while a chosen style 1 stays 1. If no
// style matched, 5 comes back.
int wndMinigameFemale::shownHairStyle(int style) const { return style == kOwnLook ? mOwnStyle : style; }

int wndMinigameFemale::shownHairColour(int colour) const { return colour == kOwnLook ? mOwnColour : colour; }

void wndMinigameFemale::rollWanted() {
  // A wish differs from her look as the player sees it: her own hair counts
  // as the style and the dye it is drawn like.
  mWantedHair = mgRollWantedAsShown(optionsNumberHairLeft, mHair, shownHairStyle(mHair));
  mWantedHairColor = mgRollWantedAsShown(optionsNumberHairRight, mHairColor, shownHairColour(mHairColor));
  // Left and right are crossed against the order of the calls: the right column offers lips and
  // the left one eyes.
  mWantedLips = mgRollWanted(optionsNumberMakeupRight, mLips, false);
  mWantedEyes = mgRollWanted(optionsNumberMakeupLeft, mEyes, false);
  // Only the two values this game asks about may differ.
  if (!hairStationMode) {
    mMode = 1;
    mWantedHair = mHair;
    mWantedHairColor = mHairColor;
  } else {
    mMode = 0;
    mWantedLips = mLips;
    mWantedEyes = mEyes;
  }
}

void wndMinigameFemale::makeIcons() {
  swtApplication* application = swtApplication::mInstance;
  if (!application || (mMode != 0 && mMode != 1)) return;
  for (const bool left : {true, false}) {
    const char* column = left ? "btnMinigameFemaleLeft%i" : "btnMinigameFemaleRight%i";
    for (int i = 0; i < 5; ++i) {
      QL51::TWindow* button = application->getChild<QL51::TWindow>(this, swtString::getFormatted(column, i), -1);
      // Buttons that are not enabled get no icon, so pictures appear only for the options on
      // offer.
      if (!button || !button->IsEnabled()) continue;
      QL51::TWindow* parent = button->GetParent();
      // Adds one level of parent offset: a button at 30 in a parent at 200 starts from 230. A
      // button nested deeper would need the further offsets added too.
      const float x = float(button->GetRect().left + (parent ? parent->GetRect().left : 0)) + TGameUnitf(39);
      const float y = float(button->GetRect().top + (parent ? parent->GetRect().top : 0)) + TGameUnitf(34);
      std::vector<swtSprite*> made;
      if (mMode == 0 && left) {
        made.push_back(new swtSprite(swtString::getFormatted("minigame_icon_female_hair_id%i", i)));
      } else if (mMode == 0) {
        made.push_back(new swtSprite(swtString("minigame_icon_hairdye")));
        mgTint(made.back(), colorHair[i]);
      } else if (left) {
        // The base goes in first and stays untinted; only the layer pushed last takes the colour.
        // drawLook keeps this order, so the tinted layer lies on top.
        made.push_back(new swtSprite(swtString("minigame_icon_makeup_base")));
        made.push_back(new swtSprite(swtString("minigame_icon_makeup")));
        mgTint(made.back(), colorEyes[i]);
      } else {
        made.push_back(new swtSprite(swtString("minigame_icon_lipstick_base")));
        made.push_back(new swtSprite(swtString("minigame_icon_lipstick")));
        mgTint(made.back(), colorLips[i]);
      }
      for (swtSprite* icon : made) {
        icon->setPosition(x, y);
        mIcons.push_back(icon);
      }
    }
  }
}

void wndMinigameFemale::makePreviewLook() {
  const float dx = -7, dy = -2;
  const QL51::TColor wantedHair = hairColour(mWantedHairColor);
  // Parts are added bottom first: back hair, head, face, eyes, lips, hair. An actor's own hair may
  // have no back picture, so it is looked up first and the layer left out if absent.
  if (mWantedHair == kOwnLook) {
    if (mAssetManager && mAssetManager->exists("minigame_backhair_" + mActorName)) {
      mgTint(addPreviewPart("minigame_backhair_" + mActorName, dx, dy), wantedHair);
    }
  } else {
    mgTint(addPreviewPart(swtString::getFormatted("minigame_backhair_female_id%i", mWantedHair), dx, dy), wantedHair);
  }
  addPreviewPart("minigame_head_" + mActorName, dx, dy);
  // The bubble uses the mood 0 pictures, the mood of an exact match.
  addPreviewPart("minigame_face_" + mActorName + "_mood0", dx, dy);
  mgTint(addPreviewPart("minigame_eyes_" + mActorName + "_mood0", dx, dy), mgPaletteColour(colorEyes, mWantedEyes, "eye"));
  mgTint(addPreviewPart("minigame_lips_" + mActorName + "_mood0", dx, dy), mgPaletteColour(colorLips, mWantedLips, "lip"));
  if (mWantedHair == kOwnLook) {
    if (mAssetManager && mAssetManager->exists("minigame_hair_" + mActorName)) {
      mgTint(addPreviewPart("minigame_hair_" + mActorName, dx, dy), wantedHair);
    }
  } else {
    mgTint(addPreviewPart(swtString::getFormatted("minigame_hair_female_id%i", mWantedHair), dx, dy), wantedHair);
  }
}

int wndMinigameFemale::luaLeft(lua_State* L) {
  changeLeft(QL51::lua::ToCheckedInt(L, 1));
  // Returning 0 tells Lua that the function gives back no values.
  return 0;
}

int wndMinigameFemale::luaRight(lua_State* L) {
  changeRight(QL51::lua::ToCheckedInt(L, 1));
  return 0;
}

bool wndMinigameFemale::checkOption(int i, const char* what) const {
  // Own look, 5, is refused here, so once a button has been pressed the player cannot return to it
  // in that column.
  if (i >= 0 && i <= 4) return true;
  QL51::zvWriteWarning(swtString::getFormatted("minigame_female: %s option %i is not offered; ignored", what, i));
  return false;
}

void wndMinigameFemale::changeLeft(int i) {
  // A refused option changes nothing and reports no click. Choosing the option already worn still
  // reports one.
  if (mMode == 0 && checkOption(i, "left")) {
    mHair = i;
    setGameState("++HairClicks", 0);
  } else if (mMode == 1 && checkOption(i, "left")) {
    mEyes = i;
    setGameState("++MakeupClicks", 0);
  }
  updateAll();
}

void wndMinigameFemale::changeRight(int i) {
  if (mMode == 0 && checkOption(i, "right")) {
    mHairColor = i;
    setGameState("++HairClicks", 0);
  } else if (mMode == 1 && checkOption(i, "right")) {
    mLips = i;
    setGameState("++MakeupClicks", 0);
  }
  updateAll();
}

bool wndMinigameFemale::setWanted(int& wanted, int i, int highest, const char* what) {
  // An index out of range leaves the earlier wish in place. The setter only stores the value; mood
  // and face follow at the next updateAll.
  if (i < 0 || i > highest) {
    QL51::zvWriteWarning(swtString::getFormatted("minigame_female: wanted %s %i is not an option; ignored", what, i));
    return false;
  }
  wanted = i;
  return true;
}

void wndMinigameFemale::setWantedLips(int i) { setWanted(mWantedLips, i, 4, "lips"); }
void wndMinigameFemale::setWantedEyes(int i) { setWanted(mWantedEyes, i, 4, "eyes"); }
// Style alone accepts 5 as a wish, because the preview can draw her own hair; a preset colour has
// to be one of the swatches.
void wndMinigameFemale::setWantedHair(int i) { setWanted(mWantedHair, i, kOwnLook, "hair style"); }
void wndMinigameFemale::setWantedHairColor(int i) { setWanted(mWantedHairColor, i, 4, "hair colour"); }

void wndMinigameFemale::calculateMood() {
  int distance = 0;
  if (mMode == 0) {
    // A face that shows the wished colour matches it, whether the dye or her
    // own hair gives it.
    distance = std::abs(shownHairColour(mWantedHairColor) - shownHairColour(mHairColor)) +
               std::abs(shownHairStyle(mWantedHair) - shownHairStyle(mHair));
  } else if (mMode == 1) {
    distance = std::abs(mWantedEyes - mEyes) + std::abs(mWantedLips - mLips);
  }
  // Distances add up over both columns: wanted style 4 against 1 with equal colours gives 3, which
  // is mood 2. An own style with no match counts as 5, so against a wanted style 1 it is 4 away.
  mMood = mgMoodOfDistance(distance);
}

QL51::TColor wndMinigameFemale::hairTint() const { return hairColour(mHairColor); }

// Every hair picture is drawn white, so that the tint alone gives its
// colour: the swatch's colour, or the actor's own (the colour her own hair
// has on the floor) for her own colour, whatever the style. Tinting her own
// hair white, as with both choices her own, would show it white.
QL51::TColor wndMinigameFemale::hairColour(int colour) const {
  if (colour != kOwnLook) return mgPaletteColour(colorHair, colour, "hair");
  clsSceneActor* actor = currentActor;
  // Without actor data there is no own colour to read, and a white tint stands in for it.
  if (!actor || !actor->getDataActor()) return QL51::TColor(1, 1, 1, 1);
  return actor->getDataActor()->hairColor;
}

void wndMinigameFemale::updateAll() {
  // The mood has to be worked out first, because the face, eye and lip pictures are chosen by it.
  calculateMood();
  auto remake = [this](swtSprite*& sprite, const swtString& asset) {
    // The old sprite is deleted on every update, so no pointer to a face layer may be kept across
    // a call to updateAll.
    delete sprite;
    sprite = faceSprite(asset);
  };
  remake(mFaceSprite, Filled("minigame_face_%s_mood%i", mActorName, mMood));
  remake(mEyesSprite, Filled("minigame_eyes_%s_mood%i", mActorName, mMood));
  mgTint(mEyesSprite, mgPaletteColour(colorEyes, mEyes, "eye"));
  remake(mLipsSprite, Filled("minigame_lips_%s_mood%i", mActorName, mMood));
  mgTint(mLipsSprite, mgPaletteColour(colorLips, mLips, "lip"));
  const QL51::TColor tint = hairTint();
  delete mBackHairSprite;
  // Cleared at once because her own hair may have no back picture. The pointer would otherwise
  // name a deleted sprite when drawn or deleted again. It can therefore be null when it reaches
  // mgTint and drawObject.
  mBackHairSprite = nullptr;
  if (mHair == kOwnLook) {
    if (mAssetManager && mAssetManager->exists("minigame_backhair_" + mActorName)) {
      mBackHairSprite = faceSprite("minigame_backhair_" + mActorName);
    }
    remake(mHairSprite, "minigame_hair_" + mActorName);
  } else {
    mBackHairSprite = faceSprite(swtString::getFormatted("minigame_backhair_female_id%i", mHair));
    remake(mHairSprite, swtString::getFormatted("minigame_hair_female_id%i", mHair));
  }
  mgTint(mBackHairSprite, tint);
  mgTint(mHairSprite, tint);
}

void wndMinigameFemale::applyResult(clsSceneActor* actor) {
  if (mMode == 0) {
    // Compared as shown, like the mood: if her own hair is drawn like style 2 and style 2 was
    // wanted, keeping it counts as correct.
    actor->setMetricsHairStyleCorrect(shownHairStyle(mWantedHair) == shownHairStyle(mHair));
    actor->setMetricsHairColorCorrect(shownHairColour(mWantedHairColor) == shownHairColour(mHairColor));
  } else {
    actor->setMetricsEyeColorCorrect(mWantedEyes == mEyes);
    actor->setMetricsLipColorCorrect(mWantedLips == mLips);
  }
  // Written in both modes; in the hair game no button has changed them.
  actor->setLipsColor(mLips);
  actor->setEyesColor(mEyes);
  applyHair(actor);
}

// The floor shows her as the face showed her last. Her own hair and her own
// colour, kept, stay on her as they are (a style or colour index keeps only
// 0 to 4, and 5 would come back as the first style or dye); her own hair
// given a dye becomes the station's style it is drawn like, which takes a
// dye where her own hair's picture, in its own colour, cannot.
void wndMinigameFemale::applyHair(clsSceneActor* actor) {
  int style = mHair;
  const int colour = shownHairColour(mHairColor);
  // Own colour is kept when no swatch matches it, or when she kept both own hair and own colour,
  // even if a swatch does match. A new style with her own colour matching swatch 4 is given dye 4
  // instead.
  const bool ownColour = colour == kOwnLook || (mHairColor == kOwnLook && style == kOwnLook);
  // Own hair drawn like style 2 and dyed 3 ends as setHair(2) and setHairColor(3). If no style
  // matched, setHair is skipped and only the dye is set.
  if (style == kOwnLook && !ownColour && mOwnStyle != kOwnLook) style = mOwnStyle;
  if (style != kOwnLook) actor->setHair(style);
  if (!ownColour) actor->setHairColor(colour);
}

void wndMinigameFemale::reportResult() {
  gmSpindrell* game = gmSpindrell::current();
  if (mMode == 0) {
    setGameState("HairTime", 0);
    // Uses the same comparisons as applyResult, so the reported end states agree with the actor's
    // flags; change both together. The save is called after the metrics are set, and skipped when
    // there is no current game.
    setGameState("HairShapeEndState", shownHairStyle(mWantedHair) == shownHairStyle(mHair) ? 1 : 0);
    setGameState("HairColorEndState", shownHairColour(mWantedHairColor) == shownHairColour(mHairColor) ? 1 : 0);
    if (game) game->saveMinigameHair();
  } else {
    setGameState("MakeupTime", 0);
    setGameState("MakeupEyeEndState", mWantedEyes == mEyes ? 1 : 0);
    setGameState("MakeupLipsEndState", mWantedLips == mLips ? 1 : 0);
    if (game) game->saveMinigameMakeup();
  }
}

void wndMinigameFemale::drawLook() {
  // The list is the drawing order, bottom first: back hair must precede the head and front hair
  // must follow the face. The preview comes after, so it slides over the face.
  for (swtSprite* sprite : {mBackHairSprite, mHeadSprite, mFaceSprite, mEyesSprite, mLipsSprite, mHairSprite,
                            mPreviewSprite}) {
    drawObject(sprite);
  }
  // The icons are not children of the buttons, so they have to be drawn here, one by one.
  for (swtSprite* icon : mIcons) drawObject(icon);
}
