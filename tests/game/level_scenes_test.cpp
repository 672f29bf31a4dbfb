// The season finale of the sample location (level 10 ends with the climax
// scene 9999): the level dresses the climax scene from the climax screen's
// choices when it is built, and when the scene comes on the set it switches
// to the finale's settings, shows the banner, the text and the animation.
#include <gtest/gtest.h>

#include <map>

#include "game/base/cls_text.h"
#include "game/profile/role_cast.h"
#include "gui/wnd_casting.h"
#include "razu5/anim/swt_animation.h"
#include "level_fixture.h"
#include "support/debug_capture.h"

namespace zvtest {
namespace {

constexpr int kFinaleLevel = 9;

class LevelScenesTest : public LevelTest {
 protected:
  void TearDown() override {
    wndClimaxScene::rol1Id = wndClimaxScene::rol2Id = wndClimaxScene::giftId = -1;
    LevelTest::TearDown();
  }
  const dtScenes* Climax() {
    for (const dtLevelScene& entry : g->getLocationData()->levels[kFinaleLevel].scenes) {
      if (entry.id == clsLevel::CLIMAX_SCENE_ID) return entry.scene;
    }
    return nullptr;
  }
  std::vector<int> PropIds() {
    std::vector<int> ids;
    for (const dtScenesProps& prop : Climax()->props) ids.push_back(prop.id);
    return ids;
  }
};

TEST_F(LevelScenesTest, TheClimaxSceneIsDressedFromTheClimaxScreensChoices) {
  wndClimaxScene::rol1Id = 2;
  wndClimaxScene::rol2Id = 0;
  wndClimaxScene::giftId = 1;
  std::srand(5);
  clsLevel* l = Make(kFinaleLevel);
  ASSERT_FALSE(l->isRefused());
  EXPECT_TRUE(g->getLevelResult().seasonFinale);
  const dtScenes* scene = Climax();
  ASSERT_TRUE(scene);
  // The leads in the first two colours of the ordinary scenes (scene 3:
  // colours 1 then 0), filled up to "actors" 3 from the role table.
  ASSERT_EQ(scene->roles.size(), 3u);
  const int expected[3][3] = {{2, 0, 1}, {0, 1, 0}, {1, 2, 1}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(scene->roles[i].id, expected[i][0]) << i;
    EXPECT_EQ(scene->roles[i].pos, expected[i][1]) << i;
    EXPECT_EQ(scene->roles[i].color, expected[i][2]) << i;
    EXPECT_TRUE(scene->roles[i].rol && scene->roles[i].colorData) << i;
  }
  // Two props r and 3 - r, drawn with the seeded random: the same again.
  const std::vector<int> props = PropIds();
  ASSERT_EQ(props.size(), 2u);
  EXPECT_EQ(props[0] + props[1], 3);
  std::srand(5);
  wndClimaxScene::setIndex = -1;
  Make(kFinaleLevel);
  EXPECT_EQ(PropIds(), props);
  // Each climax role has its actor, waiting for the finale.
  int climaxActors = 0;
  for (clsSceneActor* actor : level->getActors()) climaxActors += actor->getAssignedSceneId() == 9999 ? 1 : 0;
  EXPECT_EQ(climaxActors, 3);
}

TEST_F(LevelScenesTest, WithoutChosenLeadsTheRoleTableCastsThemWithALine) {
  DebugCapture capture;
  clsLevel* l = Make(kFinaleLevel);
  ASSERT_FALSE(l->isRefused());
  EXPECT_EQ(capture.Count("has no leading role"), 2u) << capture.Text();
  const dtScenes* scene = Climax();
  ASSERT_EQ(scene->roles.size(), 3u);
  EXPECT_EQ(scene->roles[0].id, 0);
  EXPECT_EQ(scene->roles[1].id, 1);
  EXPECT_EQ(scene->roles[2].id, 2);
}

// Roles the player has not cast yet (a bonus level can bring a later
// studio's roles first) are played by their casting's default actors, and
// no face plays two roles, whoever the player cast in the others.
TEST_F(LevelScenesTest, RolesNobodyCastArePlayedByActorsOfTheirOwn) {
  struct Case {
    const char* what;
    int leadActor;  // -1: the lead too is uncast
  };
  for (const Case& c : {Case{"nobody cast", -1}, Case{"the lead cast as the second lover's default", 4}}) {
    SCOPED_TRACE(c.what);
    for (int r = 0; r < wndCasting::kRoles; ++r) g->getPlayer()->setActorForRol(r, -1);
    g->getPlayer()->setActorForRol(0, c.leadActor);
    clsLevel* l = Make(kFinaleLevel);
    ASSERT_FALSE(l->isRefused());
    std::map<int, int> actorOfRole;
    for (clsSceneActor* actor : l->getActors()) {
      ASSERT_TRUE(actor->getDataRol() && actor->getDataActor());
      actorOfRole[actor->getDataRol()->id] = actor->getDataActor()->id;
    }
    ASSERT_GE(actorOfRole.size(), 2u);
    std::map<int, int> roleOfActor;
    for (const auto& [role, actor] : actorOfRole) {
      if (role >= 100) continue;
      const auto [it, fresh] = roleOfActor.emplace(actor, role);
      EXPECT_TRUE(fresh) << "actor " << actor << " plays roles " << it->second << " and " << role;
      if (c.leadActor == -1) {
        EXPECT_EQ(actor, gmCast::kDefaultActor[role]) << "role " << role;
      }
    }
    if (c.leadActor != -1) {
      EXPECT_EQ(actorOfRole[0], c.leadActor);
    }
  }
}

TEST_F(LevelScenesTest, TheFinaleOnTheSetTakesItsOwnSettingsAndShowsTheBanner) {
  wndClimaxScene::rol1Id = 1;
  wndClimaxScene::rol2Id = 2;
  clsLevel* l = Make(kFinaleLevel);
  l->onStart();
  l->skipTutorialButton();
  EXPECT_EQ(l->getCurrentSceneId(), 3);
  EXPECT_EQ(l->getCriticInterval(), 0);
  std::vector<int> patience;
  for (clsSceneActor* actor : l->getActors()) {
    if (actor->getAssignedSceneId() == 9999) patience.push_back(actor->getActorPatience());
  }
  // Scenes 4 and 5, then the finale.
  l->prepareNextSceneSet();
  l->prepareNextSceneSet();
  EXPECT_FALSE(screen->Called("finale"));
  const size_t texts = l->getTexts().size();
  l->prepareNextSceneSet();
  EXPECT_EQ(l->getCurrentSceneId(), 9999);
  EXPECT_TRUE(screen->Called("finale"));
  EXPECT_EQ(l->getTexts().size(), texts + 1);
  EXPECT_EQ(l->getCriticInterval(), 30000);
  EXPECT_EQ(l->getCriticTimer(), 30000);
  EXPECT_EQ(l->getFanInterval(), 40000);
  size_t i = 0;
  int stars = 0;
  for (clsSceneActor* actor : l->getActors()) {
    if (actor->getAssignedSceneId() != 9999) continue;
    ASSERT_LT(i, patience.size());
    EXPECT_EQ(actor->getActorPatience(), int(float(patience[i++]) * 1.5f));
    stars += actor->isStarActor() ? 1 : 0;
  }
  EXPECT_EQ(stars, 1);
  EXPECT_TRUE(l->getSceneQueue().empty());
  // The clapperboard comes for its moment and goes, for good, while the
  // finale is still being prepared.
  const swtAnimation* board = l->getClimaxSceneAnim();
  ASSERT_TRUE(board);
  EXPECT_TRUE(board->isVisible());
  Run(2000);
  EXPECT_TRUE(board->isVisible()) << "gone before its moment";
  Run(4000);
  EXPECT_FALSE(board->isVisible()) << "it stays over the set";
  Run(10000);
  EXPECT_FALSE(board->isVisible());
  EXPECT_EQ(l->getCurrentSceneId(), 9999);
}

TEST_F(LevelScenesTest, AnOrdinaryLevelKeepsItsLevelsSettings) {
  clsLevel* l = Make(1);
  l->onStart();
  EXPECT_FALSE(g->getLevelResult().seasonFinale);
  l->prepareNextSceneSet();
  EXPECT_FALSE(screen->Called("finale"));
  EXPECT_EQ(l->getCriticInterval(), 0);
}

}  // namespace
}  // namespace zvtest
