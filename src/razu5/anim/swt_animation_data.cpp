/*
 * Chooses the reader by the path's ending, frees the tree of records either reader builds, and
 * looks up asset lists by name for both. The binary reader also calls clear() after a damaged
 * file, so clear() must leave the containers empty, not just free the records.
 */
#include "razu5/anim/swt_animation_data.h"

#include <cstring>

#include "razu5/display/swt_texture_group.h"

namespace {

bool endsWith(const swtString& path, const char* suffix) {
  const int n = path.bytes();
  const int m = int(std::strlen(suffix));
  // The length test comes first so that n - m is never a negative offset.
  return n >= m && std::memcmp(path.get_utf8() + (n - m), suffix, size_t(m)) == 0;
}

}  // namespace

swtAnimationData::swtAnimationData(const swtString& path) {
  if (endsWith(path, ".ani")) {
    loadFromXML(path);
  } else if (endsWith(path, ".anibin")) {
    loadFromBinary(path);
  }
}

swtAnimationData::~swtAnimationData() { clear(); }

void swtAnimationData::clear() {
  for (ANIMATION* animation : mAnimations) {
    for (LAYER* layer : animation->layers) {
      for (FRAME* frame : layer->frames) {
        for (FRAMEASSET* asset : frame->assets) delete asset;
        delete frame;
      }
      delete layer;
    }
    delete animation;
  }
  mAnimations.clear();
  for (ASSETLIST* list : mAssetLists) {
    for (swtTextureGroup* group : list->textureGroups) delete group;
    delete list;
  }
  mAssetLists.clear();
  mAnimationIndex.clear();
  // These maps are keyed by the addresses of records just deleted, so their entries must go too.
  mLayerColors.clear();
  mCurrentGroups.clear();
}

swtAnimationData::ASSETLIST* swtAnimationData::getAssetList(const swtString& name) const {
  for (ASSETLIST* list : mAssetLists) {
    if (list->name == name) return list;
  }
  return nullptr;
}
