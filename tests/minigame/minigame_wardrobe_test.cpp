// The wardrobe mini-game on the real window library and the sample bundle,
// for actors built from the sample's records and their wardrobe
// animations: the lists wrap, the actor's face follows the mood, the end
// dresses the actor in the player's pick (the floor too) and reports, glasses for a player who owns them, the
// tutorial once per profile, and sets with too few clothes (the sample's
// own among them) played on what they have, never read past or redrawn
// forever.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/data/dt_location_records.h"
#include "game/profile/cls_player.h"
#include "minigame/wnd_minigame_wardrobe.h"
#include "minigame_fixture.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/anim/swt_animation_data.h"
#include "razu5/display/swt_texture_group.h"
#include "support/debug_capture.h"

namespace {

class MinigameWardrobeTest : public zvtest::MinigameFixture {
 protected:
  void SetUp() override {
    MinigameFixture::SetUp();
    five.clothesWoman = {"nurse", "gown", "busdriver", "suit", "mara_mask"};
    five.clothesMan = {"suit", "busdriver", "gown", "nurse", "jorek_mask"};
    level->set = &five;
  }
  void TearDown() override {
    wndMinigameWardrobe::currentActor = nullptr;
    MinigameFixture::TearDown();
  }
  wndMinigameWardrobe* OpenFor(clsSceneActor* actor) {
    wndMinigameWardrobe::currentActor = actor;
    Open("scripts/minigame_wardrobe.lua");
    return Screen<wndMinigameWardrobe>("wndMinigameWardrobe");
  }
  // The group a list of the screen's actor animation shows.
  static std::string Look(wndMinigameWardrobe* screen, const char* list) {
    swtAnimation* animation = screen->getActorAnimation();
    for (const swtAnimationData::ASSETLIST* assets : animation->getAnimationData()->assetLists()) {
      if (assets->name != swtString(list)) continue;
      const int g = animation->getCurrentGroup(assets);
      return g < 0 ? "(none)" : assets->textureGroups[size_t(g)]->getName().get_utf8();
    }
    return "(no list)";
  }

  dtSet five;
};

TEST_F(MinigameWardrobeTest, TheListWrapsAndTheFaceFollowsTheMood) {
  wndMinigameWardrobe* screen = OpenFor(Actor(0));
  ASSERT_TRUE(screen);
  EXPECT_EQ(TopModal(), "minigame_wardrobe");
  ASSERT_EQ(screen->getClothes().size(), 5u);
  EXPECT_NE(screen->getCloth(), screen->getWantedCloth());
  ASSERT_TRUE(screen->getActorAnimation());
  EXPECT_EQ(screen->getActorAnimation()->getCurrentAnimationName(), swtString("wardrobe"));
  screen->setClothes(0, 4);
  EXPECT_EQ(screen->getMood(), 3) << "one press apart, yet the plain distance";
  EXPECT_EQ(screen->getActorAnimation()->getCurrentFrame(), 3);
  EXPECT_EQ(Look(screen, "cloth"), "mara_mask");
  ASSERT_TRUE(Lua("gfn_minigameWardrobeRight()"));
  EXPECT_EQ(screen->getCloth(), 0);
  EXPECT_EQ(screen->getMood(), 0);
  EXPECT_EQ(screen->getActorAnimation()->getCurrentFrame(), 0);
  EXPECT_EQ(Look(screen, "cloth"), "nurse");
  ASSERT_TRUE(Lua("gfn_minigameWardrobeLeft()"));
  EXPECT_EQ(screen->getCloth(), 4);
  ASSERT_TRUE(Lua("gfn_minigameWardrobeLeft() gfn_minigameWardrobeLeft()"));
  EXPECT_EQ(screen->getMood(), 2);
  EXPECT_EQ(screen->getActorAnimation()->getCurrentFrame(), 2);
  Frames(3, 50);
  EXPECT_EQ(screen->getActorAnimation()->getCurrentFrame(), 2) << "the face stays on the mood's frame";
}

TEST_F(MinigameWardrobeTest, ThePerfectClothDressesTheActorAndLaterPressesChangeNothing) {
  clsSceneActor* mara = Actor(0);
  mara->setHearts(1.0f);
  wndMinigameWardrobe* screen = OpenFor(mara);
  ASSERT_TRUE(screen);
  screen->setClothes(1, 2);
  ASSERT_TRUE(Lua("gfn_minigameWardrobeLeft()"));
  EXPECT_EQ(screen->getMood(), 0);
  ASSERT_TRUE(Lua("gfn_minigameWardrobeDone()"));
  EXPECT_EQ(level->events, std::vector<int>{23});
  EXPECT_EQ(mara->getHalfHearts(), 6);
  EXPECT_EQ(mara->getClothName(), swtString("gown"));
  EXPECT_TRUE(Sent("DressEndState=0"));
  EXPECT_EQ(game->getPlayer()->getTrophieMakeupHairMinigame(), 0) << "the wardrobe counts no trophy";
  ASSERT_TRUE(Lua("gfn_minigameWardrobeRight() gfn_minigameWardrobeRight()"));
  EXPECT_EQ(screen->getCloth(), 1);
  FramesUntil([&] { return TopModal() != "minigame_wardrobe"; }, 200);
  EXPECT_EQ(level->closes, 1);
  EXPECT_EQ(wndMinigameWardrobe::currentActor, nullptr);
}

// The player's pick dresses the actor, wished or not: each game starts
// the actor in a cloth the wish is not, the player steps to another that is
// not the wish either and ends; the actor then wears the pick, on the floor
// too, and a second game dresses him again by its own pick.
TEST_F(MinigameWardrobeTest, TheActorWearsWhatThePlayerPickedNotTheWish) {
  const struct {
    int wanted, worn;
    const char* press;
    const char* picked;
  } games[] = {{1, 2, "gfn_minigameWardrobeRight()", "suit"}, {3, 1, "gfn_minigameWardrobeLeft()", "nurse"}};
  clsSceneActor* mara = Actor(0);
  for (const auto& g : games) {
    SCOPED_TRACE(g.picked);
    wndMinigameWardrobe* screen = OpenFor(mara);
    ASSERT_TRUE(screen);
    screen->setClothes(g.wanted, g.worn);
    ASSERT_TRUE(Lua(g.press));
    ASSERT_EQ(screen->getClothes()[size_t(screen->getCloth())], swtString(g.picked));
    ASSERT_NE(screen->getCloth(), screen->getWantedCloth());
    ASSERT_TRUE(Lua("gfn_minigameWardrobeDone()"));
    EXPECT_EQ(mara->getClothName(), swtString(g.picked));
    EXPECT_NE(mara->getClothName(), screen->getClothes()[size_t(g.wanted)]) << "dressed in the wish";
    // The floor draws the actor in it.
    swtAnimation* floor = mara->getActorAnimation();
    ASSERT_TRUE(floor && floor->getAnimationData());
    std::string drawn = "(no list)";
    for (const swtAnimationData::ASSETLIST* assets : floor->getAnimationData()->assetLists()) {
      if (assets->name != swtString("cloth")) continue;
      const int group = floor->getCurrentGroup(assets);
      drawn = group < 0 ? "(none)" : assets->textureGroups[size_t(group)]->getName().get_utf8();
    }
    EXPECT_EQ(drawn, g.picked);
    FramesUntil([&] { return TopModal() != "minigame_wardrobe"; }, 200);
  }
}

TEST_F(MinigameWardrobeTest, TheEndStateJoinsMoodsTwoAndThree) {
  const int expected[] = {0, 1, 2, 2};
  for (int mood = 0; mood < 4; ++mood) {
    wndMinigameWardrobe* screen = OpenFor(Actor(0));
    ASSERT_TRUE(screen) << mood;
    screen->setClothes(0, mood);
    States().clear();
    screen->done();
    EXPECT_TRUE(Sent("DressEndState=" + std::to_string(expected[mood]))) << mood;
    FramesUntil([&] { return TopModal() != "minigame_wardrobe"; }, 200);
  }
}

TEST_F(MinigameWardrobeTest, AnActorWithGlassesWearsThemForAPlayerWhoOwnsThem) {
  game->getPlayer()->setSpecialFeature(0, 1);
  clsSceneActor* jorek = Actor(1);
  jorek->setBeard(2);
  wndMinigameWardrobe* screen = OpenFor(jorek);
  ASSERT_TRUE(screen);
  EXPECT_EQ(Look(screen, "glasses"), "glasses");
  EXPECT_EQ(Look(screen, "beard"), "jorek_id2");
  EXPECT_EQ(Look(screen, "head"), "jorek");
  EXPECT_EQ(screen->getClothes()[0], swtString("suit")) << "a man takes the set's clothes for men";
}

TEST_F(MinigameWardrobeTest, TheTutorialShowsOncePerProfile) {
  clsSceneActor* mara = Actor(0);
  ASSERT_TRUE(OpenFor(mara));
  EXPECT_EQ(level->tutorials, std::vector<std::string>{"tutorial/minigame_wardrobe.txt"});
  ASSERT_TRUE(Lua("gfn_minigameWardrobeDone()"));
  FramesUntil([&] { return TopModal() != "minigame_wardrobe"; }, 200);
  ASSERT_TRUE(OpenFor(mara));
  EXPECT_EQ(level->tutorials.size(), 1u);
}

TEST_F(MinigameWardrobeTest, SetsWithTooFewClothesPlayOnWhatTheyHave) {
  dtSet sample = game->getLocationData()->sets.at(0);
  dtSet single;
  single.clothesWoman = {"gown"};
  dtSet none;
  struct Case {
    const char* what;
    dtSet* set;
    size_t clothes;
    size_t warned;
  } cases[] = {{"the sample's set", &sample, 5, 0},
               {"a single cloth", &single, 1, 1},
               {"no clothes", &none, 0, 1},
               {"no set", nullptr, 0, 1}};
  for (const Case& c : cases) {
    level->set = c.set;
    zvtest::DebugCapture log;
    wndMinigameWardrobe* screen = OpenFor(Actor(0));
    ASSERT_TRUE(screen) << c.what;
    ASSERT_EQ(screen->getClothes().size(), c.clothes) << c.what;
    EXPECT_EQ(log.Count("clothes for 5 places"), c.warned) << c.what;
    if (c.clothes > 1) {
      EXPECT_NE(screen->getCloth(), screen->getWantedCloth()) << c.what;
    } else {
      EXPECT_EQ(screen->getMood(), 0) << c.what;
    }
    ASSERT_TRUE(Lua("gfn_minigameWardrobeRight() gfn_minigameWardrobeLeft() gfn_minigameWardrobeLeft()"));
    EXPECT_GE(screen->getCloth(), 0) << c.what;
    EXPECT_LE(screen->getCloth(), int(c.clothes > 0 ? c.clothes - 1 : 0)) << c.what;
    Frames(2, 50);
    ASSERT_TRUE(Lua("gfn_minigameWardrobeDone()"));
    FramesUntil([&] { return TopModal() != "minigame_wardrobe"; }, 200);
  }
}

// A cloth of the set that the actor's figure has no picture of would be
// drawn as the cloth worn before it, in the wish and on the actor alike: it
// is left out of the game, with a line naming it.
TEST_F(MinigameWardrobeTest, AClothTheActorsFigureCannotWearIsNotOffered) {
  dtSet odd;
  odd.clothesWoman = {"nurse", "gown", "sequins", "dress", "blouse"};
  level->set = &odd;
  zvtest::DebugCapture log;
  wndMinigameWardrobe* screen = OpenFor(Actor(8));
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->getClothes(), (std::vector<swtString>{"nurse", "gown", "dress", "blouse"}));
  EXPECT_EQ(log.Count("no cloth \"sequins\""), 1u) << log.Text();
  // Each step of the buttons puts on a cloth of its own.
  std::vector<std::string> worn;
  for (int press = 0; press < 4; ++press) {
    ASSERT_TRUE(Lua("gfn_minigameWardrobeRight()"));
    worn.push_back(Look(screen, "cloth"));
  }
  std::sort(worn.begin(), worn.end());
  EXPECT_EQ(worn, (std::vector<std::string>{"blouse", "dress", "gown", "nurse"}));
  ASSERT_TRUE(Lua("gfn_minigameWardrobeDone()"));
  FramesUntil([&] { return TopModal() != "minigame_wardrobe"; }, 200);
}

TEST_F(MinigameWardrobeTest, WithoutAnActorTheScreenSaysSoAndStillCloses) {
  zvtest::DebugCapture log;
  wndMinigameWardrobe* screen = OpenFor(nullptr);
  ASSERT_TRUE(screen);
  EXPECT_EQ(log.Count("no actor to dress"), 1u);
  EXPECT_FALSE(screen->getActorAnimation());
  Frames(2, 50);
  ASSERT_TRUE(Lua("gfn_minigameWardrobeRight() gfn_minigameWardrobeDone()"));
  FramesUntil([&] { return TopModal() != "minigame_wardrobe"; }, 20);
  EXPECT_EQ(level->closes, 1);
}

}  // namespace
