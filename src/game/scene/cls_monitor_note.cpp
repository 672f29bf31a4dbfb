#include "game/scene/cls_monitor_note.h"

#include "game/scene/character_floor_services.h"
#include "game/scene/cls_scene_actor.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/anim/swt_animation_data.h"

namespace {

// A name no group of the note's lists has: a list switched to it is not
// drawn.
const char* const kNoGroup = "-";

// The note's lists: its paper, and the face its art draws of the actor.
const char* const kPaper = "body";
const char* const kFace = "icon";

const swtAnimationData::ASSETLIST* ListNamed(const swtAnimation& note, const char* name) {
  const swtAnimationData* data = note.getAnimationData();
  if (!data) return nullptr;
  for (const swtAnimationData::ASSETLIST* list : data->assetLists()) {
    if (list->name == swtString(name)) return list;
  }
  return nullptr;
}

// Where the face lies on the note, as shares of its size from its top
// middle: the top of the hair a fifth down, the box down to its foot and
// nearly as wide as its paper.
const float kFaceTop = 0.17f, kFaceHalfWidth = 0.38f;

}  // namespace

void clsMonitorNote::render() {
  swtAnimation* note = animation();
  clsCharacterLevel* level = clsCharacterLevel::current();
  clsSceneActor* actor = level && mActorId >= 0 ? level->getSceneActor(mActorId, mSceneId) : nullptr;
  const swtAnimationData::ASSETLIST* paper = note ? ListNamed(*note, kPaper) : nullptr;
  const swtAnimationData::ASSETLIST* face = note ? ListNamed(*note, kFace) : nullptr;
  if (!actor || !actor->getActorAnimation() || !paper || !face || !note->isVisible()) {
    clsObjectColor::render();
    return;
  }
  const int paperGroup = note->getCurrentGroup(paper), faceGroup = note->getCurrentGroup(face);
  // The paper with its pin and marks, without the face the art drew.
  note->setCurrentGroup(swtString(kFace), swtString(kNoGroup));
  clsObjectColor::render();
  // The actor as it looks now, over the paper. The note stands on its
  // point, the middle of its foot.
  const float w = note->getWidth() * note->getScaleX(), h = note->getHeight() * note->getScaleY();
  const float top = note->getY() - h * (1.0f - kFaceTop);
  mPortrait.render(*actor, note->getX(), top + (note->getY() - top) * 0.5f, w * kFaceHalfWidth,
                   (note->getY() - top) * 0.5f);
  // The marks again, over the actor: the pin, and the star, tick or cross.
  note->setCurrentGroup(swtString(kPaper), swtString(kNoGroup));
  note->render();
  note->setCurrentGroup(swtString(kPaper), paperGroup);
  note->setCurrentGroup(swtString(kFace), faceGroup);
}
