#pragma once
// A cutscene object that shows an image or an animated texture through one
// engine sprite, or runs a particle system. Key frame actions set its
// position, alpha, angle, scale and tint at once ("set") or interpolate
// them linearly over a number of milliseconds ("to"); each interpolation
// runs on its own. A listener that is a swtISpriteCS can be told of the
// steps and ends through per-event handlers.

#include <boost/shared_ptr.hpp>
#include <memory>

#include "razu5/cutscene/swt_object_cs.h"
#include "zv/color.h"

namespace QL51 {
class TAnimatedSprite;
class TAnimatedTexture;
class TTexture;
}  // namespace QL51
class swtParsys;

class swtSpriteCS : public swtObjectCS {
 public:
  typedef void (swtISpriteCS::*Handler)(swtSpriteCS*);

  explicit swtSpriteCS(swtIObjectCS* listener);
  ~swtSpriteCS() override;

  // The resource as texture or, in particle mode, as the particle file,
  // whose system starts at once. True whether or not the resource is found.
  bool setData(const stObject* record) override;
  // A name whose four characters at its first "." read ".xml" in any case
  // is an animated texture, any other an image. False for the empty name
  // or a texture that cannot be had; the sprite then keeps its texture.
  bool setTexture(const QL51::str& name);
  bool setAction(const stAction* action) override;
  bool update(unsigned int ms) override;
  void draw() override;
  bool hitTest(QL51::TPoint point) override;

  // The drawn width in device pixels.
  int getWidth();
  // Whether the sprite hides all of `area` as it is drawn now: shown, an
  // image without alpha (no particle system, no animated texture), unturned,
  // at full alpha and tint alpha, blended as usual, its rectangle covering
  // the area.
  bool hides(const QL51::TRect& area);
  // The translation of the sprite's transform.
  QL51::TVec3 getCenter() const;

  // Immediate changes end an interpolation of the same property.
  void translate(QL51::TVec3 position);
  void setAngle(QL51::TVec3 degrees);
  void setScale(QL51::TVec3 scale);
  void setAlpha(float alpha);
  void setTint(QL51::TColor tint);
  // Interpolations over ms milliseconds; 0 ms does nothing at all.
  void moveTo(QL51::TVec3 position, unsigned int ms);
  void fadeTo(float alpha, unsigned int ms);
  void rotateTo(QL51::TVec3 degrees, unsigned int ms);
  void scaleTo(QL51::TVec3 scale, unsigned int ms);
  void tintTo(QL51::TColor tint, unsigned int ms);

  void setMoveHandler(Handler h) { onMove = h; }
  void setFinishMoveHandler(Handler h) { onFinishMove = h; }
  void setFinishRotateHandler(Handler h) { onFinishRotate = h; }
  void setFinishFadeHandler(Handler h) { onFinishFade = h; }
  void setFinishScaleHandler(Handler h) { onFinishScale = h; }
  void setFinishTintHandler(Handler h) { onFinishTint = h; }

  QL51::TVec3 getPosition() const { return position; }
  QL51::TVec3 getAngle() const { return angle; }
  QL51::TVec3 getScale() const { return scale; }
  float getAlpha() const { return alpha; }
  QL51::TColor getTint() const { return tint; }
  bool isMoving() const { return moving; }
  bool isFading() const { return fading; }
  bool isRotating() const { return rotating; }
  bool isScaling() const { return scaling; }
  bool isTinting() const { return tinting; }
  QL51::TAnimatedSprite& getSprite() { return *sprite; }
  swtParsys* getParticleSystem() const { return parsys.get(); }

  // Tint text: eight hexadecimal digits, red, green, blue and alpha pairs;
  // an absent pair reads 0 and a pair with any other character 255.
  static QL51::TColor parseTint(const char* text);

 private:
  void rebuildTransform();
  void placeTranslation(bool wholePixels);
  void call(Handler handler);

  boost::shared_ptr<QL51::TAnimatedSprite> sprite;
  boost::shared_ptr<QL51::TAnimatedTexture> animatedTexture;
  boost::shared_ptr<QL51::TTexture> texture;
  std::unique_ptr<swtParsys> parsys;
  swtISpriteCS* spriteListener;

  QL51::TVec3 position, targetPosition, positionSpeed;
  QL51::TVec3 angle, targetAngle, angleSpeed;
  float alpha = 1.0f, targetAlpha = 1.0f, alphaSpeed = 0.0f;
  QL51::TVec3 scale = QL51::TVec3(1, 1, 1), targetScale, scaleSpeed;
  QL51::TColor tint = QL51::TColor(1, 1, 1, 1), targetTint, tintSpeed;
  bool moving = false, fading = false, rotating = false, scaling = false, tinting = false;

  Handler onMove = nullptr;
  Handler onFinishMove = nullptr;
  Handler onFinishRotate = nullptr;
  Handler onFinishFade = nullptr;
  Handler onFinishScale = nullptr;
  Handler onFinishTint = nullptr;
};
