/*
 * Tints a floor object by passing one colour record to the tintable parts it has: the extra sprite
 * under the display object and the animation player. The constructor makes the sprite before
 * calling setColor, so the first colour reaches it.
 */
#include "game/base/cls_object_color.h"

#include "game/data/dt_game_records.h"
#include "razu5/anim/swt_animation.h"
#include "razu5/data/swt_asset_manager.h"
#include "razu5/display/swt_sprite.h"

clsObjectColor::clsObjectColor(swtString assetName, swtString colourAsset, dtColors* colour)
    : clsObject(assetName), mColorAsset(colourAsset) {
  // Without a display object there is nothing to hang the layer on.
  if (!colourAsset.empty() && mAssets && mAssets->exists(colourAsset) && display()) {
    mColorLayer = new swtSprite(colourAsset);
    display()->addManagedChild(mColorLayer);
  }
  setColor(colour);
}

clsObjectColor::~clsObjectColor() = default;

void clsObjectColor::setColor(dtColors* colour) {
  // Stored even when null: getColor then returns null while the old tint stays.
  mColor = colour;
  if (!colour) return;
  const float r = float(colour->r) / 255.0f, g = float(colour->g) / 255.0f, b = float(colour->b) / 255.0f;
  if (mColorLayer) mColorLayer->setColor(r, g, b, 1.0f);
  if (swtAnimation* player = animation()) player->setColor(r, g, b, 1.0f, swtString());
}
