// What the actors' tests read of an actor's looks: the texture group a
// layer group shows.
#pragma once

#include <string>

#include "game/scene/cls_scene_actor.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/anim/swt_animation_data.h"
#include "razu5/display/swt_texture_group.h"

namespace zvtest {

// The name of the look the group shows, "(none)" when none, "(no list)"
// when the set has no such group.
inline std::string ActorLook(clsSceneActor& actor, const char* list) {
  swtAnimation* player = actor.getActorAnimation();
  for (const swtAnimationData::ASSETLIST* assets : player->getAnimationData()->assetLists()) {
    if (assets->name != swtString(list)) continue;
    const int g = player->getCurrentGroup(assets);
    return g < 0 ? "(none)" : assets->textureGroups[size_t(g)]->getName().get_utf8();
  }
  return "(no list)";
}

}  // namespace zvtest
