#pragma once
// A floor object with a colour layer: a second image drawn with the object
// and tinted with one of the game's colours (the mask layers of an animated
// object are tinted instead).

#include "game/base/cls_object.h"

struct dtColors;

class clsObjectColor : public clsObject {
 public:
  // An empty or unknown colour asset gives no colour layer; a null colour
  // leaves the colours as they are.
  clsObjectColor(swtString assetName, swtString colourAsset, dtColors* colour);
  ~clsObjectColor() override;

  using clsObject::setColor;
  virtual void setColor(dtColors* colour);

  dtColors* getColor() const { return mColor; }
  swtSprite* getColorLayer() const { return mColorLayer; }
  const swtString& getColorAsset() const { return mColorAsset; }

 private:
  swtString mColorAsset;
  // A managed child of the display object, which deletes it.
  swtSprite* mColorLayer = nullptr;
  dtColors* mColor = nullptr;
};
