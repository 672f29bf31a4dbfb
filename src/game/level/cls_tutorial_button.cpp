/*
 * Shows a captioned image whose look follows three flags, and turns a release into a click that
 * waits to be collected. The mouse handlers change the pressed and hover flags and setArmed the
 * armed one; each then calls updateState, which picks an image name and hands it to show. The four
 * names must come from setButtonStates first. A click stays pending, even if the button is
 * disarmed meanwhile, until takeClick reads and clears it.
 */
#include "game/level/cls_tutorial_button.h"

#include "razu5/application/swt_application.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/math/units.h"
#include "zv/text_window.h"

clsTutorialButton::clsTutorialButton()
    : QL51::TImage(false), mAssetManager(swtApplication::mInstance ? swtApplication::mInstance->getAssetManager() : nullptr) {}

clsTutorialButton::~clsTutorialButton() {
  if (mCaption) {
    OrphanChild(mCaption);
    delete mCaption;
  }
}

void clsTutorialButton::setButtonStates(const swtString& normal, const swtString& down, const swtString& hover,
                                        const swtString& inactive) {
  mImageNormal = normal;
  mImageDown = down;
  mImageHover = hover;
  mImageInactive = inactive;
  show(mImageNormal);
}

void clsTutorialButton::setText(const swtString& text) {
  if (mCaption) {
    OrphanChild(mCaption);
    delete mCaption;
    mCaption = nullptr;
  }
  const swtString font = swtApplication::mInstance ? swtApplication::mInstance->getGlobalString("ButtonFont") : swtString();
  mCaption = new QL51::TText();
  // The caption takes the button's size at this moment, so the button needs its size before
  // setText is called.
  mCaption->Create(text, unsigned(GetWindowWidth()), unsigned(GetWindowHeight()), 5, font, unsigned(int(TUnit(16))),
                   QL51::TColor(0, 0, 0, 1));
  mCaption->SetWindowPos(0, 0);
  AdoptChild(mCaption, true);
}

void clsTutorialButton::updateState() {
  // Being unarmed outranks the mouse: pressed or hovered, the button keeps its inactive look.
  if (!mArmed) {
    show(mImageInactive);
  } else if (!mHover) {
    show(mImageNormal);
  } else {
    show(mDown ? mImageDown : mImageHover);
  }
}

void clsTutorialButton::setArmed(bool armed) {
  mArmed = armed;
  updateState();
}

bool clsTutorialButton::takeClick() {
  const bool clicked = mClicked;
  mClicked = false;
  return clicked;
}

bool clsTutorialButton::OnMouseDown(QL51::TPoint) {
  mDown = true;
  updateState();
  // A press on the button is the button's: the floor under it (a character
  // asking for something, a maker) must not take the same touch.
  return true;
}

bool clsTutorialButton::OnMouseMove(QL51::TPoint point) {
  if (isInside(point)) {
    mHover = true;
    SetMouseListen(true);
  } else {
    // Leaving also ends the press, so coming back with the button still held shows the hover look,
    // not the pressed one.
    mDown = false;
    mHover = false;
    SetMouseListen(false);
  }
  updateState();
  return false;
}

bool clsTutorialButton::OnMouseUp(QL51::TPoint point) {
  mDown = false;
  updateState();
  if (isInside(point) && mArmed) mClicked = true;
  return false;
}

bool clsTutorialButton::isInside(QL51::TPoint point) const {
  // The point is a copy, so converting it leaves the caller's coordinates unchanged.
  ClientToScreen(point);
  const QL51::TRect rect = GetWindowRect();
  return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

void clsTutorialButton::show(const swtString& image) {
  // Armed or not is set every frame; the texture is looked up on a change.
  if (image == mShown && GetTexture()) return;
  mShown = image;
  if (mAssetManager) SetTexture(mAssetManager->getTexture(image), 1.0f);
}
