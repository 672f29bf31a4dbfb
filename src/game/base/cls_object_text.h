#pragma once
// A floor object whose picture is one line of text from the framework's
// texture font: fixed texts of the scenery, such as the set board's, which
// the level may change later. The text is centred both ways in its box.

#include "game/base/cls_object.h"
#include "zv/color.h"

class swtTextureFont;

class clsObjectText : public clsObject {
 public:
  clsObjectText(swtString font, int fontHeight, int width, int height, QL51::TColor32 colour);
  ~clsObjectText() override;

  // Renders the text into the same texture: size, position and hit ellipse
  // stay.
  void setText(swtString text);
  swtTextureFont* getFont() const { return mFont; }

 private:
  swtTextureFont* mFont = nullptr;
};
