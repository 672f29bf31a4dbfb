// The star chair on the real level of the sample location: a star actor
// who wants a chair, dragged onto the free star chair, sits there, the
// second time as the first; an actor who is no star, dropped there, stays
// where she was.
#include <gtest/gtest.h>

#include <string>

#include "game/base/cls_furniture.h"
#include "game/scene/cls_scene_actor.h"
#include "level_floor_fixture.h"

namespace zvtest {
namespace {

class StarChairDropTest : public LevelFloorTest {
 protected:
  // The actor picked up where she is drawn (an actor who waits for help is
  // not picked up but served: she is taken while she wants the hair
  // station), wanting a chair by the time she is let go over the place,
  // and a star then when `star` says so.
  void DragOnto(clsLevel* l, clsSceneActor* actor, clsFurniture* place, bool star) {
    actor->setState(clsSceneActor::STATE_HAIR);
    l->onMouseDown(int(actor->getX()), int(actor->getY()));
    ASSERT_EQ(l->getGrabbed(), actor);
    actor->setState(clsSceneActor::STATE_CHAIR);
    if (star) actor->setStarActor(true);
    l->onMouseMove(int(place->getX()), int(place->getY()));
    l->onMouseUp(int(place->getX()), int(place->getY()));
    EXPECT_EQ(l->getGrabbed(), nullptr);
  }
};

TEST_F(StarChairDropTest, AStarActorDroppedOnTheFreeStarChairSitsThereAndOneWhoIsNoStarDoesNot) {
  // The level played twice, the second time as the first.
  for (int play = 1; play <= 2; ++play) {
    SCOPED_TRACE("play " + std::to_string(play));
    RecordingLevel* l = Start(0);
    ASSERT_EQ(l->getStarChairs().size(), 1u);
    clsFurniture* chair = l->getStarChairs().front();
    clsSceneActor* actor = ActorInState(clsSceneActor::STATE_SCRIPT, 60000);
    ASSERT_NE(actor, nullptr);
    ASSERT_TRUE(chair->isFreeToUse());

    // No star: dropped on the star chair, she stays in her own.
    clsActorPlace* own = actor->getCurrentPlace();
    ASSERT_NE(own, nullptr);
    DragOnto(l, actor, chair, false);
    EXPECT_EQ(actor->getCurrentPlace(), own) << "an actor who is no star took the star chair";
    EXPECT_TRUE(chair->isFreeToUse());

    // A star who wants a chair, taken from her chair, sits on it: another
    // actor, as the one dropped goes back to her chair.
    clsSceneActor* star = nullptr;
    RunUntil(
        [&] {
          for (clsSceneActor* other : l->getActors()) {
            if (other != actor && other->getState() == clsSceneActor::STATE_SCRIPT && !other->isWorking()) star = other;
          }
          return star != nullptr;
        },
        60000);
    ASSERT_NE(star, nullptr);
    ASSERT_TRUE(chair->isFreeToUse());
    actor = star;
    DragOnto(l, actor, chair, true);
    EXPECT_EQ(actor->getCurrentPlace(), l->placeOf(chair));
    EXPECT_FALSE(chair->isFreeToUse()) << "the chair holds her";
    // She walks over and stays there.
    Run(2000);
    EXPECT_EQ(actor->getCurrentPlace(), l->placeOf(chair));
  }
}

}  // namespace
}  // namespace zvtest
