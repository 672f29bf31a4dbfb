#pragma once
// A cutscene object that scrolls an image endlessly to the left or right:
// the first sprite glides one image width over the period and jumps back,
// the second follows one width behind it, so the two always fill the band.
// Actions go to the first sprite first (position, alpha, tint...); "time"
// and "direction" are the clouds' own. Every action restarts the scroll.

#include <memory>

#include "razu5/cutscene/swt_sprite_cs.h"

class swtClouds : public swtObjectCS, public swtISpriteCS {
 public:
  enum eDirection { LEFT = 0, RIGHT = 1 };

  explicit swtClouds(swtIObjectCS* listener);
  ~swtClouds() override;

  // Both sprites show the resource.
  bool setData(const stObject* record) override;
  bool setAction(const stAction* action) override;
  // Scrolls from where the first sprite stands, with the current period.
  void start() override;
  void play(int ms, eDirection direction);
  bool update(unsigned int ms) override;
  void draw() override;
  bool hitTest(QL51::TPoint point) override;
  void setOffset(QL51::TVec3 offset) override;

  void spriteCSMove(swtSpriteCS* sprite) override;
  void spriteCSFinishMove(swtSpriteCS* sprite) override;

  swtSpriteCS& getFirst() { return *first; }
  swtSpriteCS& getSecond() { return *second; }
  unsigned int getPeriod() const { return period; }
  eDirection getDirection() const { return direction; }

 private:
  std::unique_ptr<swtSpriteCS> first;
  std::unique_ptr<swtSpriteCS> second;
  QL51::TVec3 startPosition;
  QL51::TVec3 endPosition;
  unsigned int period = 6000;
  eDirection direction = LEFT;
};
