#pragma once
// The mouse cursor drawn as a framework sprite that follows the pointer, in
// place of the system cursor. It is an overlay window over the whole screen,
// so it is drawn above the modal stack, and it listens to the top modal
// window's mouse to learn where the pointer is. Nothing is drawn before the
// first mouse move, after the pointer leaves, or while it is hidden.

#include <cstdint>

#include "razu5/application/swt_string.h"
#include "zv/geometry.h"
#include "zv/window.h"

class swtSprite;

class swtCustomCursor : public QL51::TWindow {
 public:
  // Adopted by the window manager as an overlay window.
  swtCustomCursor();
  ~swtCustomCursor() override;

  // Sizes the window to the window manager's screen window.
  bool OnNewParent() override;
  void Draw() override;
  // Follows the pointer and leaves the event to the other windows.
  bool OnMouseMove(QL51::TPoint point) override;
  bool OnMouseLeave() override;

  // Draws the sprite again at the last pointer position.
  void forceDraw();
  // A hidden cursor still follows the pointer.
  void setHide(bool hidden) { mHidden = hidden; }
  // The catalogue image of that name, placed so that the hot spot (pixels
  // from its top-left corner) lies on the pointer; an unknown name leaves no
  // sprite and the system cursor shown.
  void SetCursorSprite(const swtString& name, QL51::TPoint hotSpot);

  const swtSprite* getSprite() const { return mSprite; }
  bool isHidden() const { return mHidden; }
  bool isPointerOutside() const { return mPointerOutside; }
  QL51::TPoint getPointer() const { return QL51::TPoint(mPointerX, mPointerY); }

 private:
  int32_t mPointerX = 0;
  int32_t mPointerY = 0;
  swtSprite* mSprite = nullptr;
  bool mPointerOutside = true;
  bool mHidden = false;
};
