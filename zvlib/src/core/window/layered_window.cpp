/*
 * Sorts a window's children into layers and shows one layer at a time. A child joins the layer
 * current when it is adopted, or every layer while kAllLayers is current, and leaves them all when
 * orphaned. SetCurrentLayer switches by hiding all direct children and then showing those in the
 * chosen list.
 */
#include "zv/layered_window.h"

#include <algorithm>

#include "zv/diagnostic.h"
#include "zv/window_manager.h"

namespace QL51 {

TClassId TLayeredWindow::ClassId() { return ZV_OWN_CLASS_ID(TLayeredWindow); }
str TLayeredWindow::GetTypeName() const { return "TLayeredWindow"; }
bool TLayeredWindow::IsKindOf(TClassId id) const { return id == ClassId() || TWindow::IsKindOf(id); }
bool TLayeredWindow::_IsKindOf(TClassId id) const { return IsKindOf(id); }

TLayeredWindow::TLayeredWindow(unsigned layerCount) : mLayers(layerCount) {}

TLayeredWindow::~TLayeredWindow() {}

bool TLayeredWindow::AdoptChild(TWindow* child, bool callOnNewParent) {
  const bool adopted = TWindow::AdoptChild(child, callOnNewParent);
  if (!adopted) return false;
  for (size_t i = 0; i < mLayers.size(); ++i) {
    if (mCurrentLayer != kAllLayers && size_t(mCurrentLayer) != i) continue;
    std::vector<TWindow*>& list = mLayers[i];
    // Adopting the same child again adds no second entry; new children go to the front.
    if (std::find(list.begin(), list.end(), child) == list.end()) list.insert(list.begin(), child);
  }
  return true;
}

bool TLayeredWindow::OrphanChild(TWindow* child) {
  bool removed = TWindow::OrphanChild(child);
  for (std::vector<TWindow*>& layer : mLayers) {
    const auto end = std::remove(layer.begin(), layer.end(), child);
    removed = removed || end != layer.end();
    layer.erase(end, layer.end());
  }
  return removed;
}

void TLayeredWindow::SetCurrentLayer(int layer) {
  if (layer == mCurrentLayer) return;
  // With three layers, 0 to 2 and kAllLayers are accepted; 3 leaves the current layer as it was.
  if (layer < kAllLayers || layer >= int(mLayers.size())) {
    zvWriteWarning(str::getFormatted("TLayeredWindow %s has no layer %d of %d", mName, layer, int(mLayers.size())));
    return;
  }
  mCurrentLayer = layer;
  // kAllLayers shows the first layer's list.
  const size_t shown = layer == kAllLayers ? 0 : size_t(layer);
  // Not recursive, so grandchildren keep their own visible flag.
  TWindowClearFlags hide(~uint32_t(kVisible), false);
  ForEachChild(hide);
  if (shown < mLayers.size()) {
    for (TWindow* window : mLayers[shown]) window->SetFlags(window->GetFlags() | kVisible);
  }
  TWindowManager::InvalidateCurrentScreen();
}

bool TWindowClearFlags::Process(TWindow* window) {
  window->SetFlags(window->GetFlags() & mMask);
  if (mRecursive) window->ForEachChild(*this);
  return true;
}

}  // namespace QL51
