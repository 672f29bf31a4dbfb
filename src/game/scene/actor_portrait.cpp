#include "game/scene/actor_portrait.h"

#include "game/scene/cls_scene_actor.h"
#include "game/scene/shared_look_pictures.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/anim/swt_animation_data.h"
#include "zv/renderer.h"

namespace {

// A head and shoulders are the top 5/18 of a standing figure: the figure
// is drawn 18/5 times as tall as the box.
const float kFigurePerBox = 18.0f / 5.0f;

}  // namespace

clsActorPortrait::clsActorPortrait() = default;

clsActorPortrait::~clsActorPortrait() {
  if (!mPlayer) return;
  clsSharedLookPictures::leave(mPlayer.get());
  clsSharedLookPictures::release(mPlayer.get());
}

bool clsActorPortrait::render(const clsSceneActor& actor, float x, float y, float halfWidth, float halfHeight) {
  const swtAnimation* figure = actor.getActorAnimation();
  swtAnimationData* data = figure ? figure->getAnimationData() : nullptr;
  if (!data || halfWidth <= 0 || halfHeight <= 0) return false;
  if (!mPlayer || mPlayer->getAnimationData() != data) {
    if (mPlayer) clsSharedLookPictures::leave(mPlayer.get());
    mPlayer.reset(new swtAnimation(data));
    clsSharedLookPictures::join(mPlayer.get());
    mPlayer->setCurrentAnimation(swtString("stand_front_idle"));
    mPlayer->setCurrentFrame(0);
    mPlayer->stop();
    mPlayer->setVisible(false);
  }
  mPlayer->copyLook(*figure);
  const float height = mPlayer->getHeight();
  if (height <= 0) return false;
  const float scale = 2.0f * halfHeight * kFigurePerBox / height;
  mPlayer->setScale(scale);
  mPlayer->setFlipX(false);
  // The figure is drawn around its middle.
  mPlayer->setPosition(x, y - halfHeight + height * scale * 0.5f);
  QL51::TRenderer* renderer = QL51::TRenderer::GetInstance();
  if (renderer) {
    QL51::TRect box(int(x - halfWidth), int(y - halfHeight), int(x + halfWidth), int(y + halfHeight));
    QL51::TRect visible;
    visible.Intersect(renderer->GetClippingRectangle(), box);
    if (visible.IsEmpty()) return true;
    QL51::TURect clip(visible);
    clip.Check();
    renderer->PushClippingRectangle(clip);
  }
  mPlayer->setVisible(true);
  mPlayer->render();
  // Between drawings it holds no picture of the set for itself: it draws
  // only what its actor draws on the floor, which the actor holds.
  mPlayer->setVisible(false);
  if (renderer) renderer->PopClippingRectangle();
  return true;
}
