/*
 * Shows one texture through an engine node that is created once and kept while textures come and
 * go. The two setTexture overloads record whether the texture came by name or by handle, and
 * setVisible relies on that record to decide whether it can drop the texture and fetch it again.
 * The setters reach the node through getReference and do without it when it is empty.
 */
#include "razu5/display/swt_sprite.h"

#include "razu5/display/swt_catalogue_lookup.h"
#include "zv/draw_spec.h"

swtSprite::swtSprite(const QL51::str& name) : mTextureName(name) {
  mKind |= KIND_SPRITE;
  // The node must exist before setTexture, which gives up without one.
  createNode();
  setTexture(name);
}

swtSprite::swtSprite(boost::shared_ptr<QL51::TTexture> texture) : mTextureIsHandle(true) {
  mKind |= KIND_SPRITE;
  createNode();
  setTexture(texture);
}

void swtSprite::createNode() {
  if (!mNode) mNode = QL51::TSprite::Create(0, boost::shared_ptr<QL51::TTexture>());
}

boost::shared_ptr<QL51::TSprite> swtSprite::getReference() { return mNode; }

void swtSprite::setTexture(const QL51::str& name) {
  mTextureIsHandle = false;
  mTextureName = name;
  if (name.empty()) return;
  boost::shared_ptr<QL51::TTexture> texture = swtCatalogueTexture(name);
  if (!texture) texture = QL51::TTexture::Get(name);
  if (!texture) return;
  boost::shared_ptr<QL51::TSprite> node = getReference();
  if (!node) return;
  node->SetTexture(texture);
  updateBoundary(float(texture->GetWidth()), float(texture->GetHeight()));
  node->SetLayer(mDepth, false);
}

// The old name is cleared even for an empty handle, so a later show cannot bring back a texture
// from an earlier name.
void swtSprite::setTexture(const boost::shared_ptr<QL51::TTexture>& texture) {
  mTextureIsHandle = true;
  mTextureName = QL51::str();
  if (!texture) return;
  boost::shared_ptr<QL51::TSprite> node = getReference();
  if (!node) return;
  node->SetTexture(texture);
  updateBoundary(float(texture->GetWidth()), float(texture->GetHeight()));
}

void swtSprite::setColor(float r, float g, float b, float a) {
  if (boost::shared_ptr<QL51::TSprite> node = getReference()) node->GetDrawSpec().mTint = QL51::TColor(r, g, b, a);
}

void swtSprite::render() {
  if (boost::shared_ptr<QL51::TSprite> node = getReference()) node->Draw(QL51::TDrawSpec(), -1);
}

void swtSprite::setVisible(bool visible) {
  if (visible == mVisible) return;
  swtDisplayObject::setVisible(visible);
  // A texture given by handle has no name to fetch it by again, so it stays on the node while
  // hidden.
  if (mTextureIsHandle) return;
  if (visible) {
    setTexture(mTextureName);
  } else if (boost::shared_ptr<QL51::TSprite> node = getReference()) {
    node->SetTexture(boost::shared_ptr<QL51::TTexture>());
  }
}

void swtSprite::setDepth(int depth) {
  if (depth == mDepth) return;
  mDepth = depth;
  if (boost::shared_ptr<QL51::TSprite> node = getReference()) node->SetLayer(depth, false);
}

bool swtSprite::hitTest(const QL51::TPoint& point, int unused, int childLevels) {
  boost::shared_ptr<QL51::TSprite> node = getReference();
  if (!node) return false;
  const QL51::TDrawSpec identity;
  // Without a parent node a default record stands in; it is a local so that the reference stays
  // valid through the call.
  const QL51::TDrawSpec& parent = node->GetParent() ? node->GetParent()->GetDrawSpec() : identity;
  return node->HitTest(point, parent, unused, childLevels);
}
