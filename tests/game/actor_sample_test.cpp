// An actor built from the sample game's data and its shared animation sets
// in the built bundle: the looks it derives from its role and actor records.
#include <gtest/gtest.h>

#include <string>

#include "game/data/dt_game_records.h"
#include "game/gm_spindrell.h"
#include "game/scene/cls_scene_actor.h"
#include "game_data_fixture.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/anim/swt_animation_data.h"
#include "razu5/display/swt_texture_group.h"

namespace {

class ActorSampleTest : public zvtest::GameDataFixture {
 protected:
  void SetUp() override {
    bundle = ZV_BUNDLE_DIR;
    GameDataFixture::SetUp();
    Game().loadGameSettings("config.xml");
    Game().loadLocationSettings(0);
    // The application owns the game from here on.
    swtApplication::mInstance->setGame(game.release());
  }
  gmSpindrell& TheGame() { return *static_cast<gmSpindrell*>(swtApplication::mInstance->getGame()); }

  static std::string Look(clsSceneActor& a, const char* list) {
    swtAnimation* player = a.getActorAnimation();
    for (const swtAnimationData::ASSETLIST* assets : player->getAnimationData()->assetLists()) {
      if (assets->name != swtString(list)) continue;
      const int g = player->getCurrentGroup(assets);
      return g < 0 ? "(none)" : assets->textureGroups[size_t(g)]->getName().get_utf8();
    }
    return "(no list)";
  }
};

TEST_F(ActorSampleTest, Role1Actor4ShowsTheLooksItsRecordsName) {
  zvtest::DebugCapture log;
  dtRoles* role = TheGame().getDataRol(1);
  ASSERT_NE(role, nullptr);
  dtActors* actor = TheGame().getDataActor(role->actorId);
  ASSERT_NE(actor, nullptr);
  clsSceneActor a(role, actor, 0, false);
  ASSERT_NE(a.getActorAnimation(), nullptr);
  const std::string name = actor->name.get_utf8();
  EXPECT_EQ(Look(a, "cloth"), name + "_mask");
  EXPECT_EQ(Look(a, "hair"), name);
  EXPECT_EQ(Look(a, "head"), name);
  EXPECT_EQ(Look(a, "male"), actor->body.get_utf8());
  EXPECT_EQ(Look(a, "beard"), "none");
  EXPECT_EQ(Look(a, "glasses"), "none");
  EXPECT_EQ(a.getCurrentAnimation(), swtString("stand_front_idle"));

  a.setHair(3);
  EXPECT_EQ(Look(a, "hair"), "id3");
  a.setBeard(1);
  EXPECT_EQ(Look(a, "beard"), name + "_id1");
  a.setCloth("gown");
  EXPECT_EQ(Look(a, "cloth"), "gown");
  EXPECT_EQ(log.Text().find("actor:"), std::string::npos) << log.Text();
}

}  // namespace
