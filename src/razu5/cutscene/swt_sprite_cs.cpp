/*
 * Animates one engine sprite, and a particle system where there is one, from key frame actions.
 * Each property has a current value, a target, a speed per millisecond and a running flag: a "to"
 * action sets the last three, and update adds speed times elapsed time until the target is
 * reached, then snaps to it and calls the finish handler. The results go into the sprite's own
 * draw record. Since update also completes the transform, a sprite needs one update, of 0 ms if
 * need be, between being placed and being drawn.
 */
#include "razu5/cutscene/swt_sprite_cs.h"

#include <cctype>
#include <cmath>
#include <string>

#include "razu5/particles/swt_parsys.h"
#include "zv/animated_sprite.h"
#include "zv/animated_texture.h"
#include "zv/texture.h"

namespace {

const float kDegreesToRadians = 0.0174532924f;

// Lets the templates below walk a vector or colour as an array, which needs x, y, z and r, g, b, a
// to lie one after another as plain floats.
float* components(QL51::TVec3& v) { return &v.x; }
float* components(QL51::TColor& c) { return &c.r; }

// Whether an interpolation has arrived: at once when nothing moves,
// otherwise as soon as any moving component has reached or passed its
// target in the direction it moves.
template <class V>
bool reached(V value, V target, V speed, int count) {
  const float* v = components(value);
  const float* t = components(target);
  const float* s = components(speed);
  bool moves = false;
  for (int i = 0; i < count; ++i) {
    if (s[i] > 0) {
      moves = true;
      // One component is enough: all of them cover their way in the same time, so they arrive
      // together but for rounding.
      if (v[i] >= t[i]) return true;
    } else if (s[i] < 0) {
      moves = true;
      if (v[i] <= t[i]) return true;
    }
  }
  return !moves;
}

bool reachedScalar(float value, float target, float speed) {
  return speed >= 0 ? value >= target : value <= target;
}

template <class V>
V step(V value, V speed, float t, int count) {
  float* v = components(value);
  const float* s = components(speed);
  for (int i = 0; i < count; ++i) v[i] += s[i] * t;
  return value;
}

template <class V>
V speedTowards(V from, V to, unsigned int ms, int count) {
  V out = from;
  float* o = components(out);
  const float* f = components(from);
  const float* t = components(to);
  // ms must not be 0, which the callers rule out. Going from x 0 to 300 in 6000 ms gives 0.05 per
  // millisecond, so a 33 ms step moves 1.65.
  for (int i = 0; i < count; ++i) o[i] = (t[i] - f[i]) / float(ms);
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "fog.XML" has its dot at 3 and the needed seven characters, so it counts; "fog.v2.xml" reads
// ".v2." at its first dot and is taken as an image.
bool namesAnimatedTexture(const QL51::str& name) {
  const std::string text = name.get_utf8();
  const size_t dot = text.find('.');
  if (dot == std::string::npos || text.size() < dot + 4) return false;
  std::string ext = text.substr(dot, 4);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".xml";
}

}  // namespace

// An owner that is not a swtISpriteCS leaves spriteListener null, and call then does nothing.
swtSpriteCS::swtSpriteCS(swtIObjectCS* owner)
    : swtObjectCS(owner),
      sprite(QL51::TAnimatedSprite::Create(0)),
      spriteListener(dynamic_cast<swtISpriteCS*>(owner)) {}

// Defined here because the header only declares swtParsys, and unique_ptr needs the full type to
// delete it.
swtSpriteCS::~swtSpriteCS() = default;

bool swtSpriteCS::setData(const stObject* record) {
  if (!swtObjectCS::setData(record)) return false;
  if (particle) {
    parsys.reset(new swtParsys());
    parsys->loadFromXMLFile(data.resource);
    parsys->active = true;
    parsys->reset();
    parsys->update(0);
  } else {
    setTexture(data.resource);
  }
  return true;
}

bool swtSpriteCS::setTexture(const QL51::str& name) {
  if (name.empty()) return false;
  if (namesAnimatedTexture(name)) {
    boost::shared_ptr<QL51::TAnimatedTexture> found = QL51::TAnimatedTexture::Get(name, false);
    if (!found) return false;
    animatedTexture = found;
    // Only one kind of texture is kept at a time; hides tells by these pointers what the sprite
    // shows.
    texture.reset();
    sprite->SetTexture(found);
  } else {
    boost::shared_ptr<QL51::TTexture> found = QL51::TTexture::Get(name);
    if (!found) return false;
    texture = found;
    animatedTexture.reset();
    sprite->SetTexture(found);
  }
  return true;
}

QL51::TColor swtSpriteCS::parseTint(const char* text) {
  float channels[4];
  size_t length = 0;
  while (length < 8 && text[length]) ++length;
  // "ff8000" has six digits: red 255/255 = 1, green 128/255 = 0.502, blue 0, and the absent alpha
  // pair 0. In "g0ffffff" the red pair reads 255.
  for (size_t i = 0; i < 4; ++i) {
    int pair = 0;
    for (size_t d = 2 * i; d < 2 * i + 2 && d < length; ++d) {
      const int digit = hexDigit(text[d]);
      if (digit < 0) {
        pair = 255;
        break;
      }
      pair = pair * 16 + digit;
    }
    channels[i] = float(pair) / 255.0f;
  }
  return QL51::TColor(channels[0], channels[1], channels[2], channels[3]);
}

namespace {

// "value" sets all four channels, "r", "g", "b" and "a" one each, in the
// order the parameters stand.
QL51::TColor readTint(const stAction& action, QL51::TColor color) {
  for (const stParam& p : action.params) {
    const std::string name = p.name.get_utf8();
    const float number = p.value.to_float(0);
    if (name == "value") color = swtSpriteCS::parseTint(p.value.get_utf8());
    else if (name == "r") color.r = number;
    else if (name == "g") color.g = number;
    else if (name == "b") color.b = number;
    else if (name == "a") color.a = number;
  }
  return color;
}

}  // namespace

bool swtSpriteCS::setAction(const stAction* received) {
  if (!swtObjectCS::setAction(received)) return false;
  const std::string property = action.property.get_utf8();
  const std::string function = action.function.get_utf8();
  const bool set = function == "set", to = function == "to", stop = function == "stop";
  using namespace swtCSParam;
  if (property == "position") {
    // A coordinate the action leaves out becomes 0 rather than keeping its present value, and a
    // "to" without a time gets 0 ms, which moveTo ignores.
    if (set) translate(point(action, 0));
    else if (to) moveTo(point(action, 0), time(action));
    else if (stop) moving = false;
    else return false;
  } else if (property == "alpha") {
    if (set) setAlpha(number(action, "value", 0));
    else if (to) fadeTo(number(action, "value", 0), time(action));
    else if (stop) fading = false;
    else return false;
  } else if (property == "angle") {
    if (set) setAngle(vector(action, 0));
    else if (to) rotateTo(vector(action, 0), time(action));
    else if (stop) rotating = false;
    else return false;
  } else if (property == "scale") {
    if (set) setScale(vector(action, 1));
    else if (to) scaleTo(vector(action, 1), time(action));
    else if (stop) scaling = false;
    else return false;
  } else if (property == "tint") {
    // Channels not named do not keep their present value: "r" = 1 alone sets (1, 0, 0, 1), while
    // "to" aims at (1, 0, 0, 0) and so takes the tint's alpha to 0 as well.
    if (set) setTint(readTint(action, QL51::TColor(0, 0, 0, 1)));
    else if (to) tintTo(readTint(action, QL51::TColor(0, 0, 0, 0)), time(action));
    else if (stop) tinting = false;
    else return false;
  } else if (property == "visible" && set) {
    // A missing value shows the sprite and any value but "true" hides it; "main" is played either
    // way.
    visible = text(action, "value", "true") == QL51::str("true");
    sprite->Play(QL51::str("main"));
  } else {
    return false;
  }
  return true;
}

void swtSpriteCS::call(Handler handler) {
  if (spriteListener && handler) (spriteListener->*handler)(this);
}

// Only the drawn place is rounded down; position keeps its fraction, so slow steps of 0.2 pixels
// still add up. The offset is read here, so a new offset shows on the sprite at its next
// placement.
void swtSpriteCS::placeTranslation(bool wholePixels) {
  QL51::TVec3 at(position.x + offset.x, position.y + offset.y, position.z + offset.z);
  if (wholePixels) at = QL51::TVec3(std::floor(at.x), std::floor(at.y), std::floor(at.z));
  sprite->GetDrawSpec().mTransform.SetRow(2, at);
}

void swtSpriteCS::rebuildTransform() {
  QL51::TMat3& transform = sprite->GetDrawSpec().mTransform;
  // Starting from identity keeps earlier scales and turns from piling up in the matrix.
  transform = QL51::TMat3::Identity();
  placeTranslation(false);
  transform.Scale(scale.x, scale.y);
  transform.Rotate(angle.z);
}

void swtSpriteCS::translate(QL51::TVec3 p) {
  position = p;
  placeTranslation(false);
  if (parsys) parsys->setPosition(position.x + offset.x, position.y + offset.y, position.z + offset.z);
  moving = false;
}

void swtSpriteCS::setAngle(QL51::TVec3 degrees) {
  angle = QL51::TVec3(degrees.x * kDegreesToRadians, degrees.y * kDegreesToRadians, degrees.z * kDegreesToRadians);
  rebuildTransform();
  rotating = false;
}

void swtSpriteCS::setScale(QL51::TVec3 s) {
  scale = s;
  rebuildTransform();
  scaling = false;
}

void swtSpriteCS::setAlpha(float value) {
  alpha = value;
  sprite->GetDrawSpec().mAlpha = value;
  fading = false;
}

void swtSpriteCS::setTint(QL51::TColor c) {
  tint = c;
  sprite->GetDrawSpec().mTint = c;
  tinting = false;
}

void swtSpriteCS::moveTo(QL51::TVec3 target, unsigned int ms) {
  if (ms == 0) return;
  targetPosition = target;
  moving = true;
  positionSpeed = speedTowards(position, target, ms, 3);
}

void swtSpriteCS::fadeTo(float target, unsigned int ms) {
  if (ms == 0) return;
  targetAlpha = target;
  fading = true;
  alphaSpeed = (target - alpha) / float(ms);
}

void swtSpriteCS::rotateTo(QL51::TVec3 degrees, unsigned int ms) {
  if (ms == 0) return;
  targetAngle = QL51::TVec3(degrees.x * kDegreesToRadians, degrees.y * kDegreesToRadians, degrees.z * kDegreesToRadians);
  rotating = true;
  angleSpeed = speedTowards(angle, targetAngle, ms, 3);
}

void swtSpriteCS::scaleTo(QL51::TVec3 target, unsigned int ms) {
  if (ms == 0) return;
  targetScale = target;
  scaling = true;
  scaleSpeed = speedTowards(scale, target, ms, 3);
}

void swtSpriteCS::tintTo(QL51::TColor target, unsigned int ms) {
  if (ms == 0) return;
  targetTint = target;
  tinting = true;
  tintSpeed = speedTowards(tint, target, ms, 4);
}

bool swtSpriteCS::update(unsigned int ms) {
  const float t = float(ms);
  if (moving) {
    position = step(position, positionSpeed, t, 3);
    if (reached(position, targetPosition, positionSpeed, 3)) {
      // Cuts off the overshoot. The flag is cleared before the handlers run, so that the finish
      // handler can start the next move and have it last.
      position = targetPosition;
      moving = false;
      placeTranslation(false);
      call(onMove);
      call(onFinishMove);
    } else {
      // A moving sprite sits on whole pixels.
      placeTranslation(true);
      call(onMove);
    }
  }
  if (fading) {
    alpha += alphaSpeed * t;
    if (reachedScalar(alpha, targetAlpha, alphaSpeed)) {
      alpha = targetAlpha;
      fading = false;
      call(onFinishFade);
    }
    // Written after the handler, so that an alpha the handler set is the one shown.
    sprite->GetDrawSpec().mAlpha = alpha;
  }
  if (rotating) {
    angle = step(angle, angleSpeed, t, 3);
    // The z angle alone decides, being the only one rebuildTransform draws with.
    if (reachedScalar(angle.z, targetAngle.z, angleSpeed.z)) {
      angle = targetAngle;
      rotating = false;
      call(onFinishRotate);
    }
    rebuildTransform();
  }
  if (scaling) {
    scale = step(scale, scaleSpeed, t, 3);
    if (reached(scale, targetScale, scaleSpeed, 3)) {
      scale = targetScale;
      scaling = false;
      call(onFinishScale);
    }
    rebuildTransform();
  }
  if (tinting) {
    tint = step(tint, tintSpeed, t, 4);
    if (reached(tint, targetTint, tintSpeed, 4)) {
      tint = targetTint;
      tinting = false;
      call(onFinishTint);
    }
    sprite->GetDrawSpec().mTint = tint;
  }
  if (parsys) {
    parsys->update(ms);
    parsys->setPosition(position.x + offset.x, position.y + offset.y, position.z + offset.z);
  }
  // Placing the translation writes z into m[2][2], where a 2D transform needs 1; a z of 0 would
  // leave the matrix unable to map points, so the 1 is put back before drawing.
  QL51::TMat3& transform = sprite->GetDrawSpec().mTransform;
  if (transform.m[2][2] == 0) transform.m[2][2] = 1;
  return true;
}

void swtSpriteCS::draw() {
  if (!visible) return;
  sprite->Draw(QL51::TDrawSpec(), -1);
  if (parsys) parsys->draw();
}

// Measured in the same parent record the sprite is drawn in, so the rectangle
// is where the sprite shows.
bool swtSpriteCS::hitTest(QL51::TPoint point) {
  if (!visible) return false;
  return sprite->HitTest(point, QL51::TDrawSpec(), -1, 0);
}

int swtSpriteCS::getWidth() {
  const QL51::TRect rect = sprite->GetRect(QL51::TDrawSpec(), -1);
  // A sprite with nothing to show has an empty rectangle.
  return rect.right > rect.left ? rect.right - rect.left : 0;
}

// Errs towards false, since true means that nothing behind the sprite can be seen. Edges may
// coincide: a rectangle of exactly the area's size and place covers it.
bool swtSpriteCS::hides(const QL51::TRect& area) {
  if (!visible || parsys || animatedTexture || !texture || texture->HasAlpha()) return false;
  const QL51::TDrawSpec& spec = sprite->GetDrawSpec();
  if (spec.mAlpha < 1.0f || spec.mTint.a < 1.0f || spec.mBlendMode != -1 || angle.z != 0.0f) return false;
  const QL51::TRect rect = sprite->GetRect(QL51::TDrawSpec(), -1);
  return rect.left <= area.left && rect.top <= area.top && rect.right >= area.right && rect.bottom >= area.bottom;
}

// Differs from getPosition: the offset is added and a plain move shows whole pixels. In mid-move,
// position (10.7, 5, 0) with no offset reads (10, 5, 1) after an update, as z shares its place
// with the matrix's corner.
QL51::TVec3 swtSpriteCS::getCenter() const { return sprite->GetDrawSpec().mTransform.Row(2); }
