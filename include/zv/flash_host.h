// The embedded movie player's interface. This device has no player: nothing
// starts, nothing plays, variables read as their defaults.
#pragma once

#include "zv/str.h"

namespace QL51 {

class TFlashHost {
 public:
  explicit TFlashHost(const str& movieName);
  ~TFlashHost();

  bool Start(bool, bool, bool) { return false; }
  void Stop() {}
  bool IsPlaying() const { return false; }
  bool IsReady() const { return false; }
  void SetVariable(const str&, const str&) {}
  str GetVariable(const str&, const str& def) const { return def; }

 private:
  str mMovie;
};

}  // namespace QL51
