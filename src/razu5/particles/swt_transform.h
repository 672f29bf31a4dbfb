#pragma once
// A particle's or emitter's placement as twelve floats, and the operations
// that fill one and apply it to a renderer matrix.

#include "zv/vector_math.h"

struct sTransform {
  float translate[3];
  // Degrees about x, y and z.
  float rotate[3];
  float scale[3];
  float center[3];
};

class swtTransform {
 public:
  static constexpr float kDegToRad = 0.017453292f;

  static void setTranslate(sTransform& t, float x, float y, float z);
  static void setRotate(sTransform& t, float x, float y, float z);
  static void setScale(sTransform& t, float x, float y, float z);
  static void setCenter(sTransform& t, float x, float y, float z);
  // Translate, rotate and centre 0, scale 1.
  static void reset(sTransform& t);
  // Applies t after what the matrix already does: scale, translate, turn
  // (roll about z, pitch about x, yaw about y), then the centre's offset.
  void set(QL51::TMat4& matrix, const sTransform& t) const;
};
