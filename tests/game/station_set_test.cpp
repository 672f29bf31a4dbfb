// The scene set through the level double: a scene from idle through
// preparing (blinking outlines of its props), ready (the camera waiting for
// the hungry man), filming for his time, the score weighted by hearts,
// untidy and tidying back to idle and the next scene; the star role, props
// dropped twice or not needed, actors who leave, and scenes naming props
// the set lacks.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/scene/cls_object_repair.h"
#include "game/scene/cls_scene_hungryman.h"
#include "game/scene/cls_scene_set.h"
#include "station_fixture.h"
#include "support/debug_capture.h"

namespace {

// Provides one set with a lamp, two roles and a scene that needs all of them, and takes it through
// idle, preparing, ready, filming, untidy and tidying. The set works on its own copy of the scene
// and strikes out roles and props as they are dealt with, so the record in the fixture can be
// given to another set afterwards. Roles and actor records are held in vectors here and handed out
// by pointer, so those vectors must not be resized during a test. What the set tells the outside
// is read from the level double's scores, calls and sounds.
class SetTest : public zvtest::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    HungrymanArt();
    Image("set_look", 200, 100, kGreen);
    Image("lamp", 10, 30, kYellow);
    Image("lamp_mask", 10, 30, kWhite);
    Image("actor_silhouette", 10, 20, kWhite);
    Figure(clsSceneSet::FILE_LOSE_SCENE, "lose_sheet", 20, 20, {{"lose_scene", 3}, {"finish_scene", 3}});
    clsSceneHungryman::ASSET_NAME = "gpx/characters/hal/hal.anibin;stand";
    clsSceneHungryman::LEVEL = 0;
    // With level 0 set above, this entry is the filming time that the frame count in the whole
    // scene test is worked out from.
    clsSceneHungryman::TIME_FILM[0] = 2000;

    dtItems lamp;
    lamp.name = "lamp";
    lamp.type = SCENE_ITEM_PROP;
    lamp.gpx = "lamp";
    lamp.mask = "lamp_mask";
    game->locationData.items = {lamp};
    set.gpx = "set_look";
    dtSetProp prop;
    prop.name = "lamp";
    prop.scenex = -50;
    prop.sceney = 10;
    set.props = {prop};
    // Each mark is a position number followed by an offset from the set. Position 1 has two marks,
    // and the later one, 30, 5, is the one that counts.
    set.actors = {dtSetActor{0, -20, 0}, dtSetActor{1, 20, 0}, dtSetActor{1, 30, 5}};
    roles = {dtRoles{0, swtString("hero"), 0, 0}, dtRoles{1, swtString("villain"), 0, 1}};
    actors.resize(2);
    actors[0].id = 10;
    actors[1].id = 11;
    scene.sceneId = 7;
    scene.roles = {Role(0, 0), Role(1, 1)};
    // The number is an index into the set's own list of props, so 0 means the lamp.
    scene.props = {dtScenesProps{0}};
    Image("set_furniture", 50, 50, kBlue);
    // The furniture has a picture of its own, so a test can tell whether the set's look has taken
    // its place.
    type = Furniture(SCENE_ITEM_SCENE_SET, {"set_furniture"});
  }
  static dtScenesRoles Role(int id, int pos) {
    dtScenesRoles r;
    r.id = id;
    r.pos = pos;
    return r;
  }
  std::unique_ptr<clsSceneSet> MakeSet() {
    std::unique_ptr<clsSceneSet> s(new clsSceneSet(&set, level.get(), Placement(type, 0, nullptr, 400, 300)));
    s->setKind(SCENE_ITEM_SCENE_SET);
    s->setPosition(400, 300);
    return s;
  }
  // The index picks the role and the actor record together, so the hero has the actor id 10 and
  // the villain 11.
  std::unique_ptr<zvtest::StationActor> Actor(int role) {
    std::unique_ptr<zvtest::StationActor> a(new zvtest::StationActor(&roles[size_t(role)]));
    a->actor = &actors[size_t(role)];
    a->setHearts(3.0f);
    return a;
  }
  // Props are matched by this name and not by their picture. The lamp goes into the level's object
  // list, and tests do not delete it themselves.
  clsObject* Lamp() {
    clsObject* lamp = new clsObject(swtString("lamp"));
    lamp->setName("lamp");
    lamp->setKind(SCENE_ITEM_PROP);
    level->addToObjectList(lamp);
    return lamp;
  }

  dtSet set;
  std::vector<dtRoles> roles;
  std::vector<dtActors> actors;
  dtScenes scene;
  dtFurnitures* type = nullptr;
};

TEST_F(SetTest, AWholeSceneFromIdleThroughFilmingAndTidyingToTheNextScene) {
  std::unique_ptr<clsSceneSet> s = MakeSet();
  clsObjectRepair* camera = new clsObjectRepair(swtString("camera"), swtString("silhouette"));
  camera->setKind(SCENE_ITEM_CAMERA);
  level->addToObjectList(camera);
  clsSceneHungryman hal;
  hal.setSleepTimer(100000);
  s->setCamera(camera);
  s->setHungryman(&hal);
  // Stands in for the level's part when the hungry man finishes: the set is told to film its scene
  // and the camera stops waiting. Without it the set would stay in filming.
  level->onFilmed = [&] {
    s->filmScene();
    camera->setRepair();
  };
  EXPECT_EQ(s->getAssetName().get_utf8(), std::string("set_look")) << "the set record's look";

  s->setDataScenes(&scene);
  ASSERT_EQ(s->getState(), clsSceneSet::STATE_PREPARING);
  ASSERT_EQ(s->getSetObjects().size(), 1u);
  clsObject* outline = s->getSetObjects()[0];
  EXPECT_TRUE(outline->isBlink());
  // The lamp's offset of -50, 10 from the set at 400, 300 gives 350, 310.
  EXPECT_EQ(outline->getX(), 350);
  EXPECT_EQ(outline->getY(), 310);

  std::unique_ptr<zvtest::StationActor> hero = Actor(0), villain = Actor(1);
  villain->setHearts(2.5f);
  EXPECT_TRUE(s->needActor(hero.get()));
  EXPECT_TRUE(s->placeActor(hero.get()));
  EXPECT_FALSE(s->placeActor(hero.get())) << "the role is taken";
  EXPECT_EQ(hero->getLastX(), 380);
  EXPECT_TRUE(s->placeActor(villain.get()));
  EXPECT_EQ(villain->getLastX(), 430) << "the last mark of its position";
  EXPECT_EQ(villain->getLastY(), 305);
  // Both actors are in place, so only the missing lamp keeps the set from becoming ready.
  s->update(16);
  EXPECT_EQ(s->getState(), clsSceneSet::STATE_PREPARING) << "the prop is missing";

  clsObject* lamp = Lamp();
  EXPECT_TRUE(s->needProp(lamp));
  // The last missing piece makes the set ready within this call, with no update needed. The same
  // step marks the camera as waiting and tells the hungry man to stay awake.
  EXPECT_TRUE(s->placeProp(lamp));
  EXPECT_FALSE(lamp->isVisible());
  EXPECT_FALSE(outline->isVisible());
  EXPECT_EQ(s->getState(), clsSceneSet::STATE_READY);
  EXPECT_TRUE(camera->isBreak());
  EXPECT_TRUE(hal.isWaitingToFilm());

  // The level drops the hungry man on the camera.
  s->startFilming();
  hal.startFilming();
  hal.setWorkTime(clsSceneHungryman::filmTime());
  hal.setReparing(camera);
  ASSERT_EQ(s->getState(), clsSceneSet::STATE_FILMING);
  int frames = 0;
  // The hungry man is updated before the set, so the end of his work reaches the set in the same
  // frame. The limit of 1000 frames keeps a scene that never ends from hanging the test.
  while (s->getState() == clsSceneSet::STATE_FILMING && frames < 1000) {
    hal.update(16);
    s->update(16);
    ++frames;
  }
  // Rounded up, 2000 ms in frames of 16 make 125 frames.
  EXPECT_EQ(frames, (2000 + 15) / 16) << "filmed in the frame his time runs out";
  EXPECT_EQ(s->getState(), clsSceneSet::STATE_UNTIDY);
  EXPECT_EQ(s->getLoseSceneEffect()->getCurrentAnimationName().get_utf8(), std::string("finish_scene"));
  ASSERT_EQ(level->events(), (std::vector<int>{5, 6}));
  // The hearts of both actors are added, 3 + 2.5, and divided by 10, so this scene scores with a
  // factor of 0.55.
  EXPECT_FLOAT_EQ(level->scores[1].factor, (3.0f + 2.5f) / 10.0f);

  s->startTidyScene(false, 500);
  EXPECT_EQ(s->getState(), clsSceneSet::STATE_TIDYING);
  EXPECT_EQ(level->sounds.back(), 15);
  // The tidying time has to go below zero: after exactly 500 of 500 ms the set is still tidying,
  // and one more millisecond ends it.
  s->update(500);
  EXPECT_EQ(s->getState(), clsSceneSet::STATE_TIDYING) << "it ends below zero";
  s->update(1);
  EXPECT_EQ(s->getState(), clsSceneSet::STATE_IDLE);
  EXPECT_EQ(level->events(), (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(level->calls, (std::vector<std::string>{"sceneSetFilmed", "prepareNextSceneSet"}));
  EXPECT_TRUE(s->getSetObjects().empty());
  EXPECT_EQ(level->scoreTexts.size(), 3u);
}

TEST_F(SetTest, OnlyAnIdleSetTakesAScene) {
  std::unique_ptr<clsSceneSet> s = MakeSet();
  s->setDataScenes(&scene);
  dtScenes other;
  other.sceneId = 9;
  // The set is already preparing scene 7, so the second scene is dropped and not queued. Filming
  // is refused in this state too, which is why no score is written.
  s->setDataScenes(&other);
  EXPECT_EQ(s->getCurrentScene().sceneId, 7);
  s->startFilming();
  s->filmScene();
  EXPECT_EQ(s->getState(), clsSceneSet::STATE_PREPARING);
  EXPECT_TRUE(level->scores.empty());
}

TEST_F(SetTest, AnEmptySceneIsReadyInTheNextUpdateAndScoresFullWithoutActors) {
  std::unique_ptr<clsSceneSet> s = MakeSet();
  dtScenes empty;
  empty.sceneId = 3;
  s->setDataScenes(&empty);
  EXPECT_EQ(s->getState(), clsSceneSet::STATE_PREPARING);
  // Nothing is ever placed in an empty scene, so there is no placing call that could make it
  // ready; the check in update has to do it.
  s->update(16);
  EXPECT_EQ(s->getState(), clsSceneSet::STATE_READY);
  s->startFilming();
  s->filmScene();
  ASSERT_EQ(level->scores.size(), 1u);
  // With no actors there are no hearts to average, and the factor is a full 1 instead of a
  // division by zero.
  EXPECT_FLOAT_EQ(level->scores[0].factor, 1.0f);
}

TEST_F(SetTest, PropsNotNeededAreRefusedAndTwoOfOneItemFillInTurn) {
  // The same prop is wanted twice, so there are two outlines, and each lamp strikes out one entry.
  // The third lamp finds none left and is refused.
  scene.props = {dtScenesProps{0}, dtScenesProps{0}};
  std::unique_ptr<clsSceneSet> s = MakeSet();
  s->setDataScenes(&scene);
  clsObject* stranger = new clsObject(swtString("lamp"));
  // It looks like a lamp but has another name, and the name is what the set compares.
  stranger->setName("chair");
  level->addToObjectList(stranger);
  EXPECT_FALSE(s->placeProp(stranger));
  EXPECT_EQ(s->getSetObjects().size(), 2u);
  EXPECT_TRUE(s->placeProp(Lamp()));
  EXPECT_EQ(s->getCurrentScene().props.size(), 1u);
  EXPECT_TRUE(s->placeProp(Lamp()));
  EXPECT_TRUE(s->getCurrentScene().props.empty());
  EXPECT_FALSE(s->placeProp(Lamp()));
}

// The star is an actor for role 0, but in scene 7 the level names role 1 as the star role, and
// that one is open. When the level names role 5, which the scene does not have, the star is
// refused even though role 0 is still free. In a bonus level the ordinary rule applies and role 0
// is enough.
TEST_F(SetTest, AStarActorFitsOnlyTheLevelsStarRoleOutsideBonusLevels) {
  dtLevel data;
  data.starActorSceneId = 7;
  data.starActorRoleId = 1;
  level->dataLevel = &data;
  std::unique_ptr<clsSceneSet> s = MakeSet();
  s->setDataScenes(&scene);
  std::unique_ptr<zvtest::StationActor> star = Actor(0);
  star->star = true;
  EXPECT_TRUE(s->needActor(star.get())) << "the star role";
  // The set reads the level's data through the pointer on each call, so the change takes effect
  // without starting the scene again.
  data.starActorRoleId = 5;
  EXPECT_FALSE(s->needActor(star.get())) << "its own role does not fit";
  level->playingBonus = true;
  EXPECT_TRUE(s->needActor(star.get())) << "in a bonus level by its role";
}

TEST_F(SetTest, AnActorWhoLeavesBeforeTheSetLeavesASilhouetteOrCancelsTheScene) {
  scene.props.clear();
  std::unique_ptr<clsSceneSet> s = MakeSet();
  s->setDataScenes(&scene);
  std::unique_ptr<zvtest::StationActor> hero = Actor(0), villain = Actor(1);
  s->placeActor(hero.get());
  hero->state = clsStationActor::NEED_READY;
  villain->state = clsStationActor::NEED_GONE;
  // A gone actor's role is struck out like a filled one, and his mark is kept as an offset from
  // the set, 30, 5 and not 430, 305. Since the hero is there and no props are wanted, the set
  // becomes ready without the villain.
  s->placeGoneActor(villain.get());
  EXPECT_TRUE(s->getCurrentScene().roles.empty());
  ASSERT_EQ(s->getGoneMarks().size(), 1u);
  EXPECT_EQ(s->getGoneMarks()[0], QL51::TPoint(30, 5));
  EXPECT_EQ(s->getState(), clsSceneSet::STATE_READY);
  EXPECT_TRUE(s->isActorGone(11));
  EXPECT_FALSE(s->isActorGone(10));
  EXPECT_TRUE(level->calls.empty());

  std::unique_ptr<clsSceneSet> lonely = MakeSet();
  // Both roles are open again in this second set, because the first one only changed its own copy.
  // When both actors are gone nobody is left to film, and the scene is cancelled once.
  lonely->setDataScenes(&scene);
  zvtest::StationActor* gone = villain.get();
  lonely->placeGoneActor(gone);
  std::unique_ptr<zvtest::StationActor> heroGone = Actor(0);
  heroGone->state = clsStationActor::NEED_GONE;
  lonely->placeGoneActor(heroGone.get());
  EXPECT_EQ(level->calls, std::vector<std::string>{"cancelCurrentScene"});
}

TEST_F(SetTest, APropTheSetLacksIsReportedAndNotWaitedFor) {
  scene.roles.clear();
  // The set has a single prop, so only index 0 exists. 4 and -1 are each reported and left out,
  // and the one lamp is then enough to make the set ready.
  scene.props = {dtScenesProps{0}, dtScenesProps{4}, dtScenesProps{-1}};
  zvtest::DebugCapture lines;
  std::unique_ptr<clsSceneSet> s = MakeSet();
  s->setDataScenes(&scene);
  EXPECT_EQ(lines.Count("which the set does not have"), 2u);
  EXPECT_EQ(s->getCurrentScene().props.size(), 1u);
  EXPECT_TRUE(s->placeProp(Lamp()));
  EXPECT_EQ(s->getState(), clsSceneSet::STATE_READY);
}

TEST_F(SetTest, ARecolouredSetKeepsItsColourLayerOnTheSetsLook) {
  Image("set_mask", 200, 100, kWhite);
  // The mask belongs to the furniture's upgrade while the look comes from the set record, so this
  // checks that swapping the look does not lose the colour layer.
  type->upgrades[0].mask = "set_mask";
  clsSceneSet s(&set, level.get(), Placement(type, 0, Red(), 400, 300));
  EXPECT_EQ(s.getAssetName().get_utf8(), std::string("set_look"));
  ASSERT_NE(s.getColorLayer(), nullptr);
  zvtest::StationActor actor(&roles[0], Blue());
  s.setActor(&actor);
  EXPECT_EQ(s.getColor(), Blue());
  s.setPosition(64, 64);
  // Nothing is compared here: the point is that a set with both a look of its own and a colour
  // layer can be drawn.
  DrawAndRead([&] { s.render(); });
}

TEST_F(SetTest, ALostSceneLeavesTheSetUntidyWithTheLoseEffect) {
  std::unique_ptr<clsSceneSet> s = MakeSet();
  s->setDataScenes(&scene);
  s->clearProps();
  // True means that the scene was lost and picks lose_scene, where a filmed scene ends with
  // finish_scene. It works straight from preparing, without any filming.
  s->untidyScene(true);
  EXPECT_EQ(s->getState(), clsSceneSet::STATE_UNTIDY);
  EXPECT_EQ(s->getLoseSceneEffect()->getCurrentAnimationName().get_utf8(), std::string("lose_scene"));
  EXPECT_TRUE(s->getLoseSceneEffect()->isVisible());
  s->startTidyScene(true, 0);
  // Even a tidying time of 0 needs one update with some time in it, since it ends only below zero.
  // The effect is hidden again once the set is idle.
  s->update(1);
  EXPECT_EQ(s->getState(), clsSceneSet::STATE_IDLE);
  EXPECT_FALSE(s->getLoseSceneEffect()->isVisible());
}

}  // namespace
