#pragma once
// The button a tutorial shows and waits for: an image with a caption and a
// look for each state (normal, pressed, hover, inactive). It is inactive
// until a "waitforbutton" on it fires; a release inside it while armed is
// kept as a click until such a function takes it. A press on it is its
// own; moves and releases pass on to the windows below as well, so that a
// drag lifted over it still ends on the floor.

#include "razu5/application/swt_string.h"
#include "zv/image_window.h"

namespace QL51 {
class TText;
}
class swtAssetManager;

class clsTutorialButton : public QL51::TImage {
 public:
  clsTutorialButton();
  ~clsTutorialButton() override;

  void setButtonStates(const swtString& normal, const swtString& down, const swtString& hover,
                       const swtString& inactive);
  void setText(const swtString& text);
  void updateState();

  bool OnMouseDown(QL51::TPoint point) override;
  bool OnMouseUp(QL51::TPoint point) override;
  bool OnMouseMove(QL51::TPoint point) override;

  void setArmed(bool armed);
  bool isArmed() const { return mArmed; }
  // The click made while armed, cleared by the taking.
  bool takeClick();
  bool isClicked() const { return mClicked; }
  QL51::TText* getCaption() const { return mCaption; }
  // The texture shown now, by its name.
  const swtString& getShownImage() const { return mShown; }

 private:
  // Whether the point (in the button's client coordinates) lies on the
  // button, edges included.
  bool isInside(QL51::TPoint point) const;
  void show(const swtString& image);

  swtString mImageNormal;
  swtString mImageDown;
  swtString mImageHover;
  swtString mImageInactive;
  swtString mShown;
  swtAssetManager* mAssetManager;
  QL51::TText* mCaption = nullptr;
  bool mDown = false;
  bool mHover = false;
  bool mArmed = false;
  bool mClicked = false;
};
