#pragma once
// The floor's answer to a touch it does not take: a "no" sign on the figure
// or thing that refused it (a busy actor or camera man, a station someone
// else holds, the actor a fan does not want, a script the heroine is
// already going for, an errand she could not carry out), large enough to
// read at a glance and long enough to be seen, then fading, so that a
// refused tap or drag never passes unseen. It stands on the middle of the
// thing, clear of the bubbles over heads, and under them and the heroine's
// queue markers, which stay readable over it.

#include <memory>
#include <vector>

class clsObject;
class swtSprite;

class clsRefusedTouchSigns {
 public:
  // The sign's picture in the catalogue.
  static const char* const PICTURE;
  // How long a sign shows, the last FADE_MS fading.
  static const int SHOW_MS = 1600;
  static const int FADE_MS = 500;

  clsRefusedTouchSigns();
  ~clsRefusedTouchSigns();
  clsRefusedTouchSigns(const clsRefusedTouchSigns&) = delete;
  clsRefusedTouchSigns& operator=(const clsRefusedTouchSigns&) = delete;

  // A sign on the thing from now on; one already on it starts again.
  void show(clsObject* thing);
  void update(int ms);
  void render();

  struct Sign {
    const clsObject* over;
    float x, y;
    int timeLeft;
  };
  const std::vector<Sign>& getSigns() const { return mSigns; }
  // Touches refused since the level began, a renewed sign counted too.
  int getRefusedCount() const { return mRefused; }

 private:
  std::unique_ptr<swtSprite> mPicture;
  std::vector<Sign> mSigns;
  int mRefused = 0;
};
