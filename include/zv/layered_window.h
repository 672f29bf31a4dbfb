// A window whose children belong to numbered layers, one layer shown at a
// time (the base of buttons, one layer per look). Children adopted while
// layer -1 is current join every layer. The layer lists only refer to
// windows; the window tree owns them.
#pragma once

#include <vector>

#include "zv/window.h"

namespace QL51 {

class TLayeredWindow : public TWindow {
  ZV_CLASS_IDENTITY(TLayeredWindow)

 public:
  static const int kAllLayers = -1;

  explicit TLayeredWindow(unsigned layerCount);
  ~TLayeredWindow() override;

  bool AdoptChild(TWindow* child, bool callOnNewParent) override;
  bool OrphanChild(TWindow* child) override;

  // Shows the layer (layer 0 for -1) and makes later adoptions join it
  // (every layer for -1). A layer past the count is refused with a line.
  void SetCurrentLayer(int layer);
  int GetCurrentLayer() const { return mCurrentLayer; }
  unsigned GetLayerCount() const { return unsigned(mLayers.size()); }
  // Front (latest adopted) first.
  const std::vector<TWindow*>& GetLayer(unsigned layer) const { return mLayers[layer]; }

 private:
  int mCurrentLayer = 0;
  std::vector<std::vector<TWindow*>> mLayers;
};

// Clears flag bits of a window (and its subtree when recursive).
class TWindowClearFlags : public TWindowSpider {
 public:
  TWindowClearFlags(uint32_t mask, bool recursive) : mMask(mask), mRecursive(recursive) {}
  bool Process(TWindow* window) override;

 private:
  uint32_t mMask;
  bool mRecursive;
};

}  // namespace QL51
