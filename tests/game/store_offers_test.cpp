// The upgrade store on the sample location: when it opens, the offers it
// makes on the floor of the coming level, the money it holds, what a
// purchase changes on the floor and in the game's state, the purchases it
// refuses, the price against the money at its edge, overlapping tags, the
// studio trophy, and Escape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/scene/cls_scene_aunt_dodir.h"
#include "game/scene/cls_scene_dorov.h"
#include "game/scene/cls_scene_helper_cleaner.h"
#include "game/scene/cls_scene_writer.h"
#include "game/level/cls_store.h"
#include "game/level/cls_tutorial_level.h"
#include "game/scene/cls_object_maker.h"
#include "gui/wnd_store.h"
#include "level_fixture.h"
#include "store_fixture.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/display/swt_sprite.h"
#include "support/debug_capture.h"
#include "support/str_text.h"
#include "zv/game_state.h"

namespace zvtest {
namespace {

class StoreTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    Fresh();
  }
  // The location as loaded, the characters at their first level with their
  // upgrades open, nobody hired.
  void Fresh() {
    g->loadLocationSettings(0);
    clsSceneDorov::LEVEL = 0;
    clsSceneWriter::LEVEL = 0;
    clsSceneHungryman::LEVEL = 0;
    clsSceneAuntDodir::LEVEL = 0;
    clsSceneHelperCleaner::LEVEL = 0;
    clsLevel::HELPER_COOK_ENABLE = clsLevel::HELPER_HAIR_ENABLE = clsLevel::HELPER_MAKEUP_ENABLE = false;
  }
  clsStore* OpenStore(int index) {
    level.reset();
    g->levelIndex = index;
    clsStore* store = new clsStore(g, index);
    level.reset(store);
    store->onStart();
    return store;
  }
  clsPlayer* Player() { return g->getPlayer(); }
  dtSceneriesFurnitures* Placement(const char* name) {
    for (dtSceneriesFurnitures& p : g->getLocationData()->scenery.furnitures) {
      if (p.furniture && p.furniture->name == swtString(name)) return &p;
    }
    return nullptr;
  }
  // Touches the tag of the first offer of that type that a touch where it
  // is drawn selects (overlapping tags go to the later offer); its index.
  int TouchFirst(clsStore* store, int type) {
    const std::vector<clsStore::STOREITEM>& offers = store->getStoreItems();
    for (size_t i = 0; i < offers.size(); ++i) {
      if (offers[i].type != type) continue;
      int x = 0, y = 0;
      store->tagDrawn(offers[i], x, y);
      store->onMouseDown(x, y);
      if (store->getSelectedItem() == int(i)) return int(i);
    }
    return -1;
  }
  const clsStore::STOREITEM* OfferFor(clsStore* store, eSceneItem kind) {
    for (const clsStore::STOREITEM& offer : store->getStoreItems()) {
      if (offer.object->getKind() == kind) return &offer;
    }
    return nullptr;
  }
};

// The store opens exactly when its floor carries an offer: the opening test
// and the offers are one plan, so no store opens empty and none with an
// offer stays shut.
TEST_F(StoreTest, OpensExactlyWhenItsFloorCarriesAnOffer) {
  struct Case {
    const char* name;
    int level;
    std::function<void()> change;
    bool opens;
  };
  const Case cases[] = {
      {"the sample as shipped", 1, [] {}, true},
      {"everything at its top", 1, [this] { TopEveryUpgrade(g); }, false},
      // The store's floor has no wait chairs to carry the offer.
      {"a wait chair's upgrade alone", 1, [this] { TopEveryUpgrade(g), Placement("chair_wait")->level = 1; }, false},
      {"an actor chair's upgrade", 1, [this] { TopEveryUpgrade(g), Placement("chair_actor")->level = 1; }, true},
      {"a character's next level", 1, [this] { TopEveryUpgrade(g), clsSceneWriter::LEVEL = 0; }, true},
      {"a character whose next level has no price", 1,
       [this] {
         TopEveryUpgrade(g);
         clsSceneWriter::MAXLEVEL = 5;
         clsSceneWriter::LEVEL = 2;
       },
       false},
      {"the cleaner at its top, the coming level letting the player hire it", 2,
       [this] { TopEveryUpgrade(g), g->getLocationData()->levels[2].helperCanBuyCleaner = true; }, false},
      {"the cleaner below its top", 2, [this] { TopEveryUpgrade(g), clsSceneHelperCleaner::LEVEL = 0; }, true},
      {"a helper the coming level lets the player hire", 2,
       [this] { TopEveryUpgrade(g), g->getLocationData()->levels[2].helperCanBuyHair = true; }, true},
      {"a helper already hired for the coming level", 2,
       [this] {
         TopEveryUpgrade(g);
         clsLevel::HELPER_COOK_ENABLE = true;
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    level.reset();
    Fresh();
    c.change();
    const bool opens = clsStore::isAnythingToBuy(c.level);
    EXPECT_EQ(opens, c.opens);
    clsStore* store = OpenStore(c.level);
    EXPECT_EQ(!store->getStoreItems().empty(), opens) << store->getStoreItems().size() << " offers";
  }
}

// The second level's record names the store's lesson; the level reader has
// put it under "tutorial/" already. The lesson works the store's own floor:
// it lights the food maker while it talks about the tags, leaves buying
// free, and skipping ends it with the maker dark again.
TEST_F(StoreTest, TheLevelRecordsStoreLessonRunsOnTheStoresFloor) {
  Player()->setScoreLocationLevel(0, 0, 1200);
  DebugCapture log;
  clsStore* store = OpenStore(1);
  clsTutorialLevel* lesson = store->getMainTutorial();
  ASSERT_TRUE(lesson);
  EXPECT_TRUE(lesson->isEnable()) << log.Text();
  EXPECT_EQ(log.Count("tutorial/tutorial"), 0u) << log.Text();
  store->update(20);
  clsObjectMaker* food = nullptr;
  for (clsObjectMaker* maker : store->getMakers()) {
    if (maker->itemMakeType() == SCENE_ITEM_FOOD) food = maker;
  }
  ASSERT_TRUE(food);
  EXPECT_TRUE(food->isGlow());
  EXPECT_TRUE(lesson->isTypeGlow(SCENE_ITEM_MAKER_FOOD));
  EXPECT_GE(TouchFirst(store, 2), 0) << "the lesson leaves the tags free";
  EXPECT_TRUE(store->isBuyWindowActive() || !store->getStoreWindow());
  store->skipTutorial();
  store->update(20);
  EXPECT_FALSE(lesson->isEnable());
  EXPECT_FALSE(food->isGlow());
}

TEST_F(StoreTest, OffersEveryUpgradeOfTheFloorInTheTableOrderWithTheNextEntrysPrice) {
  Player()->setScoreLocationLevel(0, 0, 1200);
  clsStore* store = OpenStore(1);
  EXPECT_EQ(store->getMoney(), 1200);
  std::vector<std::pair<int, int>> furniture;  // kind, price
  int maker = -1;
  for (const clsStore::STOREITEM& offer : store->getStoreItems()) {
    ASSERT_TRUE(offer.object);
    if (offer.type == 2) furniture.emplace_back(offer.object->getKind(), offer.price);
    if (offer.type == 1) maker = offer.price;
  }
  const std::vector<std::pair<int, int>> expected = {
      {SCENE_ITEM_ACTOR_CHAIR, 500}, {SCENE_ITEM_ACTOR_CHAIR, 500}, {SCENE_ITEM_ACTOR_CHAIR, 500},
      {SCENE_ITEM_HAIR, 500},        {SCENE_ITEM_WARDROBE, 500},    {SCENE_ITEM_MAKEUP, 500},
      {SCENE_ITEM_SCENE_SET, 500}};
  EXPECT_EQ(furniture, expected) << "no wait chair and no star chair is offered";
  EXPECT_EQ(maker, 600) << "the food maker's next step";
  const clsStore::STOREITEM& chair = store->getStoreItems()[0];
  EXPECT_EQ(S(chair.title), "Deluxe actor chair") << S(chair.title);
  EXPECT_EQ(chair.tagOffsetX, int(TGameUnit(32)));
  EXPECT_EQ(chair.tagOffsetY, int(TGameUnit(-42)));
  EXPECT_TRUE(store->canBuyAnything());
}

// Every tag is drawn whole on the floor: one whose object stands near an
// edge (the sample's wardrobe, at the right) moves in, and a touch where it
// is drawn selects it (or a later offer whose tag lies over it).
TEST_F(StoreTest, EveryTagIsDrawnWholeOnTheFloorAndATouchOnItSelectsIt) {
  // The art, as the loading screen makes it known: the tags have a size.
  swtAssetManager* assets = swtApplication::mInstance->getAssetManager();
  ASSERT_TRUE(assets->loadXml("assets.xml", false));
  ASSERT_TRUE(assets->loadXml("assets_location1.xml", false));
  assets->assignAssetForGame("Spindrell");
  assets->assignAssetForLevel("Spindrell", "location1");
  Player()->setScoreLocationLevel(0, 0, 50000);
  clsStore* store = OpenStore(1);
  swtSprite tag(QL51::str("upgrade_tag_n"));
  const int halfW = int(tag.getWidth() * tag.getScaleX()) / 2, halfH = int(tag.getHeight() * tag.getScaleY()) / 2;
  ASSERT_GT(halfW, 0);
  const std::vector<clsStore::STOREITEM>& offers = store->getStoreItems();
  bool moved = false;
  for (size_t i = 0; i < offers.size(); ++i) {
    int x = 0, y = 0;
    store->tagDrawn(offers[i], x, y);
    EXPECT_GE(x - halfW, 0) << i;
    EXPECT_LE(x + halfW, int(TGameUnit(800))) << i;
    EXPECT_GE(y - halfH, 0) << i;
    EXPECT_LE(y + halfH, int(TGameUnit(600))) << i;
    const int unmoved = int(offers[i].object->getX()) + offers[i].tagOffsetX + TUnit(30);
    moved = moved || x != unmoved;
    store->onMouseDown(x, y);
    EXPECT_GE(store->getSelectedItem(), int(i));
  }
  EXPECT_TRUE(moved) << "the wardrobe's tag stood out of the floor";
}

TEST_F(StoreTest, MoneyIsTheEarlierLevelsEarningsLessTheirStoresAndAVisitReplacesItsSpendingOnceItsLevelIsWon) {
  Player()->setScoreLocationLevel(0, 0, 900);
  Player()->setScoreLocationLevel(0, 1, 700);
  Player()->setMoneySpendStore(0, 1, 500);
  Player()->setMoneySpendStore(0, 2, 150);
  clsStore* store = OpenStore(2);
  EXPECT_EQ(store->getMoney(), 1100);
  store->storeBuy(const_cast<clsStore::STOREITEM*>(&store->getStoreItems()[0]));
  EXPECT_EQ(store->getMoney(), 600);
  // The store goes before its level: the spending waits for the level's
  // win, as what it bought does.
  level.reset();
  EXPECT_EQ(Player()->getMoneySpendStore(0, 2), 150);
  // The level was lost and the store opens again before it: the same
  // money. This visit buys nothing, and its level is won: its spending
  // replaces the earlier one's.
  store = OpenStore(2);
  EXPECT_EQ(store->getMoney(), 1100);
  level.reset();
  EXPECT_EQ(Player()->getMoneySpendStore(0, 2), 150);
  g->keepWonStudio();
  EXPECT_EQ(Player()->getMoneySpendStore(0, 2), 0);
}

TEST_F(StoreTest, AFurniturePurchaseUpgradesThePlacementAndThePieceOnTheFloor) {
  Player()->setScoreLocationLevel(0, 0, 1200);
  clsStore* store = OpenStore(1);
  const size_t offers = store->getStoreItems().size();
  // Selected by a touch on its tag, bought by the buy window's yes.
  const int chosen = TouchFirst(store, 2);
  ASSERT_GE(chosen, 0);
  clsFurniture* old = static_cast<clsFurniture*>(store->getStoreItems()[size_t(chosen)].object);
  ASSERT_EQ(old->getKind(), SCENE_ITEM_ACTOR_CHAIR);
  dtSceneriesFurnitures* placement = old->getDataFurniture();
  ASSERT_EQ(placement->level, 1);
  ASSERT_EQ(Lua("gfn_BuyAskYes()"), 0);
  EXPECT_EQ(placement->level, 2);
  EXPECT_EQ(store->getMoney(), 700);
  EXPECT_EQ(store->getStoreItems().size(), offers - 1);
  EXPECT_TRUE(old->isRemove());
  ASSERT_EQ(store->getActorChairs().size(), 3u);
  EXPECT_EQ(S(store->getActorChairs().back()->getAssetName()), "furniture_actor_chair_2");
  EXPECT_EQ(store->getSelectedItem(), -1);
  EXPECT_TRUE(store->hasBoughtSomething());
  EXPECT_EQ(Player()->getNumPurchasedItems(), 1);
  EXPECT_TRUE(Reported("PurchaseOrder=1")) << "metrics";
  EXPECT_TRUE(Reported("MoneyLeft=700"));
  store->update(20);  // the old chair leaves the object list
  // The coming level is built from the upgraded placement.
  level.reset();
  clsLevel* next = Make(1);
  bool upgraded = false;
  for (clsFurniture* chair : next->getActorChairs()) {
    upgraded = upgraded || S(chair->getAssetName()) == "furniture_actor_chair_2";
  }
  EXPECT_TRUE(upgraded);
}

TEST_F(StoreTest, MakerCharacterAndHirePurchasesApplyAtOnce) {
  Player()->setScoreLocationLevel(0, 0, 50000);
  clsStore* store = OpenStore(1);
  const clsStore::STOREITEM* maker = nullptr;
  for (const clsStore::STOREITEM& offer : store->getStoreItems()) {
    if (offer.type == 1) maker = &offer;
  }
  ASSERT_TRUE(maker);
  clsObjectMaker* makerObject = static_cast<clsObjectMaker*>(maker->object);
  store->storeBuy(const_cast<clsStore::STOREITEM*>(maker));
  EXPECT_EQ(S(makerObject->getDataItem()->name), "maker_food_2");
  if (const clsStore::STOREITEM* dorov = OfferFor(store, SCENE_ITEM_DOROV)) {
    EXPECT_EQ(dorov->price, clsSceneDorov::COST[1]);
    store->storeBuy(const_cast<clsStore::STOREITEM*>(dorov));
    EXPECT_EQ(clsSceneDorov::LEVEL, 1);
    EXPECT_EQ(OfferFor(store, SCENE_ITEM_DOROV), nullptr);
  }
  if (const clsStore::STOREITEM* hungry = OfferFor(store, SCENE_ITEM_HUNGRYMAN)) {
    store->storeBuy(const_cast<clsStore::STOREITEM*>(hungry));
    EXPECT_EQ(clsSceneHungryman::LEVEL, 1);
  }
  // Level 3 allows hiring the hair and make-up helpers.
  store = OpenStore(2);
  const clsStore::STOREITEM* hair = OfferFor(store, SCENE_ITEM_HELPER_HAIR);
  if (hair) {
    EXPECT_EQ(S(hair->title), "Hire a hair stylist");
    clsLevel::HELPER_HAIR_ENABLE = false;
    store->storeBuy(const_cast<clsStore::STOREITEM*>(hair));
    EXPECT_TRUE(clsLevel::HELPER_HAIR_ENABLE);
  }
}

// Each character's next level is offered at its price until the character
// stands at its last: the heroine has four priced levels, the others three.
TEST_F(StoreTest, EachCharacterIsOfferedItsNextLevelUpToItsLast) {
  struct Character {
    const char* name;
    eSceneItem kind;
    int32_t* level;
    const int32_t* maxLevel;
    const int32_t* costs;
    int levels;
  };
  const Character characters[] = {
      {"the heroine", SCENE_ITEM_DOROV, &clsSceneDorov::LEVEL, &clsSceneDorov::MAXLEVEL, clsSceneDorov::COST, 4},
      {"the writer", SCENE_ITEM_WRITER, &clsSceneWriter::LEVEL, &clsSceneWriter::MAXLEVEL, clsSceneWriter::COST, 3},
      {"the hungry man", SCENE_ITEM_HUNGRYMAN, &clsSceneHungryman::LEVEL, &clsSceneHungryman::MAXLEVEL,
       clsSceneHungryman::COST, 3},
      {"Aunt Dodir", SCENE_ITEM_AUNT_DODIR, &clsSceneAuntDodir::LEVEL, &clsSceneAuntDodir::MAXLEVEL,
       clsSceneAuntDodir::COST, 3},
      {"the cleaner", SCENE_ITEM_HELPER_CLEANER, &clsSceneHelperCleaner::LEVEL, &clsSceneHelperCleaner::MAXLEVEL,
       clsSceneHelperCleaner::COST, 3},
  };
  Player()->setScoreLocationLevel(0, 0, 50000);
  for (const Character& c : characters) {
    ASSERT_EQ(*c.maxLevel, c.levels) << c.name;
    for (int at = 0; at < c.levels; ++at) {
      SCOPED_TRACE(std::string(c.name) + " at level " + std::to_string(at));
      level.reset();
      Fresh();
      TopEveryUpgrade(g);
      *c.level = at;
      const clsStore::STOREITEM* offer = OfferFor(OpenStore(2), c.kind);
      if (at + 1 < c.levels) {
        ASSERT_TRUE(offer);
        EXPECT_EQ(offer->price, c.costs[at + 1]);
      } else {
        EXPECT_EQ(offer, nullptr);
      }
    }
  }
}

TEST_F(StoreTest, RefusesWhatItCannotSellWithALineAndNeverGoesBelowZero) {
  Player()->setScoreLocationLevel(0, 0, 600);
  clsStore* store = OpenStore(1);
  DebugCapture lines;
  struct Case {
    const char* what;
    std::function<void()> act;
    const char* line;
  };
  clsStore::STOREITEM empty;
  const Case cases[] = {
      {"yes with nothing selected", [&] { store->onBuyAskYes(); }, "no offer selected"},
      {"an offer without an object", [&] { store->storeBuy(&empty); }, "has no object"},
      {"a null offer", [&] { store->storeBuy(nullptr); }, "has no object"},
      {"yes from Lua twice after one purchase", [&] {
         ASSERT_GE(TouchFirst(store, 2), 0);
         Lua("gfn_BuyAskYes()");
         Lua("gfn_BuyAskYes()");
       },
       "no offer selected"},
      {"too little money", [&] { store->storeBuy(const_cast<clsStore::STOREITEM*>(&store->getStoreItems()[0])); },
       "nothing is bought"},
  };
  for (const Case& c : cases) {
    lines.Clear();
    c.act();
    EXPECT_TRUE(lines.Contains(c.line)) << c.what << "\n" << lines.Text();
    EXPECT_GE(store->getMoney(), 0) << c.what;
  }
  EXPECT_EQ(store->getMoney(), 100) << "one chair was bought, no more";
  EXPECT_FALSE(store->canBuyAnything());
  // A tag it cannot pay for stays selected and opens nothing.
  EXPECT_GE(TouchFirst(store, 2), 0);
  EXPECT_FALSE(store->isBuyWindowActive());
  // A touch outside every tag selects nothing.
  store->onMouseDown(-500, -500);
  EXPECT_EQ(store->getSelectedItem(), -1);
}

TEST_F(StoreTest, EarningsBelowWhatEarlierStoresSpentLeaveNothingToSpendAndNothingSpent) {
  // Level 0 replayed for less than its store spent after the first try.
  Player()->setScoreLocationLevel(0, 0, 100);
  Player()->setMoneySpendStore(0, 0, 400);
  clsStore* store = OpenStore(1);
  EXPECT_EQ(store->getMoney(), 0);
  EXPECT_EQ(store->getMoneyStart(), 0);
  level.reset();
  g->keepWonStudio();
  EXPECT_EQ(Player()->getMoneySpendStore(0, 1), 0);
}

// Numbers a damaged save holds for the earlier levels read as the nearest
// sound value, each said in one line: a spending below zero as none, the
// largest score as ten million, the largest spending as a hundred million;
// the money is summed without overflowing.
TEST_F(StoreTest, OutOfRangeNumbersInTheSaveReadAsTheNearestSoundValueWithOneLineEach) {
  const struct {
    const char* name;
    int score0, score1, spent0, spent1;
    int money;
    std::vector<const char*> told;
  } cases[] = {
      {"the lowest spending", 900, 700, 0, INT32_MIN, 1600, {"SETTING_MONEY_SPEND_STORE_0_1\" holds -2147483648"}},
      {"a spending of minus a million", 901, 700, -1000000, 0, 1601,
       {"SETTING_MONEY_SPEND_STORE_0_0\" holds -1000000, outside 0 to 100000000; 0 is used"}},
      {"the largest scores", INT32_MAX, INT32_MAX, 0, 0, 20000000,
       {"SETTING_LASTSCORE_LEVEL_0_0\" holds 2147483647, outside -10000000 to 10000000; 10000000 is used",
        "SETTING_LASTSCORE_LEVEL_0_1\" holds 2147483647"}},
      {"the largest spending", 902, 700, INT32_MAX, 0, 0, {"SETTING_MONEY_SPEND_STORE_0_0\" holds 2147483647"}},
      {"the lowest scores", INT32_MIN, INT32_MIN + 1, 0, 0, 0,
       {"SETTING_LASTSCORE_LEVEL_0_0\" holds -2147483648", "SETTING_LASTSCORE_LEVEL_0_1\" holds -2147483647"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Player()->setScoreLocationLevel(0, 0, c.score0);
    Player()->setScoreLocationLevel(0, 1, c.score1);
    Player()->setMoneySpendStore(0, 0, c.spent0);
    Player()->setMoneySpendStore(0, 1, c.spent1);
    DebugCapture lines;
    clsStore* store = OpenStore(2);
    EXPECT_EQ(store->getMoney(), c.money);
    EXPECT_EQ(store->getMoneyStart(), c.money);
    // The fixture's floor says what its sample lacks too.
    const auto told = [&lines] {
      std::vector<std::string> profile;
      for (const std::string& line : lines.Lines()) {
        if (line.find("player profile:") != std::string::npos) profile.push_back(line);
      }
      return profile;
    };
    const std::vector<std::string> said = told();
    EXPECT_EQ(said.size(), c.told.size()) << lines.Text();
    for (size_t i = 0; i < std::min(said.size(), c.told.size()); ++i) {
      EXPECT_NE(said[i].find(c.told[i]), std::string::npos) << said[i];
    }
    // Opened again, nothing more is said.
    lines.Clear();
    OpenStore(2);
    EXPECT_TRUE(told().empty()) << lines.Text();
    level.reset();
  }
}

// A store with its screen, as the store script makes it: touches on an
// affordable tag open the buy window.
class StoreWithScreenTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    window.reset(new wndStore());
    g->hostWindow = window.get();
  }
  void TearDown() override {
    level.reset();
    g->hostWindow = nullptr;
    window.reset();
    StoreTest::TearDown();
  }
  std::unique_ptr<wndStore> window;
};

TEST_F(StoreWithScreenTest, AnOfferSellsWhenItsPriceIsAtMostTheMoney) {
  const struct {
    int money;
    bool sells;
  } cases[] = {{499, false}, {500, true}, {501, true}};
  for (const auto& c : cases) {
    Player()->setScoreLocationLevel(0, 0, c.money);
    clsStore* store = OpenStore(1);
    ASSERT_EQ(store->getStoreWindow(), window.get());
    // Past the store's lesson, which holds the tags back while it talks.
    store->skipTutorial();
    store->update(20);
    const int chosen = TouchFirst(store, 2);
    ASSERT_GE(chosen, 0);
    ASSERT_EQ(store->getStoreItems()[size_t(chosen)].price, 500);
    EXPECT_EQ(store->isBuyWindowActive(), c.sells) << c.money;
    // The buy window's yes, or a purchase asked for without it.
    if (c.sells) {
      store->onBuyAskYes();
    } else {
      store->storeBuy(const_cast<clsStore::STOREITEM*>(&store->getStoreItems()[size_t(chosen)]));
    }
    EXPECT_EQ(store->getMoney(), c.sells ? c.money - 500 : c.money) << c.money;
    EXPECT_EQ(store->hasBoughtSomething(), c.sells) << c.money;
  }
}

TEST_F(StoreTest, WhetherAnythingIsAffordableTurnsOnTheCheapestOffer) {
  Player()->setScoreLocationLevel(0, 0, 0);
  clsStore* store = OpenStore(1);
  int cheapest = -1;
  for (const clsStore::STOREITEM& offer : store->getStoreItems()) {
    if (cheapest < 0 || offer.price < cheapest) cheapest = offer.price;
  }
  ASSERT_GT(cheapest, 0);
  for (const int money : {cheapest - 1, cheapest, cheapest + 1}) {
    Player()->setScoreLocationLevel(0, 0, money);
    store = OpenStore(1);
    EXPECT_EQ(store->canBuyAnything(), money >= cheapest) << money;
  }
}

TEST_F(StoreTest, OfTwoOverlappingTagsTheLaterOfferTakesTheTouch) {
  // The tags' art, which gives them their size.
  swtAssetManager* assets = swtApplication::mInstance->getAssetManager();
  ASSERT_TRUE(assets->loadXml("assets.xml", false));
  assets->assignAssetForGame("Spindrell");
  Player()->setScoreLocationLevel(0, 0, 50000);
  clsStore* store = OpenStore(1);
  const std::vector<clsStore::STOREITEM>& offers = store->getStoreItems();
  ASSERT_GE(offers.size(), 2u);
  const size_t first = 0, later = offers.size() - 1;
  int ax = 0, ay = 0, bx = 0, by = 0;
  store->tagDrawn(offers[first], ax, ay);
  store->tagDrawn(offers[later], bx, by);
  // The later offer's object moved so that its tag lies two pixels off the
  // first one's: a touch on either tag is over both.
  clsObject* moved = offers[later].object;
  moved->setPosition(moved->getX() + float(ax - bx + 2), moved->getY() + float(ay - by + 2));
  store->tagDrawn(offers[later], bx, by);
  ASSERT_TRUE(store->mouseOverTag(ax, ay, bx, by));
  store->onMouseDown(ax, ay);
  EXPECT_EQ(store->getSelectedItem(), int(later));
  store->onMouseDown(bx, by);
  EXPECT_EQ(store->getSelectedItem(), int(later));
}

TEST_F(StoreTest, TheStudioTrophyComesOnceTheLastOfferOfAVisitWithAPurchaseIsBought) {
  TopEveryUpgrade(g);
  Player()->setScoreLocationLevel(0, 0, 50000);
  // A visit with nothing to buy and nothing bought gives no trophy.
  clsStore* store = OpenStore(1);
  ASSERT_TRUE(store->getStoreItems().empty());
  store->postRender();
  EXPECT_FALSE(Player()->getTrophieUpgradeStudio());
  // Two offers: the first purchase leaves one open, the second closes them.
  Placement("chair_actor")->level = 1;
  clsSceneWriter::LEVEL = 0;
  store = OpenStore(1);
  ASSERT_GE(store->getStoreItems().size(), 2u);
  while (store->getStoreItems().size() > 1) {
    store->storeBuy(const_cast<clsStore::STOREITEM*>(&store->getStoreItems().front()));
    store->postRender();
    EXPECT_FALSE(Player()->getTrophieUpgradeStudio());
  }
  store->storeBuy(const_cast<clsStore::STOREITEM*>(&store->getStoreItems().front()));
  ASSERT_TRUE(store->getStoreItems().empty());
  store->postRender();
  EXPECT_TRUE(Player()->getTrophieUpgradeStudio());
}

TEST_F(StoreTest, EscapeOpensThePauseScreenOnlyPastTwoSecondsInTheStore) {
  clsStore* store = OpenStore(1);
  QL51::TGameState::GetInstance()->SetState("pause", "0");
  auto escape = [&] {
    TakeScripts();
    store->onKeyDown(27, 0);
    return TakeScripts() == std::vector<std::string>{"DoModal scripts/pause.lua"};
  };
  EXPECT_FALSE(escape());
  for (int t = 0; t < 2000; t += 20) store->update(20);
  EXPECT_FALSE(escape()) << "at two seconds";
  store->update(20);
  EXPECT_TRUE(escape()) << "past two seconds";
}

TEST_F(StoreTest, TheLuaFunctionsGoWithTheStore) {
  OpenStore(1);
  level.reset();
  std::string message;
  for (const char* call : {"gfn_BuyAskYes()", "gfn_BuyAskNo()", "gfn_skipTutorialStore()"}) {
    EXPECT_NE(Lua(call, &message), 0) << call;
  }
}

}  // namespace
}  // namespace zvtest
