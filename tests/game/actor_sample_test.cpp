// An actor built from the sample game's data and its shared animation sets
// in the built bundle: the looks it derives from its role and actor records.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actor_looks.h"
#include "floor_level_double.h"
#include "game/base/cls_object_color.h"
#include "game/data/dt_game_records.h"
#include "game/gm_spindrell.h"
#include "game/scene/cls_scene_actor.h"
#include "game_data_fixture.h"
#include "minigame/wnd_minigame_female.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/anim/swt_animation_data.h"
#include "razu5/display/swt_texture_group.h"
#include "zv/game_state.h"

namespace {

class ActorSampleTest : public zvtest::GameDataFixture {
 protected:
  void SetUp() override {
    // Set ahead of the base SetUp, so that the path is already in place when the fixture is built
    // up.
    bundle = ZV_BUNDLE_DIR;
    GameDataFixture::SetUp();
    Game().loadGameSettings("config.xml");
    Game().loadLocationSettings(0);
    // The application owns the game from here on.
    swtApplication::mInstance->setGame(game.release());
  }
  // The cast is unchecked and relies on SetUp having installed a gmSpindrell.
  gmSpindrell& TheGame() { return *static_cast<gmSpindrell*>(swtApplication::mInstance->getGame()); }

  static std::string Look(clsSceneActor& a, const char* list) { return zvtest::ActorLook(a, list); }
};

TEST_F(ActorSampleTest, Role1Actor4ShowsTheLooksItsRecordsName) {
  // Opened before the actor is built, so that the last check also covers messages logged by the
  // constructor.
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
  // This "none" is the name of a look in the set. ActorLook returns "(none)", with brackets, when
  // the group shows no look at all.
  EXPECT_EQ(Look(a, "beard"), "none");
  EXPECT_EQ(Look(a, "glasses"), "none");
  EXPECT_EQ(a.getCurrentAnimation(), swtString("stand_front_idle"));

  // A hair style is named by its number alone, "id3", while a beard also carries the actor's name,
  // as in name + "_id1". Clothes are chosen directly by look name.
  a.setHair(3);
  EXPECT_EQ(Look(a, "hair"), "id3");
  a.setBeard(1);
  EXPECT_EQ(Look(a, "beard"), name + "_id1");
  a.setCloth("gown");
  EXPECT_EQ(Look(a, "cloth"), "gown");
  EXPECT_EQ(log.Text().find("actor:"), std::string::npos) << log.Text();
}

TEST_F(ActorSampleTest, ClothesHairAndBeardsAreMaskLayersThePalettesColoursTint) {
  dtRoles* role = TheGame().getDataRol(1);
  ASSERT_NE(role, nullptr);
  clsSceneActor a(role, TheGame().getDataActor(role->actorId), 0, false);
  ASSERT_NE(a.getActorAnimation(), nullptr);
  ASSERT_FALSE(TheGame().dataColors.empty());
  const dtColors& colour = TheGame().dataColors.back();
  a.setColor(&TheGame().dataColors.back());
  // The palette stores components from 0 to 255 and the player works from 0 to 1, so 51 becomes
  // 0.2.
  const QL51::TColor expected(float(colour.r) / 255.0f, float(colour.g) / 255.0f, float(colour.b) / 255.0f, 1.0f);
  swtAnimation* player = a.getActorAnimation();
  int tinted = 0;
  for (const swtAnimationData::ANIMATION* animation : player->getAnimationData()->animations()) {
    for (const swtAnimationData::LAYER* layer : animation->layers) {
      const std::string name = layer->name.get_utf8();
      const bool mask = name == "cloth" || name == "hair" || name == "beard";
      // Checks both directions: the three named layers must be masks, and no other layer may be
      // one.
      EXPECT_EQ(layer->mask, mask) << animation->name.get_utf8() << " " << name;
      if (name != "cloth") continue;
      const QL51::TColor tint = player->getLayerColor(layer);
      EXPECT_NEAR(tint.r, expected.r, 1e-4);
      EXPECT_NEAR(tint.g, expected.g, 1e-4);
      EXPECT_NEAR(tint.b, expected.b, 1e-4);
      ++tinted;
    }
  }
  // An animation without a "cloth" layer would slip through the loop unchecked. It would leave the
  // count below the number of animations and fail here.
  EXPECT_EQ(tinted, int(player->getAnimationData()->animations().size())) << "every animation shows the clothes";
}

// The hair station's styles are drawn white for the colour they are given:
// an actress given a style without a dye wears it in her own colour, not
// white, and a dye she was given stays with the next style.
TEST_F(ActorSampleTest, AnActressGivenAStyleWearsItInHerOwnColourUntilDyed) {
  dtActors* kesti = TheGame().getDataActor(8);
  ASSERT_TRUE(kesti && kesti->genre == 0);
  // Role and actor are separate arguments, so actor 8 can be tried in role 1 whichever actor that
  // role names.
  clsSceneActor a(TheGame().getDataRol(1), kesti, 0, false);
  swtAnimation* player = a.getActorAnimation();
  ASSERT_NE(player, nullptr);
  // Looks at the first animation only. Without a "hair" layer it returns black, which the white
  // expected first can't match.
  auto hairTint = [&] {
    for (const swtAnimationData::LAYER* layer : player->getAnimationData()->animations().front()->layers) {
      if (layer->name == swtString("hair")) return player->getLayerColor(layer);
    }
    return QL51::TColor(0, 0, 0, 0);
  };
  auto expectTint = [&](const QL51::TColor& want, const char* when) {
    const QL51::TColor tint = hairTint();
    EXPECT_NEAR(tint.r, want.r, 1e-4) << when;
    EXPECT_NEAR(tint.g, want.g, 1e-4) << when;
    EXPECT_NEAR(tint.b, want.b, 1e-4) << when;
  };
  // White leaves the drawn colours as they are, so her own hair counts as untinted until a style
  // is set.
  expectTint(QL51::TColor(1, 1, 1, 1), "her own hair, drawn in its colour");
  a.setHair(2);
  expectTint(kesti->hairColor, "a style, no dye");
  // The dye is set before the style changes. Setting style 3 must therefore keep entry 1 of
  // colorHair and not fall back to the hair colour in her record.
  a.setHairColor(1);
  a.setHair(3);
  expectTint(wndMinigameFemale::colorHair[1], "the next style keeps the dye");
}

// Kept outside the handler because it is read after the registry has been deleted.
std::vector<std::string> gActorStates;

// Keeps every game state the actors send.
class ActorStateRecorder : public TGameStateHandler {
 public:
  bool SetState(const char* key, const char* value) override {
    gActorStates.push_back(std::string(key) + "=" + value);
    return false;
  }
};

TEST_F(ActorSampleTest, FilmingSendsTheMoveRecord) {
  QL51::TGameState::RegisterHandler(new ActorStateRecorder());
  gActorStates.clear();
  zvtest::ActorLevelDouble level;
  zvtest::ActorPlaceDouble chair(SCENE_ITEM_ACTOR_CHAIR, 200, 300);
  dtRoles* role = TheGame().getDataRol(1);
  ASSERT_NE(role, nullptr);
  // A copy, so that the changed patience doesn't reach the game's own record.
  dtActors actor = *TheGame().getDataActor(role->actorId);
  actor.patience = 1000;
  dtColors colour;
  colour.id = 3;
  clsSceneActor mara(role, &actor, 3, false);
  mara.setColor(&colour);
  mara.gotoChair(200, 300);
  mara.setCurrentPlace(&chair);
  // Twenty steps of 100 make 2000, which the record reports as 2 whole seconds.
  for (int t = 0; t < 2000; t += 100) mara.update(100);
  dtColors other = colour;
  other.id = 9;
  // The script's colour has id 9 and the actor's has id 3, so giving it counts as one wrong script
  // and marks the script colour as wrong.
  clsObjectColor script("", "", &other);
  mara.giveScript(&script);
  // Taken before filming starts. The integer division drops an odd half: 7 half hearts count as 3
  // whole ones.
  const int wholeHearts = mara.getHalfHearts() / 2;
  mara.startFilming();
  QL51::TGameState::Delete();
  ASSERT_FALSE(gActorStates.empty()) << "no game state registry";
  std::vector<std::string> values;
  bool inRecord = false;
  // Collects only the values sent between the begin and end marks of "ActorMove". The prefix
  // "add-value=" is 10 characters long, so substr(10) leaves the bare value.
  for (const std::string& s : gActorStates) {
    if (s == "begin-status=ActorMove")
      inRecord = true;
    else if (s == "end-status=ActorMove")
      inRecord = false;
    else if (inRecord && s.rfind("add-value=", 0) == 0)
      values.push_back(s.substr(10));
  }
  // An ASSERT, because the checks below index as far as 21 and would read past the end of a
  // shorter list.
  ASSERT_EQ(values.size(), 22u);
  // The game counts levels from 0 and the record from 1.
  EXPECT_EQ(values[0], std::to_string(TheGame().getCurrentLocationLevel() + 1)) << "level number";
  EXPECT_EQ(values[1], "1") << "scene count";
  EXPECT_EQ(values[2], "3") << "cast index";
  EXPECT_EQ(values[3], "1") << "one wrong script";
  EXPECT_EQ(values[4], "2") << "whole seconds at the chair wanting the script";
  EXPECT_EQ(values[5], "1") << "script colour wrong";
  EXPECT_EQ(values[12], "-1");
  EXPECT_EQ(values[21], "0");
  // The heart counter is looked up in the whole log and not among the record's values. With 4
  // whole hearts the entry is "CustomerHeart_4=1".
  const std::string counter = "CustomerHeart_" + std::to_string(wholeHearts) + "=1";
  EXPECT_NE(std::find(gActorStates.begin(), gActorStates.end(), counter), gActorStates.end()) << counter;
}

}  // namespace
