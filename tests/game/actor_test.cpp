// Actors on a controlled clock over a level double: their looks chosen from
// the shared set by exact name, animations by kind and posture, a visit
// from the chair to the set and off the floor, leaving at zero hearts, the
// numbers of a visit (half-speed patience on the last heart, the reminder's
// cap, the hearts from stations and drinks, the move record's station
// times), and the data faults they survive.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "actor_looks.h"
#include "floor_fixture.h"
#include "floor_level_double.h"
#include "game/base/cls_object_color.h"
#include "game/data/dt_game_records.h"
#include "game/data/dt_location_records.h"
#include "game/gm_spindrell.h"
#include "game/scene/cls_scene_actor.h"
#include "minigame/wnd_minigame_female.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/anim/swt_animation_data.h"
#include "razu5/display/swt_texture_group.h"
#include "razu5/math/units.h"
#include "support/debug_capture.h"

namespace {

// A running tutorial that logs its hooks into the level's calls.
class TutorialDouble : public clsActorTutorial {
 public:
  explicit TutorialDouble(std::vector<std::string>* calls) : calls(calls) {}
  bool isHungryMode() override { return hungry; }
  bool isSkipAskForFood() override { return false; }
  bool canActorLoseHearts() override { return loseHearts; }
  void onActorAskFor(int code) override { calls->push_back("ask " + std::to_string(code)); }
  void onActorReceiveFood() override { calls->push_back("tutorial food"); }
  void onActorReceiveDrink() override { calls->push_back("tutorial drink"); }
  void onActorHalfHeart() override { calls->push_back("tutorial half heart"); }
  void onColorMatch() override { calls->push_back("tutorial match"); }
  void onColorNotMatch() override { calls->push_back("tutorial no match"); }
  void onActorSetCurrentPlace(clsSceneActor*) override { calls->push_back("tutorial place"); }
  bool checkActorSetCurrentPlace(clsActorPlace*) override { return true; }
  bool checkActorSetCurrentPlaceMinigame(clsActorPlace*) override { return false; }

  std::vector<std::string>* calls;
  bool hungry = false;
  bool loseHearts = true;
};

const char* const kAnimations[] = {
    "stand_front_idle",       "stand_front_idle02",       "stand_front_veryangry", "stand_front_happy",
    "stand_front_eating",     "stand_front_reading",      "stand_front_leave",     "stand_front_leaveangry",
    "stand_front_acting_sad", "stand_front_acting_happy", "sit_front_idle",        "sit_front_eating",
    "sit_side_idle",          "sit_side_eating",          "sit_side_happy",        "stand_front_drinking",
    "sit_front_happy",        "sit_front_reading",        "sit_front_veryangry"};

class ActorTest : public zvtest::FloorTest {
 protected:
  void SetUp() override {
    FloorTest::SetUp();
    HeartsFigure();
    BubbleFigure();
    ActorSet();
    Figure(clsSceneActor::FILE_HEART_BONUS, "heartbonus_sheet", 20, 20, {{"Animation_1", 3}}, {kRed});
    Figure(clsSceneActor::FILE_SLATE_ICON, "slate_sheet", 20, 20, {{"slateicon_stand", 2}}, {kBlack});
    Figure(clsSceneActor::FILE_STAR_MARKER, "starmarker_sheet", 20, 20, {{"Animation_1", 2}}, {kYellow});
    // The application owns the game from here on.
    swtApplication::mInstance->setGame(new gmSpindrell());
    actor.id = 4;
    actor.name = "mara";
    actor.body = "figure_slim";
    actor.patience = 1000;
    actor.pointLoseInterval = 100;
    actor.timeLearnScript = 200;
    actor.scoreScript = 5;
    role.id = 1;
    colour.id = 3;
    colour.r = 255;
  }

  // The women's set: looks listed so that a substring match would choose
  // the wrong one ("mara_mask" before "mara"), and the animations used.
  void ActorSet() {
    zvanim::LayeredAnimModel model;
    const std::vector<std::pair<std::string, std::vector<std::string>>> lists = {
        {"cloth", {"mara_mask", "mara", "nurse"}},
        {"hair", {"mara", "id0", "id1", "id2", "id3", "id4"}},
        {"head", {"mara"}},
        {"male", {"figure_slim"}},
        {"beard", {"none", "mara_id0", "mara_id7"}},
        {"glasses", {"none", "glasses"}}};
    for (const auto& l : lists) {
      zvanim::LayeredAssetList list;
      list.name = l.first;
      for (const std::string& name : l.second) {
        zvanim::LayeredGroup group;
        group.name = name;
        group.file = name + ".xml";
        group.images.texture = l.first + "_" + name;
        group.images.sheetWidth = 64;
        group.images.sheetHeight = 64;
        group.images.images.push_back({"box", 0, 0, 20, 40, 10, 20, kWhite});
        list.groups.push_back(group);
      }
      model.lists.push_back(list);
    }
    for (const char* name : kAnimations) {
      zvanim::LayeredAnimation animation;
      animation.name = name;
      animation.width = 20;
      animation.height = 40;
      animation.fps = 10;
      animation.frames = 2;
      for (const auto& l : lists) {
        zvanim::LayeredLayer layer;
        layer.name = l.first;
        layer.mask = true;
        zvanim::LayeredFrameAsset asset;
        asset.list = l.first;
        asset.assetId = 0;
        layer.frames = {{0, false, {asset}}};
        animation.layers.push_back(layer);
      }
      model.animations.push_back(animation);
    }
    WriteBinaryForm(model, "gpx/characters/actors/rure_female_animations.anibin");
  }

  // The name of the look a group shows.
  static std::string Look(clsSceneActor& a, const char* list) { return zvtest::ActorLook(a, list); }
  // The tint of the current animation's layer of that group.
  static QL51::TColor Tint(clsSceneActor& a, const char* list) {
    swtAnimation* player = a.getActorAnimation();
    const swtAnimationData::ANIMATION* current =
        player->getAnimationData()->animations()[size_t(player->getCurrentAnimation())];
    for (const swtAnimationData::LAYER* layer : current->layers) {
      if (layer->name == swtString(list)) return player->getLayerColor(layer);
    }
    return QL51::TColor(-1, -1, -1, -1);
  }
  static std::string Showing(clsSceneActor& a) { return a.getCurrentAnimation().get_utf8(); }

  // Frames of that many milliseconds until the time has passed.
  static void Run(clsSceneActor& a, int ms, int frame = 50) {
    for (int t = 0; t < ms; t += frame) a.update(frame);
  }

  dtActors actor;
  dtRoles role;
  dtColors colour;
};

TEST_F(ActorTest, LooksComeFromTheSetByTheirExactNames) {
  zvtest::DebugCapture log;
  clsSceneActor mara(&role, &actor, 2, false);
  EXPECT_EQ(Look(mara, "cloth"), "mara_mask");
  EXPECT_EQ(Look(mara, "hair"), "mara");
  EXPECT_EQ(Look(mara, "head"), "mara");
  EXPECT_EQ(Look(mara, "male"), "figure_slim");
  EXPECT_EQ(Look(mara, "beard"), "none");
  EXPECT_EQ(Look(mara, "glasses"), "none");
  EXPECT_EQ(mara.getStates(), std::vector<clsSceneActor::eStates>{clsSceneActor::STATE_OUTSIDE});
  EXPECT_EQ(mara.getHalfHearts(), 6);
  EXPECT_EQ(mara.getMoveRecord()[2], 2);

  dtRoles lead = role;
  lead.id = 100;
  clsSceneActor star(&lead, &actor, 0, false);
  EXPECT_EQ(Look(star, "cloth"), "mara") << "not the \"mara_mask\" that contains it";

  const struct {
    int set;
    const char* shown;
  } hair[] = {{-1, "id4"}, {7, "id2"}, {0, "id0"}};
  for (const auto& h : hair) {
    mara.setHair(h.set);
    EXPECT_EQ(Look(mara, "hair"), h.shown) << h.set;
  }
  // The actor's colour tints its clothes; no colour leaves them white; an
  // actress's hair takes the palette's colour.
  mara.setColor(&colour);
  EXPECT_NEAR(Tint(mara, "cloth").r, 1.0f, 1e-4);
  EXPECT_NEAR(Tint(mara, "cloth").g, 0.0f, 1e-4);
  mara.setColor(nullptr);
  EXPECT_NEAR(Tint(mara, "cloth").g, 1.0f, 1e-4);
  wndMinigameFemale::colorHair[2] = QL51::TColor(0.25f, 0.5f, 0.75f, 1.0f);
  mara.setHairColor(7);
  EXPECT_EQ(mara.getHairColorIndex(), 2);
  EXPECT_NEAR(Tint(mara, "hair").b, 0.75f, 1e-4);
  mara.setBeard(7);
  EXPECT_EQ(Look(mara, "beard"), "mara_id7") << "the beard is not wrapped";
  EXPECT_EQ(mara.getBeardIndex(), 7);
  EXPECT_EQ(log.Text(), "");
  // A look the set lacks keeps the group as it was, with a line.
  mara.setCloth("gown");
  EXPECT_EQ(Look(mara, "cloth"), "mara_mask");
  EXPECT_NE(log.Text().find("no look \"gown\""), std::string::npos) << log.Text();
}

TEST_F(ActorTest, AnimationsFollowKindAndPosture) {
  zvtest::ActorLevelDouble level;
  level.hair = level.wardrobes = level.makeup = 1;
  const struct {
    eSceneItem place;
    int kind;
    const char* name;
    bool flip;
    int bubbleX, bubbleY;
  } cases[] = {{SCENE_ITEM_NONE, clsSceneActor::ANIM_EATING, "stand_front_eating", false, 35, -50},
               {SCENE_ITEM_HAIR, clsSceneActor::ANIM_EATING, "sit_side_eating", true, 50, -40},
               {SCENE_ITEM_MAKEUP, clsSceneActor::ANIM_READING, "stand_front_reading", false, 25, -30},
               {SCENE_ITEM_WAIT_CHAIR, clsSceneActor::ANIM_IDLE, "sit_front_idle", false, 35, -50},
               {SCENE_ITEM_WARDROBE, clsSceneActor::ANIM_DRINKING, "stand_front_drinking", false, 35, -50}};
  for (const auto& c : cases) {
    zvtest::ActorPlaceDouble place(c.place, 100, 100);
    clsSceneActor mara(&role, &actor, 0, false);
    if (c.place == SCENE_ITEM_HAIR) mara.setState(clsSceneActor::STATE_HAIR);
    if (c.place == SCENE_ITEM_MAKEUP) mara.setState(clsSceneActor::STATE_MAKEUP);
    if (c.place == SCENE_ITEM_WARDROBE) mara.setState(clsSceneActor::STATE_WARDROBE);
    if (c.place != SCENE_ITEM_NONE) mara.setCurrentPlace(&place);
    mara.playActorAnimation(c.kind, false, true, false);
    EXPECT_EQ(Showing(mara), c.name) << c.place;
    EXPECT_EQ(mara.getActorAnimation()->getFlipX(), c.flip) << c.place;
    EXPECT_EQ(mara.getBubbleX(), TGameUnit(c.bubbleX)) << c.place;
    EXPECT_EQ(mara.getBubbleY(), TGameUnit(c.bubbleY)) << c.place;
  }
  // A standing actor's idle follows its bubble's stage.
  clsSceneActor mara(&role, &actor, 0, false);
  mara.showDialog(0, 0, "script", false);
  const struct {
    int stage;
    const char* name;
  } moods[] = {{3, "stand_front_idle"}, {2, "stand_front_idle02"}, {0, "stand_front_veryangry"}};
  for (const auto& m : moods) {
    mara.showDialogAnimation(m.stage);
    mara.playActorAnimation(clsSceneActor::ANIM_IDLE, false, true, false);
    EXPECT_EQ(Showing(mara), m.name) << m.stage;
  }
  EXPECT_FALSE(mara.isActorAnimationPlaying(clsSceneActor::ANIM_IDLE)) << "idle02 is not recognised";
  mara.moveToScene();
  mara.playActorAnimation(clsSceneActor::ANIM_EATING, false, true, false);
  EXPECT_EQ(Showing(mara), "stand_front_happy") << "nothing changes it while going to the set";
}

// The star keeps the clothes her role and the wardrobe gave her (the dress
// her look games chose is the one the floor shows); her gold sign glows,
// brightening and dimming without flickering.
TEST_F(ActorTest, AStarKeepsHerClothesColourWhileHerSignGlows) {
  zvtest::ActorLevelDouble level;
  clsSceneActor star(&role, &actor, 0, true);
  star.setColor(&colour);
  const QL51::TColor dress = Tint(star, "cloth");
  ASSERT_GE(dress.r, 0.0f);
  ASSERT_NE(star.getStarMarker(), nullptr);
  float low = 1, high = 0, step = 0;
  float last = -1;
  // Two seconds of frames at sixty a second.
  for (int f = 0; f < 120; ++f) {
    star.update(16);
    const QL51::TColor now = Tint(star, "cloth");
    EXPECT_NEAR(now.r, dress.r, 1e-4) << f;
    EXPECT_NEAR(now.g, dress.g, 1e-4) << f;
    EXPECT_NEAR(now.b, dress.b, 1e-4) << f;
    const float glow = star.getStarMarker()->getAlpha();
    if (last >= 0) step = std::max(step, std::fabs(glow - last));
    last = glow;
    low = std::min(low, glow);
    high = std::max(high, glow);
  }
  EXPECT_LT(step, 0.03f) << "from one frame to the next the glow moves a little";
  EXPECT_LT(low, 0.5f) << "the sign dims";
  EXPECT_NEAR(high, 1.0f, 0.03f) << "and brightens";
  // Dressed again, she wears what the wardrobe gave in her colour.
  star.setCloth(swtString("nurse"));
  star.update(16);
  EXPECT_NEAR(Tint(star, "cloth").g, dress.g, 1e-4);
}

TEST_F(ActorTest, FromTheChairToTheSetAndOffTheFloor) {
  zvtest::ActorLevelDouble level;
  zvtest::ActorPlaceDouble chair(SCENE_ITEM_ACTOR_CHAIR, 200, 300);
  zvtest::ActorPlaceDouble set(SCENE_ITEM_SCENE_SET, 400, 300);
  level.set = &set;
  clsSceneActor mara(&role, &actor, 0, false);
  mara.setColor(&colour);
  mara.gotoChair(200, 300);
  EXPECT_TRUE(level.called("sound 45"));
  mara.setCurrentPlace(&chair);
  EXPECT_EQ(chair.seated, &mara);
  mara.update(10);
  EXPECT_EQ(mara.getState(), clsSceneActor::STATE_SCRIPT);
  EXPECT_TRUE(mara.isShowDialog());

  // One patience period costs half a heart.
  Run(mara, 1050);
  EXPECT_EQ(mara.getHalfHearts(), 5);

  dtColors same = colour;
  clsObjectColor script("", "", &same);
  mara.giveScript(&script);
  EXPECT_EQ(mara.getHalfHearts(), 8) << "a matching script gives a heart and a half";
  EXPECT_TRUE(level.called("score 0"));
  EXPECT_TRUE(level.called("score 12"));
  EXPECT_TRUE(level.called("script right"));
  EXPECT_EQ(mara.getMoveRecord()[5], 0);

  // Without stations the actor heads for its set once the script is learnt.
  Run(mara, 600);
  EXPECT_TRUE(level.called("ready"));
  EXPECT_EQ(mara.getCurrentPlace(), &set);
  EXPECT_EQ(mara.getState(), clsSceneActor::STATE_READY);

  mara.startFilming();
  EXPECT_EQ(mara.getState(), clsSceneActor::STATE_FILMING);
  mara.quitScene(false);
  EXPECT_EQ(Showing(mara), "stand_front_leave");
  Run(mara, 2950);
  EXPECT_EQ(mara.getState(), clsSceneActor::STATE_QUITSCENE);
  Run(mara, 100);
  EXPECT_EQ(mara.getState(), clsSceneActor::STATE_NONE);
  EXPECT_EQ(mara.getX(), -1000);
}

// A role's way through the studio lists stations and the set; other words
// (a seat, a script, food) are not needs of the way and are passed over.
TEST_F(ActorTest, ARolesWayTakesOnlyTheStationsAndTheSetItNames) {
  zvtest::ActorLevelDouble level;
  level.hair = level.wardrobes = level.makeup = 1;
  clsSceneActor mara(&role, &actor, 0, false);
  mara.setColor(&colour);
  mara.setCustomBehavior("Script;ActorChair;Makeup;Food;SceneSet");
  mara.setState(clsSceneActor::STATE_SCRIPT);
  dtColors same = colour;
  clsObjectColor script("", "", &same);
  mara.giveScript(&script);
  Run(mara, 600);
  EXPECT_EQ(mara.getState(), clsSceneActor::STATE_MAKEUP) << "after the script, the make-up table the way names";
}

TEST_F(ActorTest, AtZeroHeartsItLeavesAngryWithEvent17) {
  zvtest::ActorLevelDouble level;
  zvtest::ActorPlaceDouble chair(SCENE_ITEM_ACTOR_CHAIR, 200, 300);
  clsSceneActor mara(&role, &actor, 0, false);
  mara.gotoChair(200, 300);
  mara.setCurrentPlace(&chair);
  mara.update(10);
  mara.setHearts(0.5f);
  Run(mara, 2200);
  EXPECT_EQ(mara.getHalfHearts(), 0);
  EXPECT_TRUE(level.called("score 17"));
  EXPECT_TRUE(level.called("leave"));
  EXPECT_TRUE(level.called("sound 5"));
  EXPECT_EQ(mara.getState(), clsSceneActor::STATE_GONE);
  EXPECT_EQ(Showing(mara), "stand_front_leaveangry");
  EXPECT_EQ(chair.seated, nullptr);
}

TEST_F(ActorTest, DataFaultsFallBackWithoutACrash) {
  zvtest::ActorLevelDouble level;
  zvtest::DebugCapture log;
  // An empty behaviour list goes on in the usual order.
  clsSceneActor mara(&role, &actor, 0, false);
  mara.setCustomBehavior("");
  mara.setState(clsSceneActor::STATE_SCRIPT);
  clsObjectColor script("", "", nullptr);
  mara.giveScript(&script);
  EXPECT_EQ(mara.getMoveRecord()[5], 1) << "a script without a colour matches nothing";
  Run(mara, 300);
  EXPECT_EQ(mara.getState(), clsSceneActor::STATE_SCENE);
  EXPECT_NE(log.Text().find("behaviour list"), std::string::npos) << log.Text();

  // A colourless actor at a colourless station is a mismatch, not a match.
  zvtest::ActorPlaceDouble wardrobe(SCENE_ITEM_WARDROBE, 10, 10);
  clsSceneActor vela(&role, &actor, 0, false);
  dtSet womenOnly;
  womenOnly.clothesWoman = {"gown"};
  wardrobe.set = &womenOnly;
  level.set = &wardrobe;
  level.wardrobes = level.makeup = 1;
  vela.setState(clsSceneActor::STATE_WARDROBE);
  vela.setCurrentPlace(&wardrobe);
  EXPECT_EQ(vela.getMoveRecord()[3], 1);
  EXPECT_FALSE(level.called("score 12"));
  // Clothes gone from the set by the time it is served: it keeps its own.
  womenOnly.clothesWoman.clear();
  vela.useFurniture();
  EXPECT_EQ(vela.getClothName(), swtString("nurse"));
  EXPECT_NE(log.Text().find("no clothes"), std::string::npos);

  // A set with no cloth for the actor's genre: no wardrobe need at all.
  womenOnly.clothesWoman = {"gown"};
  dtActors man = actor;
  man.genre = 1;
  const struct {
    dtActors* who;
    clsSceneActor::eStates need;
  } dressing[] = {{&actor, clsSceneActor::STATE_WARDROBE}, {&man, clsSceneActor::STATE_MAKEUP}};
  for (const auto& d : dressing) {
    clsSceneActor a(&role, d.who, 0, false);
    a.setState(clsSceneActor::STATE_WARDROBE);
    EXPECT_EQ(a.getState(), d.need) << d.who->genre;
  }
  EXPECT_NE(log.Text().find("skips the wardrobe"), std::string::npos) << log.Text();

  // Chances far past 100 (the readers hold them to it, a caller need not):
  // the hunger is certain, and the two chances' product does not overflow.
  dtActors greedy = actor;
  greedy.chanceFood = INT32_MAX;
  clsSceneActor hungry(&role, &greedy, 0, false);
  hungry.setFoodChance(INT32_MAX);
  hungry.setState(clsSceneActor::STATE_HAIR);
  EXPECT_EQ(hungry.getState(), clsSceneActor::STATE_FOOD);

  // No mini-game offer is made without an offer time.
  clsSceneActor::mMinigameWardrobeActors = 1;
  clsSceneActor::mMinigameWardrobeTime = 0;
  dtLevel data;
  data.minigameWardrobe = 1;
  clsSceneActor::setMinigameOffers(&data);
  EXPECT_EQ(clsSceneActor::mMinigameWardrobeActors, 0);
  data.minigameWardrobeTime = 4000;
  clsSceneActor::setMinigameOffers(&data);
  EXPECT_EQ(clsSceneActor::mMinigameWardrobeTime, 4000);
  clsSceneActor::setMinigameOffers(nullptr);
}

// On the set an actor asks for an onion as often as the data says: the
// level's percent times the actor's own over a hundred. With the level's
// 100 and the actor's 10, about one actor in ten asks, not every one.
TEST_F(ActorTest, OnTheSetActorsAskForOnionsAsOftenAsTheirDataSays) {
  zvtest::ActorLevelDouble level;
  // The onion bubble's picture is not in this floor's art: its lines are
  // kept out of the output.
  zvtest::DebugCapture quiet;
  actor.chanceOnion = 10;
  const int kActors = 200;
  int asked = 0;
  for (int i = 0; i < kActors; ++i) {
    clsSceneActor waiting(&role, &actor, i, false);
    waiting.setOnionChance(100);
    waiting.setState(clsSceneActor::STATE_READY);
    asked += waiting.getState() == clsSceneActor::STATE_ONION;
  }
  // One in ten of two hundred: 20, held to what chance leaves it.
  EXPECT_GE(asked, 8);
  EXPECT_LE(asked, 36);
}

TEST_F(ActorTest, OneFrameWorksItsStepsInOrder) {
  zvtest::ActorLevelDouble level;
  TutorialDouble tutorial(&level.calls);
  tutorial.hungry = true;
  level.tutorial = &tutorial;
  level.hair = 1;
  zvtest::ActorPlaceDouble station(SCENE_ITEM_HAIR, 300, 200);
  actor.timeDrink = 0;
  clsSceneActor mara(&role, &actor, 0, false);
  mara.setFoodChance(100);
  mara.setState(clsSceneActor::STATE_HAIR);
  // The first roll of the hunger chance was drawn on entering the need.
  level.calls.clear();
  ASSERT_EQ(mara.getState(), clsSceneActor::STATE_FOOD) << "a tutorial in hungry mode always makes it hungry";
  mara.giveFood();
  mara.update(1);
  EXPECT_EQ(mara.getState(), clsSceneActor::STATE_HAIR) << "asked for again once eaten";
  EXPECT_TRUE(level.called("score 8"));
  EXPECT_TRUE(level.called("tutorial food"));

  tutorial.hungry = false;
  clsSceneActor vela(&role, &actor, 1, false);
  vela.setFoodChance(0);
  vela.setState(clsSceneActor::STATE_HAIR);
  vela.setCurrentPlace(&station);
  vela.setLastPosition(int(vela.getLastX()), int(vela.getLastY()));
  vela.setHearts(0.5f);
  vela.setActorPatience(100);
  vela.giveDrink(nullptr);
  EXPECT_EQ(vela.getHalfHearts(), 3) << "a drink without an item gives one heart";
  vela.moveToScene();
  level.calls.clear();
  // In this frame the happy animation ends (step 9), the patience runs out
  // (12), the reminder is due (14) and the drink is done, so the need under
  // it is asked for again (16).
  vela.update(200);
  const std::vector<std::string> expected = {"ready", "tutorial half heart", "half heart", "sound 29", "ask 5"};
  EXPECT_EQ(level.calls, expected);
  EXPECT_EQ(vela.getState(), clsSceneActor::STATE_HAIR);
  EXPECT_EQ(vela.getHalfHearts(), 2);
}

TEST_F(ActorTest, EveryThirdActorAtAHairStationIsOfferedTheMiniGame) {
  zvtest::ActorLevelDouble level;
  level.hair = 1;
  clsSceneActor::resetActorsPerMinigame();
  clsSceneActor::mMinigameHairActors = 3;
  clsSceneActor::mMinigameHairTime = 5000;
  std::vector<std::unique_ptr<zvtest::ActorPlaceDouble>> stations;
  std::vector<std::unique_ptr<clsSceneActor>> cast;
  for (int i = 0; i < 3; ++i) {
    stations.emplace_back(new zvtest::ActorPlaceDouble(SCENE_ITEM_HAIR, 100.0f * float(i), 100));
    cast.emplace_back(new clsSceneActor(&role, &actor, i, false));
    cast.back()->setState(clsSceneActor::STATE_HAIR);
    cast.back()->setCurrentPlace(stations.back().get());
    EXPECT_EQ(cast.back()->isMinigamePending(), i == 2) << i;
  }
  EXPECT_EQ(clsSceneActor::mMinigameHairActorsCount, 0) << "the count starts again";
  EXPECT_TRUE(level.called("minigame"));
  // Worked, the offer hands the actress to the mini-game instead.
  EXPECT_EQ(cast[2]->useFurniture(), 0);
  EXPECT_EQ(clsActorMinigameSeats::female, cast[2].get());
  EXPECT_TRUE(clsActorMinigameSeats::femaleHairStationMode);
  cast[2]->update(10);
  EXPECT_EQ(cast[2]->getState(), clsSceneActor::STATE_HAIR) << "held while the mini-game runs";
  clsActorMinigameSeats::female = nullptr;
  cast[2]->update(10);
  EXPECT_NE(cast[2]->getState(), clsSceneActor::STATE_HAIR) << "done once the mini-game lets go";
  // The others wait out their offer-less work.
  actor.timeHair = 1000;
  EXPECT_EQ(cast[0]->useFurniture(), 1000);
  EXPECT_TRUE(cast[0]->hasHairEffect());
  cast.clear();
  clsSceneActor::mMinigameHairActors = 0;
  clsSceneActor::mMinigameHairTime = 0;
}

TEST_F(ActorTest, OnTheLastHeartPatienceRunsAtHalfSpeedForThatFrameOnly) {
  zvtest::ActorLevelDouble level;
  zvtest::ActorPlaceDouble chair(SCENE_ITEM_ACTOR_CHAIR, 200, 300);
  // Patience left after 400 ms of a 1000 ms period.
  const struct {
    float hearts;
    float left;
  } cases[] = {{1.5f, 0.6f}, {1.0f, 0.8f}, {0.5f, 0.8f}};
  for (const auto& c : cases) {
    clsSceneActor mara(&role, &actor, 0, false);
    mara.gotoChair(200, 300);
    mara.setCurrentPlace(&chair);
    mara.update(10);
    ASSERT_EQ(mara.getState(), clsSceneActor::STATE_SCRIPT);
    mara.setHearts(c.hearts);
    mara.update(400);
    EXPECT_NEAR(mara.getPatience(), c.left, 1e-4) << c.hearts;
    // With the heart won back the rate is the place's again.
    mara.setHearts(3.0f);
    mara.update(400);
    EXPECT_NEAR(mara.getPatience(), 0.6f, 1e-4) << c.hearts;
  }
}

TEST_F(ActorTest, TheLowHeartsReminderSoundsEveryFiveSecondsAtMostFiveTimesAndNotOnAWaitChair) {
  actor.patience = 100000000;
  const struct {
    eSceneItem place;
    float hearts;
    int sounds;
  } cases[] = {{SCENE_ITEM_HAIR, 1.0f, 5},
               {SCENE_ITEM_HAIR, 0.5f, 5},
               {SCENE_ITEM_HAIR, 1.5f, 0},
               {SCENE_ITEM_WAIT_CHAIR, 1.0f, 0}};
  for (const auto& c : cases) {
    zvtest::ActorLevelDouble level;
    level.hair = 1;
    zvtest::ActorPlaceDouble station(c.place, 300, 200);
    clsSceneActor mara(&role, &actor, 0, false);
    mara.setState(clsSceneActor::STATE_HAIR);
    mara.setCurrentPlace(&station);
    ASSERT_EQ(mara.getCurrentPlace(), &station);
    mara.setHearts(c.hearts);
    // The first comes on the first frame, the next ones 5000 ms apart.
    int heard = 0;
    for (int t = 0; t <= 60000; t += 100) {
      mara.update(100);
      for (const std::string& call : level.calls) heard += call == "sound 29";
      level.calls.clear();
      if (t == 19900) {
        EXPECT_EQ(heard, std::min(c.sounds, 4)) << c.place << " " << c.hearts;
      }
    }
    EXPECT_EQ(heard, c.sounds) << c.place << " " << c.hearts;
  }
}

TEST_F(ActorTest, StationWorkGivesHalfAHeartAndScoresOnTheHeartsItLeaves) {
  const struct {
    eSceneItem kind;
    clsSceneActor::eStates need;
    int event;
  } stations[] = {{SCENE_ITEM_HAIR, clsSceneActor::STATE_HAIR, 1},
                  {SCENE_ITEM_WARDROBE, clsSceneActor::STATE_WARDROBE, 2},
                  {SCENE_ITEM_MAKEUP, clsSceneActor::STATE_MAKEUP, 3}};
  actor.timeHair = actor.timeWardrobe = actor.timeMakeup = 700;
  for (const auto& s : stations) {
    zvtest::ActorLevelDouble level;
    level.hair = level.wardrobes = level.makeup = 1;
    zvtest::ActorPlaceDouble station(s.kind, 300, 200);
    dtSet clothes;
    clothes.clothesWoman = {"nurse"};
    station.set = &clothes;
    level.set = &station;
    clsSceneActor mara(&role, &actor, 0, false);
    mara.setState(s.need);
    mara.setCurrentPlace(&station);
    mara.setHearts(2.0f);
    level.calls.clear();
    level.factors.clear();
    EXPECT_EQ(mara.useFurniture(), 700) << s.event;
    EXPECT_EQ(mara.getHalfHearts(), 5) << s.event;
    ASSERT_EQ(level.calls.front(), "score " + std::to_string(s.event));
    EXPECT_FLOAT_EQ(level.factors.front(), 2.5f / 5.0f) << s.event;
    EXPECT_TRUE(mara.isServed());
  }
}

TEST_F(ActorTest, ADrinkGivesHalfItsItemsExtraValueInHeartsOrOneHeart) {
  zvtest::ActorLevelDouble level;
  gmSpindrell* game = gmSpindrell::current();
  ASSERT_NE(game, nullptr);
  dtItems juice;
  juice.name = "juice";
  juice.extraValue = 3;
  dtItems water;
  water.name = "water";
  game->locationData.items = {juice, water};
  clsObject juiceCup("");
  juiceCup.setName("juice");
  clsObject waterCup("");
  waterCup.setName("water");
  clsObject unknownCup("");
  unknownCup.setName("lemonade");
  const struct {
    clsObject* drink;
    int halfHearts;
  } cases[] = {{&juiceCup, 3}, {&waterCup, 2}, {&unknownCup, 2}, {nullptr, 2}};
  for (const auto& c : cases) {
    clsSceneActor mara(&role, &actor, 0, false);
    mara.setState(clsSceneActor::STATE_DRINK);
    mara.setHearts(1.0f);
    mara.giveDrink(c.drink);
    EXPECT_EQ(mara.getHalfHearts(), 2 + c.halfHearts) << (c.drink ? c.drink->getName().get_utf8() : "none");
    EXPECT_EQ(mara.getState(), clsSceneActor::STATE_DRINK);
  }
  game->locationData.items.clear();
}

TEST_F(ActorTest, TimeOnAWaitChairCountsAsWaitingForTheSetOnlyWhileTheActorWantsIt) {
  // Move record values 18 and 20 (indexes 17 and 19), 21 for hunger away
  // from the stations, 15 at the makeup station.
  const struct {
    eSceneItem place;
    clsSceneActor::eStates need;
    bool setNeedsActor;
    size_t value;
  } cases[] = {{SCENE_ITEM_WAIT_CHAIR, clsSceneActor::STATE_SCENE, true, 18},
               {SCENE_ITEM_WAIT_CHAIR, clsSceneActor::STATE_WAITING_SCENE, false, 20},
               {SCENE_ITEM_WAIT_CHAIR, clsSceneActor::STATE_FOOD, true, 20},
               {SCENE_ITEM_MAKEUP, clsSceneActor::STATE_SCENE, true, 18},
               {SCENE_ITEM_MAKEUP, clsSceneActor::STATE_MAKEUP, true, 15}};
  actor.patience = 100000000;
  for (const auto& c : cases) {
    zvtest::ActorLevelDouble level;
    level.makeup = 1;
    zvtest::ActorPlaceDouble set(SCENE_ITEM_SCENE_SET, 500, 300);
    set.needs = c.setNeedsActor;
    level.set = &set;
    zvtest::ActorPlaceDouble place(c.place, 300, 200);
    clsSceneActor mara(&role, &actor, 0, false);
    mara.setFoodChance(0);
    mara.setState(c.place == SCENE_ITEM_MAKEUP ? clsSceneActor::STATE_MAKEUP : clsSceneActor::STATE_SCENE);
    mara.setCurrentPlace(&place);
    ASSERT_EQ(mara.getCurrentPlace(), &place) << c.value;
    if (c.need == clsSceneActor::STATE_FOOD) {
      mara.forceAskForFood();
    } else if (c.need != clsSceneActor::STATE_WAITING_SCENE) {
      mara.setState(c.need);
    }
    const std::array<int32_t, clsSceneActor::MOVE_VALUES> before = mara.getMoveRecord();
    // Shorter than the happy animation that takes a wanted actor to its set.
    mara.update(100);
    ASSERT_EQ(mara.getState(), c.need) << c.value;
    const std::array<int32_t, clsSceneActor::MOVE_VALUES>& after = mara.getMoveRecord();
    for (size_t i = 4; i < 21; ++i) {
      // The values that are not times.
      if (i == 5 || i == 8 || i == 9 || i == 12 || i == 15 || i == 16 || i == 18) continue;
      EXPECT_EQ(after[i] - before[i], i + 1 == c.value ? 100 : 0) << "value " << i + 1 << " for " << c.value;
    }
  }
}

}  // namespace
