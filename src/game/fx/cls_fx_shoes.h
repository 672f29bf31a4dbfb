#pragma once
// Folder game/fx: the floor's effects, the heroine's shoe trail.
// The heroine's shoe trail: a particle system whose file follows her
// upgrade level (min, med, max), on while she walks and left to run out
// while she stands.

#include "razu5/application/swt_string.h"

class swtParsys;

class clsFxShoes {
 public:
  static const char* const FOLDER;

  clsFxShoes() = default;
  ~clsFxShoes();
  clsFxShoes(const clsFxShoes&) = delete;
  clsFxShoes& operator=(const clsFxShoes&) = delete;

  // Loads the trail of that level (nothing when it is the current one);
  // the trail is then off.
  void setLevel(int level);
  void start();
  // On (she walks): the trail starts again, each particle living once, and
  // switches itself off when all have run out; off (she stands): it is
  // switched off. A call that changes nothing does nothing.
  void fade(bool on);
  void update(int ms);
  void setPosition(float x, float y);
  void render();

  int getLevel() const { return mLevel; }
  bool isRunning() const { return mRunning; }
  swtParsys* getParsys() const { return mParsys; }
  // The trail's file for a level.
  static swtString fileOf(int level);

 private:
  swtParsys* mParsys = nullptr;
  int mLevel = -1;
  bool mRunning = false;
};
