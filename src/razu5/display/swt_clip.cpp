/*
 * Plays animated textures through an engine node of its own, which getReference hands out in place
 * of the plain sprite's node.
 */
#include "razu5/display/swt_clip.h"

swtClip::swtClip(const boost::shared_ptr<QL51::TAnimatedTexture>& texture)
    : swtSprite(boost::shared_ptr<QL51::TTexture>()) {
  // Has to exist before setTexture, which does nothing without a node.
  mAnimatedNode = QL51::TAnimatedSprite::Create(0);
  if (texture) setTexture(texture);
  mKind |= KIND_CLIP;
}

swtClip::~swtClip() {
  if (mAnimatedNode) mAnimatedNode->Stop();
}

boost::shared_ptr<QL51::TSprite> swtClip::getReference() { return mAnimatedNode; }

void swtClip::setTexture(const boost::shared_ptr<QL51::TAnimatedTexture>& texture) {
  if (!texture || !mAnimatedNode) return;
  mAnimatedNode->SetTexture(texture);
  updateBoundary(float(texture->GetWidth()), float(texture->GetHeight()));
}

// The name is remembered even without a node, and stop does not clear it.
void swtClip::play(swtString name) {
  mAnimationName = name;
  if (mAnimatedNode) mAnimatedNode->Play(name);
}

void swtClip::stop() {
  if (mAnimatedNode) mAnimatedNode->Stop();
}

void swtClip::setCurrentFrame(int frame) {
  if (mAnimatedNode) mAnimatedNode->SetCurrentFrame(frame);
}
