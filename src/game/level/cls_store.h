#pragma once
// The upgrade store between levels: the coming level's floor built in store
// mode, with a price tag over every object that can be upgraded. Touching an
// affordable tag opens the screen's buy window; "gfn_BuyAskYes" pays, applies
// the upgrade on the floor at once and records it in the game's state (the
// scenery placements, the characters' levels, the hire flags), which the
// game stores in the profile only when the coming level is won.
//
// The money is what the earlier levels of the location earned, less what
// their stores spent. The spending of this visit goes to the game when the
// store goes; the game keeps it under the coming level's index, replacing
// an earlier visit's, together with what it bought: once that level is won.
//
// Its screen is `wndStore` ("scripts/store.lua"); the game's level flow
// makes the store, opens the screen and deletes the store once the screen
// has closed.

#include <vector>

#include "game/data/scene_item.h"
#include "game/level/cls_level.h"
#include "razu5/application/swt_lua_globals.h"
#include "razu5/application/swt_string.h"

class clsObject;
class swtSprite;
class wndStore;

class clsStore : public clsLevel {
 public:
  // One open offer, carried by an object on the floor.
  struct STOREITEM {
    clsObject* object = nullptr;
    int tagOffsetX = 0;
    int tagOffsetY = 0;
    int price = 0;
    swtString title;
    swtString description;
    // 1 an item maker's upgrade, 2 a furniture's; characters and helpers
    // are told by their object's kind.
    int type = 0;
  };

  // One offer as the game's data makes it, before any floor exists: what
  // carries it (a furniture placement, a maker's item placement, or a
  // character or helper by kind), its tag's offset in game units, price,
  // texts and type.
  struct OFFERPLAN {
    dtSceneriesFurnitures* furniture = nullptr;
    dtSceneriesItems* maker = nullptr;
    eSceneItem character = SCENE_ITEM_NONE;
    int tagOffsetX = 0;
    int tagOffsetY = 0;
    int price = 0;
    swtString title;
    swtString description;
    int type = 0;
  };

  clsStore(gmSpindrell* game, int level);
  ~clsStore() override;

  // Whether the store opens before level `level` of the current location:
  // exactly when it would make an offer, for the offers and the test are
  // the one plan below.
  static bool isAnythingToBuy(int level);
  // The offers, in the order of their tags, on the floor of level `level`
  // built in store mode; `helperOffered` says whether the cook, the hair
  // helper and the makeup helper stand on that floor unhired.
  static std::vector<OFFERPLAN> planOffers(gmSpindrell* game, int level, const bool helperOffered[3]);

  void onStart() override;
  bool onKeyDown(char key, unsigned int flags) override;
  bool onMouseDown(int x, int y) override;
  bool onMouseUp(int, int) override { return true; }
  bool onMouseMove(int, int) override { return true; }
  void postRender() override;
  void update(int ms) override;
  void skipTutorial() override;
  void updateHud() override {}

  bool canBuyAnything() const;
  bool mouseOverTag(int x, int y, int tagX, int tagY) const;
  void storeBuy(STOREITEM* offer);
  // The buy window's answers (Lua "gfn_BuyAskYes" and "gfn_BuyAskNo").
  void onBuyAskYes();
  void onBuyAskNo();
  void removeStoreItem(clsObject* object);
  void removeObject(clsObject* object);
  // The screen is going.
  void closedWindow() { mStoreWindow = nullptr; }

  // ---- What the screen and tests read
  const std::vector<STOREITEM>& getStoreItems() const { return mStoreItems; }
  wndStore* getStoreWindow() const { return mStoreWindow; }
  int getMoney() const { return mMoney; }
  int getMoneyStart() const { return mMoneyStart; }
  int getNumPurchased() const { return mNumPurchased; }
  int getSelectedItem() const { return mSelectedItem; }
  bool isBuyWindowActive() const { return mBuyWindowActive; }
  bool hasBoughtSomething() const { return mBoughtSomething; }
  // Where the tag of that offer is drawn (30 points right of and above its
  // anchor), which is where a touch selects it, and its anchor; a tag that
  // would stick out of the floor moves in, its anchor with it.
  void tagAnchor(const STOREITEM& offer, int& x, int& y) const;
  void tagDrawn(const STOREITEM& offer, int& x, int& y) const;

 private:
  void buildOffers();
  // The object on the store's floor that carries the planned offer; null
  // when the floor has none.
  clsObject* carrierOf(const OFFERPLAN& plan) const;
  void applyPurchase(STOREITEM& offer);
  void setExitMetrics();

  std::vector<STOREITEM> mStoreItems;
  wndStore* mStoreWindow = nullptr;
  swtSprite* mTagNormal = nullptr;
  swtSprite* mTagDown = nullptr;
  swtSprite* mTagHighlight = nullptr;
  swtSprite* mTagOff = nullptr;
  int mNumPurchased = 0;
  int mMoney = 0;
  int mMoneyStart = 0;
  bool mBoughtSomething = false;
  int mSelectedItem = -1;
  bool mBuyWindowActive = false;
  swtLuaGlobals mLuaGlobals;
};
