/*
 * Lets the player stage a climax scene: two actors are dragged onto slots, a gift is picked, and
 * the scene is filmed until a countdown saves the choices and closes the screen. mStep decides
 * what the pointer does and what is drawn, and onOkButton is the one place that advances it,
 * called from setup, from the second actor's drop and from the gift's click. The frame task runs
 * the animations, the queued balloon lines and the closing countdown. Destroying the window lets
 * the waiting level creation go on.
 */
#include "gui/wnd_climax_scene.h"

#include <algorithm>

#include "game/base/cls_object.h"
#include "game/base/cls_object_list.h"
#include "game/gm_spindrell.h"
#include "game/profile/cls_player.h"
#include "game/scene/cls_scene_actor.h"
#include "game/ui_lua_state.h"
#include "gui/screen_services.h"
#include "gui/wnd_score_card_support.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/display/swt_clip.h"
#include "razu5/display/swt_sprite.h"
#include "razu5/gui/swt_custom_button.h"
#include "razu5/math/units.h"
#include "zv/image_window.h"
#include "zv/modal_window.h"
#include "zv/text_window.h"
#include "zv/window_style.h"

ZV_IMPLEMENT_IDENTITY(wndClimaxScene, QL51::TWindow, ZV_FACTORY_CLASS_ID(wndClimaxSceneDynamicCreate))

QL51::TWindow* wndClimaxSceneDynamicCreate() { return new wndClimaxScene(); }

namespace {

const char kClimaxSceneScreen[] = "wndClimaxScene";
const char kDorovFile[] = "animfx/screens_dorov/rure_screens_dorov.anibin";
// Heights of the two rows in layout units; their horizontal places come from rowX.
const int kActorsY = 269, kGiftsY = 285;

// Takes layout units. The converted value passes through int, so the animation stands on whole
// coordinates.
void PlaceAt(swtAnimation* animation, int x, int y) {
  animation->setPosition(float(int(TGameUnit(x))), float(int(TGameUnit(y))));
}

// The caller owns the returned animation. The balloons and figures come from one file and differ
// in the sequence chosen, and all are placed at the same point.
swtAnimation* Sequence(const char* name) {
  swtAnimation* animation = new swtAnimation(swtString(kDorovFile));
  animation->setCurrentAnimation(swtString(name));
  PlaceAt(animation, 400, 300);
  return animation;
}

}  // namespace

// Builds what does not depend on the screen's child windows; the rest waits for PostChildrenInit.
// The filming animation stays hidden because its visibility is what starts the closing countdown.
wndClimaxScene::wndClimaxScene() {
  if (lua_State* L = gmUiLuaState()) {
    mLuaGlobals.setFunction(L, "gfn_onClimaxScenePrevSet", this, &wndClimaxScene::onPrevSetButton);
    mLuaGlobals.setFunction(L, "gfn_onClimaxSceneNextSet", this, &wndClimaxScene::onNextSetButton);
    mLuaGlobals.setFunction(L, "gfn_onClimaxSceneOk", this, &wndClimaxScene::onOkButton);
    mLuaGlobals.setFunction(L, "gfn_onClimaxSceneCompleted", this, &wndClimaxScene::onSceneCompleted);
  }
  swtApplication* application = swtApplication::mInstance;
  mAssetManager = application ? application->getAssetManager() : nullptr;
  mGame = gmSpindrell::current();
  mObjects = new clsObjectList();
  mFilming = new swtAnimation(swtString("animfx/climaxscene/rure_climaxscene.anibin"));
  PlaceAt(mFilming, 400, 300);
  mFilming->setVisible(false);
  mDorov = Sequence("climax_dorov");
  mDorovBalloon = Sequence("climax_dorov_balloon");
  mZozori = Sequence("climax_zozori");
  mZozoriBalloon = Sequence("climax_zozori_balloon");
  // An id of -1 means not chosen, and it is saved as such if the scene ends without that choice.
  rol1Id = rol2Id = giftId = -1;
}

// The script functions go first, since they call into this object. The actor and gift entries hold
// plain pointers that their vectors do not free, so each is deleted here; the gift records
// themselves are left alone.
wndClimaxScene::~wndClimaxScene() {
  mLuaGlobals.clear();
  mClock.reset();
  delete mObjects;
  delete mSetImage;
  for (ACTOR& entry : mActors) delete entry.actor;
  for (GIFT_ICON& entry : mGifts) {
    delete entry.icon;
    delete entry.hover;
  }
  delete mGiftNone;
  delete mFilming;
  delete mDorov;
  delete mDorovBalloon;
  delete mZozori;
  delete mZozoriBalloon;
  delete mArrowLeft;
  delete mArrowRight;
  // The level flow opened this screen and waits for it to go. The game may
  // be gone already when the process ends with the screen open.
  if (gmSpindrell* game = gmSpindrell::current()) game->continueCreateLevel();
}

// Centre of place i in a row of n, the row being centred on a width of 800 with 80 between places.
// Three entries stand at 320, 400 and 480 layout units, and a single one at 400. Actors and gifts
// both use it.
int wndClimaxScene::rowX(int i, int n) {
  const int width = TGameUnit(800), gap = TGameUnit(80);
  return (width - (n - 1) * gap) / 2 + i * gap;
}

// The previous picture is deleted before the new record is looked at, so an index without a record
// leaves no picture instead of a stale one. The index is kept for saving.
void wndClimaxScene::chooseSet(int index) {
  setIndex = index;
  mSet = mGame ? mGame->getLocationDataSet(index) : nullptr;
  delete mSetImage;
  mSetImage = nullptr;
  if (!mSet) return;
  mSetImage = new swtSprite(mSet->gpx);
  mSetImage->setPosition(float(int(TGameUnit(408))), float(int(TGameUnit(112))));
}

void wndClimaxScene::makeScenery() {
  clsPlayer* player = mGame ? mGame->getPlayer() : nullptr;
  if (mGame) {
    for (const dtSceneriesObjects& placement : mGame->getLocationData()->scenery.objects) {
      // A start level of 0 means the object is there from the beginning. Any other appears once
      // the level index has passed it: with 5 it is missing at index 5 and present at 6.
      if (placement.startLevel != 0 && placement.startLevel >= mGame->levelIndex) continue;
      if (!placement.object) continue;
      swtString asset = placement.object->gpx;
      // Special feature 1 of the player replaces the table's picture; its place and depth offset
      // stay those of the original object.
      if (placement.name == swtString("object_table") && player && player->getSpecialFeature(1)) {
        asset = swtString("object_table_4");
      }
      clsObject* object = new clsObject(asset);
      object->setPosition(float(placement.x), float(placement.y));
      swtDisplayObject* shown = object->getReference();
      const float height = shown ? shown->getHeight() * shown->getScaleY() : 0.0f;
      // Depth is taken from the object's lower edge, half its scaled height below its position,
      // plus the configured offset. At y 200 with height 100, scale 1 and offset 5 it is 255.
      object->setDepth(int(object->getY() + height * 0.5f + float(placement.offsetDepth)));
      mObjects->addObject(object);
    }
  }
  clsObject* background = new clsObject(swtString("store_black_background"));
  background->setScale(float(int(TGameUnit(800))));
  background->setPosition(float(int(TGameUnit(400))), float(int(TGameUnit(300))));
  background->setDepth(1000);
  mObjects->addObject(background);
}

// Fills the row with the actors cast for the roles open at this location. Roles with an id of 100
// or more are left out.
void wndClimaxScene::makeActors() {
  if (!mGame) return;
  clsPlayer* player = mGame->getPlayer();
  const int location = mGame->getLocationData()->id;
  for (int i = 0; i < mGame->getDataRolCount(); ++i) {
    dtRoles* role = mGame->getDataRolIndex(i);
    if (!role || role->id >= 100 || role->startLocation > location) continue;
    const int cast = player ? player->getActorFromRol(role->id) : -1;
    dtActors* actor = mGame->getDataActor(cast);
    if (!actor) {
      // A role cast with an actor the configuration lacks (or not cast at
      // all) cannot stand in the row.
      QL51::zvWriteWarning(QL51::str::getFormatted(
          "climax scene: role %i has no actor record (actor %i); the role is left out", role->id, cast));
      continue;
    }
    // The number passed is the actor's place in the row. Using the vector's size instead of i
    // keeps the places without gaps when roles are skipped.
    clsSceneActor* made = new clsSceneActor(role, actor, int(mActors.size()), false);
    made->setCloth(actor->name);
    mActors.push_back(ACTOR{made});
  }
  const int n = int(mActors.size());
  // Places are given in a second pass because rowX needs the final count to centre the row.
  for (int i = 0; i < n; ++i) mActors[size_t(i)].actor->setLastPosition(rowX(i, n), TGameUnit(kActorsY));
}

// Works like makeActors: gifts of later venues are skipped, then the row is centred once its
// length is known. Icon and hover share a position, and the hover stays hidden until the pointer
// is over the icon.
void wndClimaxScene::makeGifts() {
  if (!mGame) return;
  const int location = mGame->getLocationData()->id;
  for (int i = 0; i < mGame->getDataGiftCount(); ++i) {
    dtGifts* gift = mGame->getDataGift(i);
    if (!gift || gift->startVenue > location) continue;
    GIFT_ICON entry;
    entry.icon = new swtSprite(gift->asset);
    entry.hover = new swtSprite(gift->hover);
    entry.hover->setVisible(false);
    entry.gift = gift;
    mGifts.push_back(entry);
  }
  const int n = int(mGifts.size());
  for (int i = 0; i < n; ++i) {
    const float x = float(rowX(i, n)), y = float(int(TGameUnit(kGiftsY)));
    mGifts[size_t(i)].icon->setPosition(x, y);
    mGifts[size_t(i)].hover->setPosition(x, y);
  }
}

void wndClimaxScene::PostChildrenInit(QL51::TWindowStyle& style) {
  QL51::TWindow::PostChildrenInit(style);
  wndSetArrowCursor();
  if (QL51::TModalWindow* modal = FindParentModal()) modal->SetDefaultFocus(this);
  swtApplication* application = swtApplication::mInstance;
  const int sets = mGame ? mGame->getLocationDataSetCount() : 0;
  if (sets > 0 && application) {
    chooseSet(application->getRandom(0, sets - 1));
  } else {
    QL51::zvWriteWarning("climax scene: the location has no set; none is shown");
  }
  // Taken from the layout's time_close, or 3000 without one. It starts to run down when the
  // filming animation becomes visible.
  mCloseTime = int(style.GetNumber("time_close", 3000.0));
  mCharSlot1 = wndFindChild<QL51::TImage>(this, kClimaxSceneScreen, "bmpClimaxSceneChar1");
  mCharSlot2 = wndFindChild<QL51::TImage>(this, kClimaxSceneScreen, "bmpClimaxSceneChar2");
  mGiftSlot = wndFindChild<QL51::TImage>(this, kClimaxSceneScreen, "bmpClimaxSceneIcon");
  mSelectArrow = wndFindChild<QL51::TImage>(this, kClimaxSceneScreen, "bmpClimaxSceneSelectArrow");
  mPrevSetButton = wndFindChild<swtCustomButton>(this, kClimaxSceneScreen, "btnClimaxScenePrevSet");
  mNextSetButton = wndFindChild<swtCustomButton>(this, kClimaxSceneScreen, "btnClimaxSceneNextSet");
  mCheckButton = wndFindChild<swtCustomButton>(this, kClimaxSceneScreen, "btnClimaxCheck");
  mTitle = application ? application->getChild<QL51::TImage>(this, "bmpTitle", 1) : nullptr;
  if (!mTitle) QL51::zvWriteWarning("wndClimaxScene: the screen script has no \"bmpTitle\"; the screen goes on without it");
  mDorovText = wndFindChild<QL51::TText>(this, kClimaxSceneScreen, "lblClimaxSceneDorov");
  mZozoriText = wndFindChild<QL51::TText>(this, kClimaxSceneScreen, "lblClimaxSceneZozori");
  if (mAssetManager) {
    mArrowLeft = new swtClip(mAssetManager->getAnimatedTexture(swtString("arrow_big_left_n_anim")));
    mArrowRight = new swtClip(mAssetManager->getAnimatedTexture(swtString("arrow_big_right_n_anim")));
    // Puts an arrow at the middle of its button; a button missing from the layout leaves the arrow
    // where it was.
    auto centre = [](swtClip* arrow, QL51::TWindow* button) {
      if (!button) return;
      const QL51::TRect rect = button->GetWindowRect();
      arrow->setPosition(float(rect.left + rect.right) / 2, float(rect.top + rect.bottom) / 2);
    };
    centre(mArrowLeft, mPrevSetButton);
    centre(mArrowRight, mNextSetButton);
    mArrowLeft->play(swtString("main"));
    mArrowRight->play(swtString("main"));
  }
  // The title's top is kept as a float, since its later climb moves by fractions that a whole
  // coordinate would lose.
  if (mTitle) mTitleY = float(mTitle->GetRect().top);
  makeScenery();
  makeActors();
  makeGifts();
  // This sprite also marks the spot for the chosen gift: PostDraw borrows its position, so it is
  // centred on the gift slot even though the slot itself is hidden for now.
  mGiftNone = new swtSprite(QL51::str("rure_button_climax_gift_none"));
  if (mGiftSlot) {
    const QL51::TRect rect = mGiftSlot->GetWindowRect();
    mGiftNone->setPosition(float(rect.left + rect.right) / 2, float(rect.top + rect.bottom) / 2);
  }
  // The slots and the select arrow must be hidden before onOkButton below, which shows them again
  // as it leaves STEP_SET.
  wndSetVisible(mCharSlot1, false);
  wndSetVisible(mCharSlot2, false);
  wndSetVisible(mGiftSlot, false);
  wndSetVisible(mSelectArrow, false);
  mDorov->play(false);
  mZozori->play(false);
  if (application) addZozoriDialog(true, application->getStringFromTable(swtString("lblClimaxSceneZozori1")));
  // Takes a screen at STEP_SET straight on to the actors, so the set drawn at random above is the
  // one played unless a script changes it.
  onOkButton();
  mClock = wndAnimationClock(this);
  mLastTime = wndClockTime(mClock);
}

// ---- Steps

void wndClimaxScene::onNextSetButton() {
  const int sets = mGame ? mGame->getLocationDataSetCount() : 0;
  // Wraps round at the end: with three sets, 2 is followed by 0.
  if (sets > 0) chooseSet((setIndex + 1) % sets);
}

void wndClimaxScene::onPrevSetButton() {
  const int sets = mGame ? mGame->getLocationDataSetCount() : 0;
  // The count is added before the remainder because -1 % sets would be negative in C++. With three
  // sets, 0 goes to 2.
  if (sets > 0) chooseSet((setIndex - 1 + sets) % sets);
}

// Moves on by one step and prepares the next one's controls. It does not check that the step's
// choice was made; the callers in the mouse handlers do so before calling. At STEP_DONE it does
// nothing.
void wndClimaxScene::onOkButton() {
  swtApplication* application = swtApplication::mInstance;
  switch (mStep) {
    case STEP_SET:
      wndSetVisible(mPrevSetButton, false);
      wndSetVisible(mNextSetButton, false);
      wndSetVisible(mCheckButton, false);
      wndSetVisible(mCharSlot1, true);
      wndSetVisible(mCharSlot2, true);
      // The second slot is dimmed until the first is filled, because actors must be placed in that
      // order.
      if (mCharSlot2) mCharSlot2->SetAlpha(0.25f);
      wndSetVisible(mGiftSlot, true);
      wndSetVisible(mSelectArrow, true);
      for (swtClip* arrow : {mArrowLeft, mArrowRight}) {
        if (!arrow) continue;
        arrow->stop();
        arrow->setVisible(false);
      }
      mStep = STEP_ACTORS;
      break;
    case STEP_ACTORS:
      // The gift icons grow from this moment, so their time is restarted here.
      mGiftTime = 0;
      if (application) addZozoriDialog(true, application->getStringFromTable(swtString("lblClimaxSceneZozori2")));
      mStep = STEP_GIFT;
      break;
    case STEP_GIFT:
      wndSetVisible(mSelectArrow, false);
      if (application) addZozoriDialog(true, application->getStringFromTable(swtString("lblClimaxSceneZozori3")));
      mStep = STEP_DONE;
      break;
    default:
      break;
  }
}

// Plays the opening once and queues the loop after it. Making the animation visible also lets
// OnTaskAnimate start the countdown and move the title.
void wndClimaxScene::onSceneCompleted() {
  mFilming->play(false);
  mFilming->setVisible(true);
  mFilming->setNextAnimation(swtString("filming_loop"), true);
}

// Lines are queued, not shown at once, so one asked for while another's balloon is still moving
// waits its turn.
void wndClimaxScene::addZozoriDialog(bool open, const swtString& text) {
  DIALOG line;
  line.balloon = mZozoriBalloon;
  line.text = mZozoriText;
  line.line = text;
  line.open = open;
  mDialogs.push_back(line);
}

// ---- Frame and drawing

void wndClimaxScene::updateDialogs() {
  if (mDialogs.empty()) return;
  DIALOG& front = mDialogs.front();
  if (!front.started) {
    // The words stand on their panel from the balloon's first frame (a
    // balloon that stayed empty while it opened read as a blank); a
    // closing balloon takes them away at once.
    if (front.text) front.text->SetText(front.open ? front.line : QL51::str(" "));
    front.balloon->setCurrentFrame(0);
    if (front.open) {
      front.balloon->play(false);
    } else {
      front.balloon->playBackward(false);
    }
    front.started = true;
  } else if (!front.balloon->isPlaying()) {
    mDialogs.erase(mDialogs.begin());
  }
}

bool wndClimaxScene::OnTaskAnimate() {
  const int elapsed = wndFrameStep(mClock, mLastTime);
  mTimeOnScreen += unsigned(elapsed);
  for (swtAnimation* animation : {mDorov, mDorovBalloon, mZozori, mZozoriBalloon}) animation->update(elapsed);
  if (mFilming->isVisible()) {
    mFilming->update(elapsed);
    // The outer test stops the countdown once it has run out. From 3000 with steps of 16, 187
    // frames leave 8 and the next one closes the screen.
    if (mCloseTime > 0) {
      mCloseTime -= elapsed;
      if (mCloseTime < 1) closeAndSave();
    }
    // At 0.052 units and a step of 16 the title rises 0.832 a frame. From 20 it goes to 19.168 and
    // 18.336, shown as 19 and 18.
    mTitleY -= float(TGameUnitf(0.052f)) * float(elapsed);
    if (mTitle) mTitle->SetWindowPos(mTitle->GetRect().left, int(mTitleY));
  }
  mObjects->update(elapsed);
  mGiftTime += elapsed;
  for (ACTOR& entry : mActors) entry.actor->update(elapsed);
  updateDialogs();
  return true;
}

// Scenery, set and figures are painted before the base class draws, so they lie beneath what it
// draws.
void wndClimaxScene::Draw() {
  wndDraw2d([this]() {
    mObjects->render();
    if (mSetImage) mSetImage->render();
    for (swtAnimation* animation : {mFilming, mDorov, mDorovBalloon, mZozori, mZozoriBalloon}) animation->render();
    if (mArrowLeft) mArrowLeft->render();
    if (mArrowRight) mArrowRight->render();
  });
  QL51::TWindow::Draw();
}

void wndClimaxScene::PostDraw() {
  wndDraw2d([this]() {
    // While actors are being chosen the whole row is drawn, placed ones included. In later steps
    // just the two on the slots remain.
    if (mStep == STEP_ACTORS) {
      for (ACTOR& entry : mActors) entry.actor->render();
      return;
    }
    for (clsSceneActor* placed : {mActorSlot1, mActorSlot2}) {
      if (placed) placed->render();
    }
    swtSprite* chosen = mSelectedGift >= 0 ? mGifts[size_t(mSelectedGift)].icon : nullptr;
    // The gift's own icon is moved to the slot, drawn and moved back, so its place in the row,
    // which the hit tests use, does not change.
    auto drawChosen = [this, chosen]() {
      const float x = chosen->getX(), y = chosen->getY();
      chosen->setPosition(mGiftNone->getX(), mGiftNone->getY());
      chosen->render();
      chosen->setPosition(x, y);
    };
    if (mStep == STEP_GIFT) {
      if (chosen) {
        drawChosen();
      } else {
        mGiftNone->render();
      }
      // Icons grow from nothing to full size over 500 units of mGiftTime and then stay there: at
      // 250 the scale is 0.5.
      const float grow = std::min(float(mGiftTime) / 500.0f, 1.0f);
      for (GIFT_ICON& entry : mGifts) {
        entry.icon->setScale(grow);
        entry.icon->render();
        entry.hover->render();
      }
    } else if (mStep == STEP_DONE && chosen) {
      drawChosen();
    }
  });
}

// ---- Pointer and keys

bool wndClimaxScene::slotHolds(QL51::TImage* slot, float x, float y) const {
  if (!slot) return false;
  const QL51::TRect rect = slot->GetWindowRect();
  return x >= float(rect.left) && x <= float(rect.right) && y >= float(rect.top) && y <= float(rect.bottom);
}

void wndClimaxScene::placeOnSlot(clsSceneActor* actor, QL51::TImage* slot) {
  const QL51::TRect rect = slot->GetWindowRect();
  wndSetVisible(slot, false);
  actor->setLastPosition((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  if (mGame) mGame->processSound(gmSpindrell::SOUND_PLACE_ACTOR, 0);
  actor->playEffectUpgrade();
}

bool wndClimaxScene::OnMouseDown(QL51::TPoint point) {
  point = wndToScreen(this, point);
  if (mStep == STEP_ACTORS) {
    for (ACTOR& entry : mActors) {
      clsSceneActor* actor = entry.actor;
      if (!actor->isInsideOval(point.x, point.y)) continue;
      // The first actor stays put while the second slot is filled, so the second slot is never
      // occupied alone.
      if (actor == mActorSlot1 && mActorSlot2) continue;
      mGrabbedActor = actor;
      actor->grab();
      // Lifting a placed actor empties its slot, clears the saved id and shows the slot's picture
      // again, so the release can treat the actor like one from the row.
      if (actor == mActorSlot1) {
        mActorSlot1 = nullptr;
        rol1Id = -1;
        wndSetVisible(mCharSlot1, true);
        if (mCharSlot2) mCharSlot2->SetAlpha(0.25f);
      } else if (actor == mActorSlot2) {
        mActorSlot2 = nullptr;
        rol2Id = -1;
        wndSetVisible(mCharSlot2, true);
      }
      break;
    }
  } else if (mStep == STEP_GIFT) {
    // The loop runs to the end, so where icons overlap the last one hit is chosen.
    for (size_t i = 0; i < mGifts.size(); ++i) {
      if (!mGifts[i].icon->hitTest(point, -1, -1)) continue;
      mSelectedGift = int(i);
      giftId = mGifts[i].gift->id;
    }
    if (mSelectedGift != -1) {
      if (mGame) mGame->processSound(gmSpindrell::SOUND_EMOTIONS_POSITIVE, 0);
      // Leaving STEP_GIFT before the filming starts makes the choice final, as further presses
      // match neither step.
      onOkButton();
      onSceneCompleted();
    }
  }
  return false;
}

bool wndClimaxScene::OnMouseMove(QL51::TPoint point) {
  point = wndToScreen(this, point);
  if (mGrabbedActor) mGrabbedActor->setPosition(float(point.x), float(point.y));
  if (mStep == STEP_GIFT) {
    for (GIFT_ICON& entry : mGifts) {
      const bool over = entry.icon->hitTest(point, -1, -1);
      // The hover's visibility remembers the last move, so the sound plays on entering an icon and
      // not on each move across it.
      if (over && !entry.hover->isVisible() && mGame) mGame->processSound(gmSpindrell::SOUND_CLIMAXGIFT_OVER, 0);
      entry.hover->setVisible(over);
    }
  }
  return false;
}

bool wndClimaxScene::OnMouseUp(QL51::TPoint point) {
  point = wndToScreen(this, point);
  clsSceneActor* actor = mGrabbedActor;
  if (!actor) return false;
  actor->setPosition(float(point.x), float(point.y));
  const float x = actor->getX(), y = actor->getY();
  const dtRoles* role = actor->getDataRol();
  // The first slot must be filled before the second accepts anyone. An actor dropped on the second
  // slot while the first is empty fails both tests and gets its place in the row back.
  if (!mActorSlot1 && slotHolds(mCharSlot1, x, y)) {
    mActorSlot1 = actor;
    rol1Id = role ? role->id : -1;
    placeOnSlot(actor, mCharSlot1);
    if (mCharSlot2) mCharSlot2->SetAlpha(1.0f);
  } else if (mActorSlot1 && !mActorSlot2 && slotHolds(mCharSlot2, x, y)) {
    mActorSlot2 = actor;
    rol2Id = role ? role->id : -1;
    placeOnSlot(actor, mCharSlot2);
    // Both roles are known now, so the second drop itself advances to the gifts.
    onOkButton();
  } else if (actor != mActorSlot1 && actor != mActorSlot2) {
    for (size_t i = 0; i < mActors.size(); ++i) {
      if (mActors[i].actor == actor) actor->setLastPosition(rowX(int(i), int(mActors.size())), TGameUnit(kActorsY));
    }
  }
  actor->ungrab();
  mGrabbedActor = nullptr;
  return false;
}

// Escape is ignored until the screen has run for more than 2000 units of frame time, and it opens
// the pause menu just while the pause state reads "0", so a second menu is not stacked on the
// first.
bool wndClimaxScene::OnKeyUp(signed char key) {
  const signed char kEscape = 27;
  if (key != kEscape || mTimeOnScreen <= 2000) return false;
  QL51::TGameState* states = QL51::TGameState::GetInstance();
  if (states && states->GetState(QL51::TGameState::kPause) == QL51::str("0")) wndDoScript("DoModal('scripts/pause.lua');");
  return false;
}

// ---- Saving and closing

void wndClimaxScene::savePlayerData() {
  clsPlayer* player = mGame ? mGame->getPlayer() : nullptr;
  if (!player) return;
  player->setClimaxScene(mGame->getLocationData()->id, mGame->levelIndex, rol1Id, rol2Id, giftId, setIndex);
}

// The flag lets the save and the closing script run once, however often this is called. Saving
// comes first because the script closes the screen.
void wndClimaxScene::closeAndSave() {
  if (mClosed) return;
  mClosed = true;
  savePlayerData();
  wndDoScript("CloseTransitionFade_ClimaxScene(\"PopModal('ClimaxScene');\", false);");
}
