/*
 * Scrolls a picture in a loop by moving two sprites that show the same texture. Only first is sent
 * off with moveTo; its handlers come back here, where spriteCSMove sets second one width behind it
 * and spriteCSFinishMove returns first to its start and sends it off again. play() fixes the start
 * and end positions that the loop reuses, so it has to run before the finish handler can repeat
 * the move.
 */
#include "razu5/cutscene/swt_clouds.h"

#include <cctype>
#include <string>

swtClouds::swtClouds(swtIObjectCS* owner)
    : swtObjectCS(owner), first(new swtSpriteCS(this)), second(new swtSpriteCS(this)) {
  first->setVisible(true);
  second->setVisible(true);
  first->setMoveHandler(&swtISpriteCS::spriteCSMove);
  first->setFinishMoveHandler(&swtISpriteCS::spriteCSFinishMove);
}

swtClouds::~swtClouds() = default;

bool swtClouds::setData(const stObject* record) {
  if (!swtObjectCS::setData(record)) return false;
  first->setTexture(data.resource);
  second->setTexture(data.resource);
  return true;
}

bool swtClouds::setAction(const stAction* received) {
  if (!swtObjectCS::setAction(received)) return false;
  // The first sprite gets its chance before the clouds' own properties, so time and direction are
  // handled below only when it declines them.
  if (first->setAction(received)) return true;
  if (action.function != QL51::str("set")) return false;
  if (action.property == QL51::str("time")) {
    const int ms = swtCSParam::text(action, "value", "0").to_int(0);
    period = ms > 0 ? unsigned(ms) : 0;
  } else if (action.property == QL51::str("direction")) {
    std::string value = swtCSParam::text(action, "value", "left").get_utf8();
    for (char& c : value) c = char(std::tolower(static_cast<unsigned char>(c)));
    direction = value == "left" ? LEFT : RIGHT;
  } else {
    return false;
  }
  return true;
}

void swtClouds::start() { play(int(period), direction); }

void swtClouds::play(int ms, eDirection towards) {
  period = ms > 0 ? unsigned(ms) : 0;
  direction = towards;
  startPosition = first->getCenter();
  const float width = float(first->getWidth());
  endPosition = startPosition;
  endPosition.x += direction == RIGHT ? width : -width;
  first->moveTo(endPosition, period);
}

bool swtClouds::update(unsigned int ms) { return first->update(ms); }

void swtClouds::draw() {
  first->draw();
  second->draw();
}

bool swtClouds::hitTest(QL51::TPoint point) { return first->hitTest(point) || second->hitTest(point); }

void swtClouds::setOffset(QL51::TVec3 v) {
  swtObjectCS::setOffset(v);
  first->setOffset(v);
  second->setOffset(v);
}

void swtClouds::spriteCSMove(swtSpriteCS* moved) {
  QL51::TVec3 behind = moved->getCenter();
  const float width = float(moved->getWidth());
  behind.x += direction == RIGHT ? -width : width;
  second->translate(behind);
}

void swtClouds::spriteCSFinishMove(swtSpriteCS* moved) {
  // Moving right from x 400 with width 800, first ends at 1200 with second at 400, so the jump
  // back to 400 shows the same picture there.
  moved->translate(startPosition);
  moved->moveTo(endPosition, period);
}
