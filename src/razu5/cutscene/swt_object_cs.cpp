/*
 * Stores the record and the latest action for the object kinds, and reads numbers, times, points
 * and texts out of an action's parameters, each with a fallback for a missing one.
 */
#include "razu5/cutscene/swt_object_cs.h"

#include "razu5/application/swt_string.h"
#include "razu5/math/units.h"

bool swtObjectCS::setData(const stObject* record) {
  if (!record) return false;
  data = *record;
  return true;
}

bool swtObjectCS::setAction(const stAction* received) {
  if (!received) return false;
  action = *received;
  return true;
}

namespace swtCSParam {

// A present value below 0 gives 0, not the fallback: with fallback 6000, "-5" reads 0 and only a
// missing parameter reads 6000.
unsigned int time(const stAction& action, unsigned int fallback) {
  const QL51::str* value = action.param("time");
  if (!value) return fallback;
  const int ms = swtString::toInt(value->get_utf8());
  return ms > 0 ? static_cast<unsigned int>(ms) : 0;
}

float number(const stAction& action, const char* name, float fallback) {
  const QL51::str* value = action.param(name);
  return value ? swtString::toFloat(value->get_utf8()) : fallback;
}

QL51::TVec3 vector(const stAction& action, float fallback) {
  return QL51::TVec3(number(action, "x", fallback), number(action, "y", fallback), number(action, "z", fallback));
}

// The fallback is in game units too, since it is converted along with the parameters.
QL51::TVec3 point(const stAction& action, float fallback) {
  const QL51::TVec3 units = vector(action, fallback);
  return QL51::TVec3(TGameUnitf(units.x), TGameUnitf(units.y), TGameUnitf(units.z));
}

QL51::str text(const stAction& action, const char* name, const char* fallback) {
  const QL51::str* value = action.param(name);
  return value ? *value : QL51::str(fallback);
}

}  // namespace swtCSParam
