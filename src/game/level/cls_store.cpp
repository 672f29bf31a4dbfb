/*
 * Runs the store as a special kind of level: it works out the money the player has at this
 * location, hangs price tags on the objects for sale and turns a confirmed purchase into an
 * upgrade. The constructor adds up the money, and onStart clears the floor and builds the offers.
 * A touch on a tag opens the buy window, whose answer comes back through the Lua functions to
 * onBuyAskYes or onBuyAskNo. A yes goes through storeBuy, which takes the money, and
 * applyPurchase, which changes the object and drops its offer. The selection is an index into the
 * offer list, so it holds only until that list changes.
 */
#include "game/level/cls_store.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "game/base/cls_furniture.h"
#include "game/base/cls_object.h"
#include "game/base/cls_object_list.h"
#include "game/base/cls_object_text.h"
#include "game/scene/cls_scene_aunt_dodir.h"
#include "game/scene/cls_scene_dorov.h"
#include "game/scene/cls_scene_helper_cleaner.h"
#include "game/scene/cls_scene_helper_cook.h"
#include "game/scene/cls_scene_helper_hair.h"
#include "game/scene/cls_scene_helper_makeup.h"
#include "game/scene/cls_scene_writer.h"
#include "game/gm_spindrell.h"
#include "game/level/cls_tutorial_level.h"
#include "game/profile/cls_player.h"
#include "game/scene/cls_object_maker.h"
#include "game/scene/cls_scene_chair_station.h"
#include "game/scene/cls_scene_hungryman.h"
#include "game/scene/cls_scene_set.h"
#include "game/scene/cls_scene_wait_chair.h"
#include "game/scene/cls_scene_wardrobe.h"
#include "game/ui_lua_state.h"
#include "gui/wnd_store.h"
#include "razu5/application/swt_application.h"
#include "razu5/application/swt_settings.h"
#include "razu5/display/swt_display_object.h"
#include "razu5/display/swt_sprite.h"
#include "razu5/math/units.h"
#include "razu5/sound/swt_sound_manager.h"
#include "zv/diagnostic.h"
#include "zv/game_state.h"
#include "zv/renderer.h"
#include "game/level/level_common.h"

namespace {

// Play time in milliseconds, as added up in update, that must pass before Escape can open the
// pause.
const int kPauseAfter = 2000;

// Does nothing while there is no game state, so the callers need no test of their own.
void SetState(const char* name, int value) {
  if (QL51::TGameState* states = QL51::TGameState::GetInstance()) states->SetState(name, value);
}

// The store's floor lies over black, which hides what the floor draws
// beneath it. The ground is a plain fill of the screen: the same pixels as
// its black picture stretched over the screen, for a fraction of the cost in
// a software renderer.
class StoreGround : public clsObject {
 public:
  StoreGround() : clsObject(swtString("store_black_background")) {}
  void render() override {
    QL51::TRenderer* renderer = QL51::TRenderer::Exists() ? QL51::TRenderer::GetInstance() : nullptr;
    if (!renderer) return;
    // The fill takes only the viewport's size, so the scale and position that onStart gives this
    // object do not affect it.
    const QL51::TRect viewport = renderer->GetViewport();
    renderer->FillRect(QL51::TURect(0, 0, viewport.Width(), viewport.Height()), QL51::TColor(0.0f, 0.0f, 0.0f, 1.0f));
  }
};

// Tests two ranges of the enum and so depends on its order: a kind inserted within either range is
// treated as a character by applyPurchase.
bool CharacterKind(int kind) {
  return (kind >= SCENE_ITEM_DOROV && kind <= SCENE_ITEM_AUNT_DODIR) ||
         (kind >= SCENE_ITEM_HELPER_COOK && kind <= SCENE_ITEM_HELPER_CLEANER);
}

}  // namespace

// The Lua functions are bound before the early return, so the window's buttons reach this object
// even when there is no player or location to count money for.
clsStore::clsStore(gmSpindrell* game, int level) : clsLevel(game, level, true) {
  if (lua_State* L = gmUiLuaState()) {
    mLuaGlobals.setFunction(L, "gfn_skipTutorialStore", this, &clsStore::skipTutorial);
    mLuaGlobals.setFunction(L, "gfn_BuyAskYes", this, &clsStore::onBuyAskYes);
    mLuaGlobals.setFunction(L, "gfn_BuyAskNo", this, &clsStore::onBuyAskNo);
  }
  clsPlayer* player = game ? game->getPlayer() : nullptr;
  if (!player || !mLocation) return;
  // A level played again after later ones sells from the studio the player
  // owns at the furthest of them, with the money left there.
  const int upTo = std::max(level, game->getStudioLevel());
  // Added up wide: the profile reads each number within its sound range,
  // and the sum is kept in the money's range whatever the levels hold.
  int64_t money = 0;
  // Counts the levels from 0 up to but not including upTo. For level 3 with a studio level of 5,
  // levels 0 to 4 count: 1800 earned and 600 spent there leave 1200.
  for (int i = 0; i < upTo; ++i) {
    money += player->getLastScoreLocationLevel(mLocation->id, i);
    money -= player->getMoneySpendStore(mLocation->id, i);
  }
  // The earnings fall below what earlier stores spent when a level was
  // replayed for less: the player then has nothing to spend, and what this
  // visit spends is still what it pays.
  mMoney = int(std::clamp<int64_t>(money, 0, INT32_MAX));
  // Kept unchanged during the visit so that the destructor can tell the game what was spent: 1200
  // at the start and 500 at the end report 700.
  mMoneyStart = mMoney;
  mNumPurchased = player->getNumPurchasedItems();
}

// The order matters. The Lua functions go first so that no button can call into a store being
// destroyed, and the exit figures are taken while the offer list is still filled.
clsStore::~clsStore() {
  mLuaGlobals.clear();
  setExitMetrics();
  if (mGame) {
    mGame->saveUpgradeExit();
    mGame->storeClosed(mMoneyStart - mMoney);
  }
  delete mTagNormal;
  delete mTagDown;
  delete mTagHighlight;
  delete mTagOff;
  mStoreItems.clear();
  // The store's tutorial is its own; the level goes on without one.
  delete mTutorial;
  // The base class destructor runs after this one and must not find a pointer to the deleted
  // tutorial.
  mTutorial = nullptr;
}

// Describes the store as it stands now: the money left, the offers still unsold, and whether at
// least one of those could be paid for.
void clsStore::setExitMetrics() {
  SetState("UpgradeScreenTime", 0);
  SetState("MoneyEnd", mMoney);
  SetState("NumUpgradeEnd", int(mStoreItems.size()));
  SetState("AffordFuncUpgrade", canBuyAnything() ? 1 : 0);
}

// ---- Start and frame

void clsStore::onStart() {
  // Calls the start of swtGameLevel directly, so a start that clsLevel may have of its own is
  // passed over.
  swtGameLevel::onStart();
  swtApplication* application = swtApplication::mInstance;
  // Null when the host window is of another type, hence the tests before each use. It is set
  // before the tutorial is made because the tutorial takes it as its window.
  if (mGame) mStoreWindow = dynamic_cast<wndStore*>(mGame->hostWindow);
  if (mDorov) mDorov->update(1);
  const dtLevel* record = getDataLevel();
  delete mTutorial;
  mTutorial = nullptr;
  // The level reader has already put the file under "tutorial/". The
  // lesson works the store's floor: its glows, hidden props, broken
  // furniture, called visitors, freed helpers and its end's skip.
  if (record && !record->storeTutorial.empty()) {
    mTutorial = new clsTutorialLevel(this, record->storeTutorial, false, mStoreWindow);
  }
  // Also called when there is no tutorial at all, because it is what hides the skip button.
  if (!mTutorial || !mTutorial->isEnable()) skipTutorial();
  // The props are marked for removal and dropped from the list together, so later code does not
  // reach them through mProps.
  for (clsObject* prop : mProps) prop->setRemove(true);
  mProps.clear();
  // The scene number is written on the prop table's clapperboard, which the
  // store's ground hides: it goes with it.
  if (mSlateText) {
    mSlateText->setRemove(true);
    mSlateText = nullptr;
  }
  mTagNormal = new swtSprite(QL51::str("upgrade_tag_n"));
  mTagDown = new swtSprite(QL51::str("upgrade_tag_d"));
  mTagHighlight = new swtSprite(QL51::str("upgrade_tag_h"));
  mTagOff = new swtSprite(QL51::str("upgrade_tag_off"));
  clsObject* backdrop = new StoreGround();
  backdrop->setScale(float(int(TGameUnit(800))));
  backdrop->setPosition(float(TGameUnitf(400.0f)), float(TGameUnitf(300.0f)));
  backdrop->setDepth(TGameUnit(-10000));
  addToObjectList(backdrop);
  if (mStoreWindow) mStoreWindow->setMoneyValue(mMoney);
  // The fade-out comes before the new music is started, so that it applies to what was already
  // playing.
  if (swtSoundManager* sounds = application ? application->getSoundManager() : nullptr) {
    sounds->fadeoutAll(2.0f);
    sounds->fadein(swtString("music_gameplay2"), 2.0f, true);
  }
  if (mWriter) mWriter->setY(mWriter->getY() - float(int(TGameUnit(40))));
  if (mHelperCook) {
    mHelperCook->setLastPosition(int(mHelperCook->getX()) - TGameUnit(40), int(mHelperCook->getY()) - TGameUnit(60));
  }
  // Has to come before the figures below, which count the offers and compare their prices with the
  // money.
  buildOffers();
  SetState("UpgradeScreenTime", 1);
  SetState("MoneyStart", mMoney);
  // The end figures start out equal to the start figures; setExitMetrics overwrites them when the
  // store closes.
  SetState("MoneyEnd", mMoney);
  SetState("NumUpgradeStart", int(mStoreItems.size()));
  SetState("NumUpgradeEnd", int(mStoreItems.size()));
  SetState("AffordFuncUpgrade", canBuyAnything() ? 1 : 0);
}

// Does not call clsLevel's update: only the play time, the floor objects and the tutorial move on
// here.
void clsStore::update(int ms) {
  mPlayTime += ms;
  if (mObjectList) mObjectList->update(ms);
  if (mTutorial) mTutorial->onUpdate(ms);
}

bool clsStore::onKeyDown(char key, unsigned int) {
  const char kEscape = 27;
  // The pause opens only while the pause state reads "0", so pressing Escape again during a pause
  // does not start the script a second time.
  if (key == kEscape && mPlayTime > kPauseAfter) {
    QL51::TGameState* states = QL51::TGameState::GetInstance();
    if (states && states->GetState(QL51::TGameState::kPause) == QL51::str("0")) runScript(kPauseScript);
  }
  swtApplication* application = swtApplication::mInstance;
  const bool cheats = application && application->getSettings() && application->getSettings()->CheatsEnabled();
  if (cheats && key == 'M') {
    mMoney += 500;
    if (mStoreWindow) mStoreWindow->setMoneyValue(mMoney);
  }
  return false;
}

void clsStore::skipTutorial() {
  if (mTutorial) mTutorial->skip();
  if (mStoreWindow) mStoreWindow->hideSkip();
}

// ---- Offers

bool clsStore::canBuyAnything() const {
  // A price equal to the money left counts as affordable, the same limit that onMouseDown and
  // storeBuy apply. With no offers the answer is false.
  return std::any_of(mStoreItems.begin(), mStoreItems.end(),
                     [this](const STOREITEM& offer) { return offer.price <= mMoney; });
}

// Only the offer goes; the object stays on the floor. Erasing shifts the later offers, so indexes,
// pointers and references into the list must not be used afterwards.
void clsStore::removeStoreItem(clsObject* object) {
  auto found = std::find_if(mStoreItems.begin(), mStoreItems.end(),
                            [object](const STOREITEM& offer) { return offer.object == object; });
  if (found != mStoreItems.end()) mStoreItems.erase(found);
}

// Takes the object out of the level's typed lists without deleting it; applyPurchase marks it for
// removal afterwards.
void clsStore::removeObject(clsObject* object) {
  if (clsFurniture* furniture = dynamic_cast<clsFurniture*>(object)) furniture->removeObjects();
  auto drop = [object](auto& list) {
    auto found = std::find(list.begin(), list.end(), object);
    if (found == list.end()) return false;
    list.erase(found);
    return true;
  };
  // The chain stops at the first list that held the object. The makers are searched separately,
  // whatever the chain found.
  drop(mActorChairs) || drop(mHairStations) || drop(mWardrobes) || drop(mMakeupStations) || drop(mWaitChairs);
  drop(mMakers);
}

// ---- Tags

void clsStore::tagAnchor(const STOREITEM& offer, int& x, int& y) const {
  // An offer without an object is anchored at 0 plus its offsets.
  x = int(offer.object ? offer.object->getX() : 0.0f) + offer.tagOffsetX;
  y = int(offer.object ? offer.object->getY() : 0.0f) + offer.tagOffsetY;
  if (!mTagNormal) return;
  // A tag of an object near the floor's edge would be cut there: it moves
  // in, with its anchor, by what sticks out.
  const int halfW = int(mTagNormal->getWidth() * mTagNormal->getScaleX()) / 2;
  const int halfH = int(mTagNormal->getHeight() * mTagNormal->getScaleY()) / 2;
  // The tag's centre is drawn 30 units right of and above the anchor. These offsets must match
  // those in tagDrawn, or the correction below would be worked out for the wrong place.
  const int drawnX = x + TUnit(30), drawnY = y - TUnit(30);
  // Taking units as 1:1, with halfW = 40 and x = 790 the centre is at 820 and the right edge at
  // 860, so x drops by 60 to 730 and the edge lands on 800. On the left, x = -10 puts the centre
  // at 20, and x rises by 20.
  x += std::max(halfW - drawnX, 0) - std::max(drawnX + halfW - TGameUnit(800), 0);
  y += std::max(halfH - drawnY, 0) - std::max(drawnY + halfH - TGameUnit(600), 0);
}

// Gives the centre of the tag on screen. Drawing and touch testing both use it, which keeps the
// two in step.
void clsStore::tagDrawn(const STOREITEM& offer, int& x, int& y) const {
  tagAnchor(offer, x, y);
  x += TUnit(30);
  y -= TUnit(30);
}

// tagX and tagY are the centre, and the edges count as hits: a tag 80 wide reaches 40 to each
// side. The normal tag's size is used whichever face is drawn.
bool clsStore::mouseOverTag(int x, int y, int tagX, int tagY) const {
  if (!mTagNormal) return false;
  const float w = mTagNormal->getWidth() * mTagNormal->getScaleX();
  const float h = mTagNormal->getHeight() * mTagNormal->getScaleY();
  return float(std::abs(x - tagX)) <= w / 2 && float(std::abs(y - tagY)) <= h / 2;
}

void clsStore::postRender() {
  clsLevel::postRender();
  for (size_t i = 0; i < mStoreItems.size(); ++i) {
    const STOREITEM& offer = mStoreItems[i];
    int tx = 0, ty = 0;
    tagDrawn(offer, tx, ty);
    swtSprite* tag = mTagNormal;
    // An offer that costs too much keeps the off face even under the pointer. The other faces need
    // a selected offer as well as the pointer over the tag.
    if (offer.price > mMoney) {
      tag = mTagOff;
    } else if (mSelectedItem != -1 && mouseOverTag(mMouseX, mMouseY, tx, ty)) {
      tag = mMouseDown ? mTagDown : mTagHighlight;
    }
    if (!tag) continue;
    tag->setPosition(float(tx), float(ty));
    tag->render();
  }
  // Runs on every frame while it holds, so the player's method is called repeatedly. The flag
  // keeps a store that had no offers from the start from granting this without a purchase.
  if (mStoreItems.empty() && mBoughtSomething) {
    if (clsPlayer* player = getPlayer()) player->setTrophieUpgradeStudio();
  }
}

// ---- Selecting and buying

bool clsStore::onMouseDown(int x, int y) {
  // While the window is asking, touches are swallowed before they can change the selection, since
  // onBuyAskYes buys whatever is selected at that moment.
  if (mBuyWindowActive) return true;
  mMouseX = x;
  mMouseY = y;
  mSelectedItem = -1;
  // A touch selects the tag where the player sees it, which is also where
  // the tag lights up under the finger.
  for (size_t i = 0; i < mStoreItems.size(); ++i) {
    int tx = 0, ty = 0;
    tagDrawn(mStoreItems[i], tx, ty);
    // The loop does not stop at the first hit: where tags overlap the last one wins, which is also
    // the one postRender draws on top.
    if (mouseOverTag(x, y, tx, ty)) mSelectedItem = int(i);
  }
  if (mSelectedItem == -1) return true;
  const STOREITEM& offer = mStoreItems[size_t(mSelectedItem)];
  // The tutorial can refuse the choice first, but it hears of a selection only once the price is
  // known to be affordable.
  if (mTutorial && !mTutorial->checkStoreSelect(offer.object)) return true;
  if (offer.price > mMoney) return true;
  if (mTutorial) mTutorial->onStoreSelect(offer.object);
  if (!mStoreWindow) return true;
  mBuyWindowActive = true;
  clsObject* object = offer.object;
  swtDisplayObject* shown = object->getReference();
  // The size as drawn, scale included; 0 by 0 when the object has no display object.
  const int w = shown ? int(shown->getWidth() * shown->getScaleX()) : 0;
  const int h = shown ? int(shown->getHeight() * shown->getScaleY()) : 0;
  mStoreWindow->showBuyWindow(true, int(object->getX()), int(object->getY()), w, h, offer.title, offer.description,
                              offer.price);
  if (mTutorial) mTutorial->onBuyWindowActive();
  return true;
}

// The pointer handed to storeBuy goes into the offer list and is valid only until the purchase
// erases that offer.
void clsStore::onBuyAskYes() {
  if (mSelectedItem >= 0 && mSelectedItem < int(mStoreItems.size())) {
    storeBuy(&mStoreItems[size_t(mSelectedItem)]);
  } else {
    QL51::zvWriteWarning("store: buy asked with no offer selected; nothing is bought");
  }
  mBuyWindowActive = false;
  mMouseDown = true;
  // After a purchase the old index would mean another offer: with the offer at 2 sold, index 2 is
  // the one that stood at 3.
  mSelectedItem = -1;
  // storeBuy closes the window only when the purchase succeeds, so it is closed here for a refused
  // one too.
  if (mStoreWindow) mStoreWindow->showBuyWindow(false, 0, 0, 0, 0, swtString(), swtString(), 0);
}

// Puts the selection and window back as onBuyAskYes does, but takes no money and tells the
// tutorial that the window has closed.
void clsStore::onBuyAskNo() {
  mBuyWindowActive = false;
  mMouseDown = true;
  mSelectedItem = -1;
  if (mStoreWindow) {
    mStoreWindow->showBuyWindow(false, 0, 0, 0, 0, swtString(), swtString(), 0);
    if (mTutorial) mTutorial->onBuyWindowInactive();
  }
}

void clsStore::storeBuy(STOREITEM* offer) {
  if (!offer || !offer->object) {
    QL51::zvWriteWarning("store: the offer has no object on the floor; nothing is bought");
    return;
  }
  if (offer->price > mMoney) {
    QL51::zvWriteWarning(swtString::getFormatted("store: \"%s\" costs %i and %i is left; nothing is bought",
                                                 offer->title, offer->price, mMoney));
    return;
  }
  // The offer is erased from the list below: keep what the records need.
  STOREITEM bought = *offer;
  // The price was checked against the money just above, so the balance does not go below 0 here.
  mMoney -= bought.price;
  bought.object->setStoreEffect(false);
  applyPurchase(bought);
  // The count goes on from the number in the player's profile, so PurchaseOrder runs on across
  // visits.
  ++mNumPurchased;
  if (QL51::TGameState* states = QL51::TGameState::GetInstance()) {
    // These states are set before saveUpgradePurchase is called, so that they describe this
    // purchase by then.
    states->SetState("PurchaseOrder", mNumPurchased);
    states->SetState("ItemName", bought.title);
    states->SetState("ItemCost", bought.price);
    states->SetState("MoneyLeft", mMoney);
  }
  if (clsPlayer* player = getPlayer()) player->setNumPurchasedItems(mNumPurchased);
  if (mGame) {
    mGame->saveUpgradePurchase();
    mGame->processSound(gmSpindrell::SOUND_STORE_BUY, 0);
  }
  if (mStoreWindow) {
    mStoreWindow->setMoneyValue(mMoney);
    mStoreWindow->showBuyWindow(false, 0, 0, 0, 0, swtString(), swtString(), 0);
  }
  mBoughtSomething = true;
  if (mTutorial) mTutorial->onBuySomething();
}

// The object's kind is tested before the offer's type. Characters gain a level or are switched on,
// type 1 upgrades a maker in place, and type 2 replaces a piece of furniture with a new one.
void clsStore::applyPurchase(STOREITEM& offer) {
  clsObject* object = offer.object;
  const int kind = object->getKind();
  if (CharacterKind(kind)) {
    object->playEffectUpgrade();
    switch (kind) {
      case SCENE_ITEM_DOROV:
        // The level belongs to the class, not to this object, so it outlives the store and applies
        // to characters made later.
        ++clsSceneDorov::LEVEL;
        break;
      case SCENE_ITEM_HUNGRYMAN:
        ++clsSceneHungryman::LEVEL;
        break;
      case SCENE_ITEM_WRITER:
        ++clsSceneWriter::LEVEL;
        // The writer already on the floor is configured again so that the new level shows at once.
        if (mWriter) mWriter->configureLevel();
        break;
      case SCENE_ITEM_AUNT_DODIR:
        ++clsSceneAuntDodir::LEVEL;
        break;
      case SCENE_ITEM_HELPER_CLEANER:
        ++clsSceneHelperCleaner::LEVEL;
        break;
      case SCENE_ITEM_HELPER_COOK:
        // Helpers have no level to raise here: buying one sets the flag that enables it.
        HELPER_COOK_ENABLE = true;
        break;
      case SCENE_ITEM_HELPER_HAIR:
        HELPER_HAIR_ENABLE = true;
        break;
      case SCENE_ITEM_HELPER_MAKEUP:
        HELPER_MAKEUP_ENABLE = true;
        break;
      default:
        break;
    }
    removeStoreItem(object);
    return;
  }
  if (offer.type == 1) {
    if (clsObjectMaker* maker = dynamic_cast<clsObjectMaker*>(object)) maker->upgrade();
    removeStoreItem(object);
    object->playEffectUpgrade();
    return;
  }
  if (offer.type != 2) return;
  clsFurniture* old = dynamic_cast<clsFurniture*>(object);
  dtSceneriesFurnitures* placement = old ? old->getDataFurniture() : nullptr;
  if (!placement) return;
  // The level is raised in the placement record before addFurniture reads that record, so the new
  // piece is made from the raised level. The record is fetched from the old piece while that is
  // still in place.
  ++placement->level;
  clsFurniture* made = addFurniture(placement);
  removeObject(old);
  // The old piece is only marked for removal, and its pointer still serves to find the offer on
  // the next line.
  old->setRemove(true);
  removeStoreItem(old);
  if (!made) return;
  if (mGame) made->setColor(mGame->getDataColor(-1));
  made->playEffectUpgrade();
}
