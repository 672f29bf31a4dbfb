// Measures texture thrash for the statistics overlay. The tracker in use is
// the null tracker: it measures nothing and its thrash is always 0. The
// least-recently-used model comes with the texture issue.
#pragma once

#include <boost/shared_ptr.hpp>

namespace QL51 {
class TTexture;
}

class TTextureTracker {
 public:
  virtual ~TTextureTracker() {}
  virtual void StartFrame() {}
  virtual void StartDrawing(boost::shared_ptr<QL51::TTexture>) {}
  virtual int GetFrameThrash() { return 0; }
  virtual void Release() {}

  static TTextureTracker* GetInstance();
};

class TNullTextureTracker : public TTextureTracker {};
