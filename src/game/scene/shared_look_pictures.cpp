#include "game/scene/shared_look_pictures.h"

#include <algorithm>
#include <vector>

#include "razu5/anim/swt_animation.h"
#include "razu5/display/swt_texture_group.h"

namespace {

std::vector<const swtAnimation*>& lookPlayers() {
  static std::vector<const swtAnimation*> players;
  return players;
}

// Whether a joined, shown player of the set draws the list from `group`.
bool lookGroupDrawn(const swtAnimationData* data, const swtAnimationData::ASSETLIST* list, int group) {
  for (const swtAnimation* player : lookPlayers()) {
    if (player->getAnimationData() != data || !player->isVisible()) continue;
    if (player->getCurrentGroup(list) == group) return true;
  }
  return false;
}

}  // namespace

void clsSharedLookPictures::join(const swtAnimation* player) {
  std::vector<const swtAnimation*>& players = lookPlayers();
  if (player && std::find(players.begin(), players.end(), player) == players.end()) players.push_back(player);
}

void clsSharedLookPictures::leave(const swtAnimation* player) {
  std::vector<const swtAnimation*>& players = lookPlayers();
  players.erase(std::remove(players.begin(), players.end(), player), players.end());
}

void clsSharedLookPictures::release(const swtAnimation* player) {
  const swtAnimationData* data = player ? player->getAnimationData() : nullptr;
  if (!data) return;
  for (const swtAnimationData::ASSETLIST* list : data->assetLists()) {
    for (size_t g = 0; g < list->textureGroups.size(); ++g) {
      if (!lookGroupDrawn(data, list, int(g))) list->textureGroups[g]->cleanTexture();
    }
  }
}
