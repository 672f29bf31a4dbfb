/*
 * Shows text through a font that draws into a texture of its own. The display sprite is made from
 * that texture, so setting a text goes to the font alone and leaves the sprite in place.
 */
#include "game/base/cls_object_text.h"

#include "razu5/display/swt_sprite.h"
#include "razu5/display/swt_texture_font.h"

clsObjectText::clsObjectText(swtString font, int fontHeight, int width, int height, QL51::TColor32 colour)
    : clsObject(swtString()) {
  mFont = new swtTextureFont(font, width, height, colour, 0.0f, QL51::TColor32(0xff));
  mFont->setFontHeight(fontHeight);
  mFont->setHorizontalAlign(swtTextureFont::ALIGN_CENTER);
  mFont->setVerticalAlign(swtTextureFont::ALIGN_MIDDLE);
  setDisplay(new swtSprite(mFont->getTexture()));
}

clsObjectText::~clsObjectText() {
  delete mFont;
  mFont = nullptr;
}

void clsObjectText::setText(swtString text) {
  if (mFont) mFont->setText(text);
}
