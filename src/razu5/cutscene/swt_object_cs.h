#pragma once
// The objects of a cutscene share this base: the object's record from the
// file, the last action it received, an offset added to its position and a
// visible flag (objects start hidden). The player hands each object the
// actions addressed to it and calls start() after each, then update(ms)
// and draw() once per frame.

#include "razu5/cutscene/st_cutscene.h"
#include "zv/geometry.h"
#include "zv/vector_math.h"

class swtObjectCS;
class swtSpriteCS;

class swtIObjectCS {
 public:
  virtual ~swtIObjectCS() = default;
  virtual void objectFxFinish(swtObjectCS*) {}
};

// What a sprite object tells its listener about its interpolations.
class swtISpriteCS : public swtIObjectCS {
 public:
  virtual void spriteCSMove(swtSpriteCS*) {}
  virtual void spriteCSFinishMove(swtSpriteCS*) {}
  virtual void spriteCSFinishRotate(swtSpriteCS*) {}
  virtual void spriteCSFinishFade(swtSpriteCS*) {}
};

class swtObjectCS {
 public:
  explicit swtObjectCS(swtIObjectCS* listener) : listener(listener) {}
  virtual ~swtObjectCS() = default;
  swtObjectCS(const swtObjectCS&) = delete;
  swtObjectCS& operator=(const swtObjectCS&) = delete;

  // Keeps a copy of the record; false for none.
  virtual bool setData(const stObject* record);
  // Keeps a copy of the action; false for none. Kinds then interpret it and
  // answer whether they know its property and function.
  virtual bool setAction(const stAction* action);
  virtual void start() {}
  virtual bool update(unsigned int ms) = 0;
  virtual void draw() = 0;
  virtual bool hitTest(QL51::TPoint point) = 0;
  virtual void setOffset(QL51::TVec3 offset) { this->offset = offset; }

  QL51::str getName() const { return data.name; }
  const stObject& getData() const { return data; }
  const stAction& getAction() const { return action; }
  // Before setData: the resource names a particle-system file.
  void setParticle(bool on) { particle = on; }
  bool isParticle() const { return particle; }
  void setVisible(bool on) { visible = on; }
  bool isVisible() const { return visible; }

 protected:
  swtIObjectCS* listener;
  stObject data;
  stAction action;
  QL51::TVec3 offset;
  bool particle = false;
  bool visible = false;
};

// Parameter reading shared by the object kinds: the last parameter of a
// name wins, and a missing one gives the default.
namespace swtCSParam {
// Milliseconds, as an integer; negative values count 0.
unsigned int time(const stAction& action, unsigned int fallback = 0);
float number(const stAction& action, const char* name, float fallback);
// x, y and z in game units, as device pixels.
QL51::TVec3 point(const stAction& action, float fallback);
// x, y and z as they stand.
QL51::TVec3 vector(const stAction& action, float fallback);
QL51::str text(const stAction& action, const char* name, const char* fallback);
}  // namespace swtCSParam
