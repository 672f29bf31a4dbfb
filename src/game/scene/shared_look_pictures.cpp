#include "game/scene/shared_look_pictures.h"

#include <algorithm>
#include <vector>

#include "razu5/anim/swt_animation.h"
#include "razu5/display/swt_texture_group.h"

namespace {

std::vector<const swtAnimation*>& joined() {
  static std::vector<const swtAnimation*> players;
  return players;
}

// Whether a joined, shown player of the set draws the list from `group`.
bool drawn(const swtAnimationData* data, const swtAnimationData::ASSETLIST* list, int group) {
  for (const swtAnimation* player : joined()) {
    if (player->getAnimationData() != data || !player->isVisible()) continue;
    if (player->getCurrentGroup(list) == group) return true;
  }
  return false;
}

}  // namespace

void clsSharedLookPictures::join(const swtAnimation* player) {
  if (player && std::find(joined().begin(), joined().end(), player) == joined().end()) joined().push_back(player);
}

void clsSharedLookPictures::leave(const swtAnimation* player) {
  joined().erase(std::remove(joined().begin(), joined().end(), player), joined().end());
}

void clsSharedLookPictures::release(const swtAnimation* player) {
  const swtAnimationData* data = player ? player->getAnimationData() : nullptr;
  if (!data) return;
  for (const swtAnimationData::ASSETLIST* list : data->assetLists()) {
    for (size_t g = 0; g < list->textureGroups.size(); ++g) {
      if (!drawn(data, list, int(g))) list->textureGroups[g]->cleanTexture();
    }
  }
}
