// A busy spinner over the GL view. Nothing in the program shows one; the
// platform data releases the global one if anything made it.
#pragma once

#include "hostkit/view.h"

class ActivityIndicator {
 public:
  // Centred on the screen, 36 points across at scale 1, started at once and
  // added to the GL view.
  ActivityIndicator();
  ~ActivityIndicator();

  void StartAnimating(int, int x, int y);
  void StopAnimating();
  bool IsAnimating() const { return mAnimating; }

 private:
  hostkit::View mIndicator;
  bool mAnimating;
};

extern ActivityIndicator* gActivityIndicator;
