// The ad provider behind an ad window: the window forwards its set-up,
// drawing, messages and flag changes to it, so that another ad network can
// take the place of the one made by Create.
#pragma once

#include <cstdint>

#include "zv/str.h"

namespace QL51 {
class TMessage;
class TWindow;
class TWindowStyle;
}  // namespace QL51

class TAdWindowData {
 public:
  // The provider of this build for the window.
  static TAdWindowData* Create(QL51::TWindow* window);

  TAdWindowData() = default;
  virtual ~TAdWindowData();
  TAdWindowData(const TAdWindowData&) = delete;
  TAdWindowData& operator=(const TAdWindowData&) = delete;

  virtual void Init(QL51::TWindowStyle& style) = 0;
  virtual void PostChildrenInit(QL51::TWindowStyle& style) = 0;
  virtual void FlagsChanged(uint32_t /*flags*/) {}
  virtual void SetPublisherID(const QL51::str& id) = 0;
  virtual void Draw() = 0;
  virtual bool OnMessage(QL51::TMessage* /*message*/) { return false; }
  virtual void SetFlags(uint32_t flags) = 0;
  virtual void SetVisible(bool visible) = 0;
};
