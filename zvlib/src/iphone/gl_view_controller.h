// The window's root view controller: decides the allowed orientations and
// turns every batch of touches into one touch-list event (type 14) for the
// game, with positions in device pixels and times on the platform clock.
#pragma once

#include <map>
#include <vector>

#include "hostkit/view_controller.h"

namespace QL51 {
class TEvent;
}

class TGLViewController : public hostkit::ViewController {
 public:
  TGLViewController();
  ~TGLViewController() override;

  static TGLViewController* GetInstance() { return sInstance; }

  void AwakeFromNib();
  // Touches stamped less than 50 ms after now are dropped.
  void IgnoreTouchesPriorToNow();

  void ViewWillAppear(bool animated) override;
  bool ShouldAutorotateToInterfaceOrientation(hostkit::InterfaceOrientation o) override;
  void TouchesBegan(const std::vector<hostkit::Touch>& touches) override;
  void TouchesMoved(const std::vector<hostkit::Touch>& touches) override;
  void TouchesEnded(const std::vector<hostkit::Touch>& touches) override;
  void TouchesCancelled(const std::vector<hostkit::Touch>& touches) override;

 private:
  // The batch with every other finger still down added as stationary, as
  // the device reports a touch event's whole set: a batch never lacks a
  // finger that is merely resting.
  std::vector<hostkit::Touch> WholeSet(const std::vector<hostkit::Touch>& changed);
  void SendTouches(const std::vector<hostkit::Touch>& touches);

  double mIgnoreTouchesPriorToTime;
  std::map<uint32_t, hostkit::Touch> mFingersDown;
  static TGLViewController* sInstance;
};
