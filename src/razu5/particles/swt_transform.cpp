/*
 * Fills a placement's twelve floats and turns them into matrix steps: the setters each overwrite
 * one group of three, and set reads all four groups.
 */
#include "razu5/particles/swt_transform.h"

namespace {
void put(float out[3], float x, float y, float z) {
  out[0] = x;
  out[1] = y;
  out[2] = z;
}
}  // namespace

void swtTransform::setTranslate(sTransform& t, float x, float y, float z) { put(t.translate, x, y, z); }
void swtTransform::setRotate(sTransform& t, float x, float y, float z) { put(t.rotate, x, y, z); }
void swtTransform::setScale(sTransform& t, float x, float y, float z) { put(t.scale, x, y, z); }
void swtTransform::setCenter(sTransform& t, float x, float y, float z) { put(t.center, x, y, z); }

void swtTransform::reset(sTransform& t) {
  setTranslate(t, 0, 0, 0);
  setRotate(t, 0, 0, 0);
  setScale(t, 1, 1, 1);
  setCenter(t, 0, 0, 0);
}

// The order matters: scaling first leaves the offsets unscaled, so scale 2 and translate 5 take x
// from 0.5 to 6, not 11.
void swtTransform::set(QL51::TMat4& matrix, const sTransform& t) const {
  matrix.Scale(t.scale[0], t.scale[1], t.scale[2]);
  matrix.Translate(QL51::TVec3(t.translate[0], t.translate[1], t.translate[2]));
  // No turn multiplies by the identity: skipped, as most particles and
  // emitters do not turn.
  if (t.rotate[0] != 0 || t.rotate[1] != 0 || t.rotate[2] != 0) {
    matrix.RotateYPR(t.rotate[1] * kDegToRad, t.rotate[0] * kDegToRad, t.rotate[2] * kDegToRad);
  }
  // The turn swings the translate offset round as well, but this one, added last, is not turned.
  matrix.Translate(QL51::TVec3(t.center[0], t.center[1], t.center[2]));
}
