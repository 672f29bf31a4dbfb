/*
 * Plays a matching game over two numbers, a hair style and a beard. Set-up takes the actor's
 * present look, rolls a wish that differs from his hair, and names the sprites of the preview and
 * the face after the actor. A button press comes in from Lua, passes through changeHair or
 * changeBeard, and ends in calculateMood, which swaps the face for the new distance. At the end
 * the choice goes back to the actor and to the Lua game state. Hair, beard and face sprites are
 * deleted and rebuilt on a change, so a pointer from their getters must not be kept.
 */
#include "minigame/wnd_minigame_male.h"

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

ZV_IMPLEMENT_IDENTITY(wndMinigameMale, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndMinigameMaleDynamicCreate))

QL51::TWindow* wndMinigameMaleDynamicCreate() { return new wndMinigameMale(); }

// A reference to the shared seat: assigning currentActor writes clsActorMinigameSeats::male
// itself.
clsSceneActor*& wndMinigameMale::currentActor = clsActorMinigameSeats::male;
// A count of 0 for one column picks the title that names the other column only.
int wndMinigameMale::optionsNumberLeft = 5;
int wndMinigameMale::optionsNumberRight = 5;
int wndMinigameMale::minigameTime = 20000;
swtString wndMinigameMale::tutorialHairFilename;
swtString wndMinigameMale::tutorialCustomizeHairFilename;

namespace {

const int kOwnHair = kMgOwnLook;
// No beard: the beard a new actor wears.
const int kStartBeard = 4;

}  // namespace

wndMinigameMale::wndMinigameMale() : clsMinigameWindow("minigame_male") {
  if (lua_State* L = gmUiLuaState()) {
    publishIndexed(L, "gfn_minigameMaleChangeHair", &wndMinigameMale::luaHair);
    publishIndexed(L, "gfn_minigameMaleChangeBeard", &wndMinigameMale::luaBeard);
    mLuaGlobals.setFunction(L, "gfn_minigameMaleDone", static_cast<clsMinigameWindow*>(this), &clsMinigameWindow::done);
  }
}

// Deletes the sprites of the face in the middle. The parts added to the preview are not held in
// members here and are not freed here.
wndMinigameMale::~wndMinigameMale() {
  delete mHeadSprite;
  delete mHairSprite;
  delete mBeardSprite;
  delete mFaceSprite;
  delete mFaceTopSprite;
}

// The order matters: the name and the wish must be known before the sprites are named from them,
// and changeHair must have made the hair sprite before its size is read for the effects.
void wndMinigameMale::PostChildrenInit(QL51::TWindowStyle& style) {
  beginSetUp(style);
  setTitle("minigame_male_title", optionsNumberLeft == 0    ? "minigame_male_hair_title_beard"
                                  : optionsNumberRight == 0 ? "minigame_male_hair_title_hair"
                                                            : "minigame_male_hair_title");
  takeCorrectImage();
  // He sits down as the floor shows him: his hair and his beard now.
  mHair = kOwnHair;
  // These two values stay only when the seat is empty.
  mBeard = kStartBeard;
  swtApplication* application = swtApplication::mInstance;
  if (clsSceneActor* actor = currentActor) {
    mActorName = actorName("");
    mHair = actor->getHairIndex();
    // Without the fallback an index such as 5 would be refused by changeBeard below, which would
    // leave neither a beard nor a face sprite.
    mBeard = actor->getBeardIndex() >= 0 && actor->getBeardIndex() <= 4 ? actor->getBeardIndex() : kStartBeard;
    // Found before the wish is rolled, since shownHairStyle reads it.
    mOwnStyle = mgStyleOfOwnHair(mAssetManager, mActorName, "minigame_hair_male_id%i", nullptr, optionsNumberLeft);
    // The wish differs from his hair as the player sees it: his own hair
    // counts as the style it is drawn like.
    mWantedHair = mgRollWantedAsShown(optionsNumberLeft, mHair, shownHairStyle(mHair));
    // With no second beard to pick, the wish is the beard worn and adds 0 to the distance.
    if (optionsNumberRight < 2) {
      if (mBeard == kOwnHair) mBeard = 0;
      mWantedBeard = mBeard;
    } else {
      // With five beards the wish is one of the first four, never the
      // bare chin.
      const int highest = optionsNumberRight < 5 ? optionsNumberRight - 1 : 3;
      // Starting equal makes the loop roll at least once. With five beards and beard 2 worn, it
      // ends on 0, 1 or 3; with beard 4 worn the first roll already differs.
      mWantedBeard = mBeard;
      while (mWantedBeard == mBeard) mWantedBeard = application ? application->getRandom(0, highest) : (mBeard == 0 ? 1 : 0);
    }
  }
  // A wish preset through the setters must arrive after the roll, which would overwrite it, and
  // before the preview parts, which are named from the wish once and not rebuilt.
  makeTutorial(&clsPlayer::getMinigameMaleHair, &clsPlayer::setMinigameMaleHair, tutorialHairFilename);
  makePreview(1.0f);
  const float dx = -7, dy = -5;
  addPreviewPart("minigame_head_" + mActorName, dx, dy);
  addPreviewPart("minigame_face_" + mActorName + "_mood0", dx, dy);
  tintHair(addPreviewPart(hairAsset(mWantedHair), dx, dy));
  tintHair(addPreviewPart(swtString::getFormatted("minigame_beard_%s_id%i_mood0", mActorName, mWantedBeard), dx, dy));
  takeFaceAnchor("male_face");
  mHeadSprite = faceSprite("minigame_head_" + mActorName);
  changeHair(mHair);
  changeBeard(mBeard);
  const swtString top = "minigame_face_" + mActorName + "_top";
  // The top layer is optional; without the asset mFaceTopSprite stays null.
  if (mAssetManager && mAssetManager->exists(top)) {
    mFaceTopSprite = faceSprite(top);
    addPreviewPart(top, dx, dy);
  }
  shuffleColumn("minigame_button_left_%i", optionsNumberLeft, mWantedHair);
  shuffleColumn("minigame_button_right_%i", optionsNumberRight, mWantedBeard);
  startClock();
  setGameState("HairTime", "restart");
  setGameState("HairTime", 1);
  // Set to 0 only now, because changeHair and changeBeard above have already counted clicks.
  setGameState("HairClicks", 0);
  // The middle of the hair sprite: with mFaceX 300, a width of 200 and a scale of 0.5, x is 300 +
  // 50 = 350.
  makeEffects(mFaceX + mHairSprite->getWidth() * mHairSprite->getScaleX() * 0.5f,
              mFaceY + mHairSprite->getHeight() * mHairSprite->getScaleY() * 0.5f, 1.0f, 1.0f);
  mTimeLeft = minigameTime;
}

// His own hair has an asset named after him, while the station's styles are shared by the actors:
// style 2 gives "minigame_hair_male_id2".
swtString wndMinigameMale::hairAsset(int style) const {
  return style == kOwnHair ? "minigame_hair_" + mActorName : swtString::getFormatted("minigame_hair_male_id%i", style);
}

void wndMinigameMale::tintHair(swtSprite* sprite) const {
  clsSceneActor* actor = currentActor;
  if (actor && actor->getDataActor()) mgTint(sprite, actor->getDataActor()->hairColor);
}

int wndMinigameMale::luaHair(lua_State* L) {
  changeHair(QL51::lua::ToCheckedInt(L, 1));
  return 0;
}

int wndMinigameMale::luaBeard(lua_State* L) {
  changeBeard(QL51::lua::ToCheckedInt(L, 1));
  return 0;
}

void wndMinigameMale::changeHair(int i) {
  if (i < 0 || i > kOwnHair) {
    QL51::zvWriteWarning(swtString::getFormatted("minigame_male: hair style %i is not offered; ignored", i));
    return;
  }
  // Stored before changeBeard runs, as the mood computed there depends on it. The beard sprite's
  // name carries the mood, so a new hair style has to rebuild the beard too.
  mHair = i;
  changeBeard(mBeard);
  delete mHairSprite;
  mHairSprite = faceSprite(hairAsset(i));
  tintHair(mHairSprite);
  setGameState("++HairClicks", 0);
}

void wndMinigameMale::changeBeard(int i) {
  if (i < 0 || i > 4) {
    QL51::zvWriteWarning(swtString::getFormatted("minigame_male: beard %i is not offered; ignored", i));
    return;
  }
  mBeard = i;
  // Comes between storing the beard and naming its sprite, because the name holds both the beard
  // and the fresh mood.
  calculateMood();
  delete mBeardSprite;
  mBeardSprite = faceSprite(swtString::getFormatted("minigame_beard_%s_id%i_mood%i", mActorName, mBeard, mMood));
  tintHair(mBeardSprite);
  setGameState("++HairClicks", 0);
}

int wndMinigameMale::shownHairStyle(int style) const { return style == kOwnHair ? mOwnStyle : style; }

void wndMinigameMale::calculateMood() {
  // Wish style 1 with beard 0, against his own hair drawn like style 3 with beard 2, gives |1 - 3|
  // + |0 - 2| = 4.
  mMood = mgMoodOfDistance(std::abs(shownHairStyle(mWantedHair) - shownHairStyle(mHair)) + std::abs(mWantedBeard - mBeard));
  delete mFaceSprite;
  mFaceSprite = faceSprite(swtString::getFormatted("minigame_face_%s_mood%i", mActorName, mMood));
}

void wndMinigameMale::setWantedHair(int i) {
  if (i < 0 || i > kOwnHair) {
    QL51::zvWriteWarning(swtString::getFormatted("minigame_male: wanted hair style %i is not an option; ignored", i));
    return;
  }
  mWantedHair = i;
}

void wndMinigameMale::setWantedBeard(int i) {
  if (i < 0 || i > 4) {
    QL51::zvWriteWarning(swtString::getFormatted("minigame_male: wanted beard %i is not an option; ignored", i));
    return;
  }
  mWantedBeard = i;
}

void wndMinigameMale::applyResult(clsSceneActor* actor) {
  // Compares what is seen: if his own hair is drawn like style 2, keeping it fulfils a wish for
  // style 2.
  actor->setMetricsHairStyleCorrect(shownHairStyle(mWantedHair) == shownHairStyle(mHair));
  // The beard's result is kept in the hair colour's flag.
  actor->setMetricsHairColorCorrect(mWantedBeard == mBeard);
  // His own hair, kept, stays on him (a style index keeps only 0 to 4, and 5
  // would come back as the first style).
  if (mHair != kOwnHair) actor->setHair(mHair);
  actor->setBeard(mBeard);
}

void wndMinigameMale::reportResult() {
  setGameState("HairTime", 0);
  setGameState("HairShapeEndState", shownHairStyle(mWantedHair) == shownHairStyle(mHair) ? 1 : 0);
  setGameState("HairColorEndState", mWantedBeard == mBeard ? 1 : 0);
  if (gmSpindrell* game = gmSpindrell::current()) game->saveMinigameHair();
}

void wndMinigameMale::drawLook() {
  // Drawn back to front: the top layer covers hair and beard, and the preview comes last.
  for (swtSprite* sprite : {mHeadSprite, mFaceSprite, mHairSprite, mBeardSprite, mFaceTopSprite, mPreviewSprite}) {
    drawObject(sprite);
  }
}
