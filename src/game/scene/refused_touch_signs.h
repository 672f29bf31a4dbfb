#pragma once
// The floor's answer to a touch it does not take: a small "no" sign over
// the figure or thing that refused it (a busy actor or camera man, a
// station someone else holds, the actor a fan does not want, a script the
// heroine is already going for), shown for a moment and fading, so that a
// refused tap or drag never passes unseen.

#include <memory>
#include <vector>

class clsObject;
class swtSprite;

class clsRefusedTouchSigns {
 public:
  // The sign's picture in the catalogue.
  static const char* const PICTURE;
  // How long a sign shows, the last third fading.
  static const int SHOW_MS = 900;

  clsRefusedTouchSigns();
  ~clsRefusedTouchSigns();
  clsRefusedTouchSigns(const clsRefusedTouchSigns&) = delete;
  clsRefusedTouchSigns& operator=(const clsRefusedTouchSigns&) = delete;

  // A sign over the thing's top from now on; one already over it starts
  // again.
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
