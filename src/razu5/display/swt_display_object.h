#pragma once
// The base of everything the framework draws: a picture with its own
// placement (position, size, scale, mirroring, opacity, centre, pivot,
// angle, visibility, depth), pushed into the draw record of one engine
// sprite so that the engine's sprite tree does the drawing, child ordering
// and hit testing. Display objects carry kind bits instead of relying on
// run-time type information.

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "zv/sprite.h"

class swtDisplayObject {
 public:
  // Kind bits: a clip carries sprite and clip.
  enum : uint32_t { KIND_SPRITE = 2, KIND_CLIP = 4, KIND_ANIMATION = 8 };

  swtDisplayObject() = default;
  virtual ~swtDisplayObject() = default;
  swtDisplayObject(const swtDisplayObject&) = delete;
  swtDisplayObject& operator=(const swtDisplayObject&) = delete;

  virtual void setColor(float r, float g, float b, float a);
  virtual void render() = 0;
  // Rebuilds a texture the object makes itself; nothing here.
  virtual void generate();
  // The engine node the object draws through; may be empty.
  virtual boost::shared_ptr<QL51::TSprite> getReference() = 0;
  // Position, scale and alpha skip the record update when nothing changes.
  virtual void setPosition(float x, float y);
  virtual void setX(float x);
  virtual void setY(float y);
  virtual void setWidth(float width);
  virtual void setHeight(float height);
  virtual void setFlipX(bool flip);
  virtual void setFlipY(bool flip);
  virtual void setScale(float scale);
  virtual void setScaleX(float scale);
  virtual void setScaleY(float scale);
  virtual void setAlpha(float alpha);
  virtual void setCenter(float x, float y);
  virtual void setCenterX(float x);
  virtual void setCenterY(float y);
  virtual void setPivot(float x, float y);
  virtual void setPivotX(float x);
  virtual void setPivotY(float y);
  // Degrees.
  virtual void setAngle(float angle);
  virtual void setVisible(bool visible);
  virtual void setDepth(int depth);

  float getX() const { return mX; }
  float getY() const { return mY; }
  int getDepth() const { return mDepth; }
  bool getFlipX() const { return mFlipX; }
  bool getFlipY() const { return mFlipY; }
  bool isVisible() const { return mVisible; }
  float getScaleX() const { return mScaleX; }
  float getScaleY() const { return mScaleY; }
  float getAlpha() const { return mAlpha; }
  float getWidth() const { return mWidth; }
  float getHeight() const { return mHeight; }
  float getCenterX() const { return mCenterX; }
  float getCenterY() const { return mCenterY; }
  float getPivotX() const { return mPivotX; }
  float getPivotY() const { return mPivotY; }
  float getAngle() const { return mAngle; }
  uint32_t getKind() const { return mKind; }

 protected:
  // The picture's own size, set by subclasses without touching the record.
  void updateBoundary(float width, float height);
  // Writes transform, alpha and mirror bits into the engine node's record.
  void updateDrawSpec();

  float mX = 0;
  float mY = 0;
  int32_t mDepth = 0;
  bool mFlipX = false;
  bool mFlipY = false;
  bool mVisible = true;
  float mScaleX = 1.0f;
  float mScaleY = 1.0f;
  float mAlpha = 1.0f;
  float mWidth = 0;
  float mHeight = 0;
  // Subtracted from x and added to y when the picture is placed.
  float mCenterX = 0;
  float mCenterY = 0;
  // The point of the picture that rotation and scale keep in place.
  float mPivotX = 0;
  float mPivotY = 0;
  float mAngle = 0;
  uint32_t mKind = 0;
};
