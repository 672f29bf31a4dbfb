/*
 * Keeps a tree of sprites that is drawn, measured and searched recursively. Each sprite combines
 * its own draw spec with the one handed down and passes the result to its children. Children are
 * owned through shared pointers while mParent is a raw pointer back, so code that takes a child
 * out must also clear its mParent. Draw relies on the children being sorted by layer.
 */
#include "zv/sprite.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "core/sprite/sprite_bounds.h"
#include "zv/animated_sprite.h"
#include "zv/config.h"
#include "zv/texture.h"

namespace QL51 {

TSprite* TSpriteDynamicCreate() { return new TSprite(0); }

ZV_IMPLEMENT_ROOT_IDENTITY(TSprite, ZV_FACTORY_CLASS_ID(TSpriteDynamicCreate))

namespace {
int gLiveSprites = 0;

// Sprites are made by the thousand: the entry is written without a key
// made or a text formatted each time.
void PublishCount() {
  static const str kKey("current_sprite_count");
  char digits[16];
  // The longest int, sign included, takes 11 characters and a terminator, so 16 bytes are enough.
  const int n = std::snprintf(digits, sizeof digits, "%d", gLiveSprites);
  TConfig::Map()[kKey].assign(digits, (unsigned long)n);
}
}  // namespace

int TSprite::GetLiveCount() { return gLiveSprites; }

TSprite::TSprite(int layer) : mLayer(layer), mDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0) {
  ++gLiveSprites;
  PublishCount();
}

TSprite::~TSprite() {
  // A child also held elsewhere outlives this sprite, and its raw parent pointer would otherwise
  // dangle.
  for (const TSpritePtr& child : mChildren) child->mParent = nullptr;
  mChildren.clear();
  --gLiveSprites;
  PublishCount();
}

TSprite::TSpritePtr TSprite::Create(int layer, boost::shared_ptr<TTexture> texture) {
  TSpritePtr sprite(new TSprite(layer));
  if (texture) sprite->SetTexture(texture);
  return sprite;
}

TSprite* TSprite::CreateFromId(TClassId id) {
  if (id == TSprite::ClassId()) return TSpriteDynamicCreate();
  if (id == TAnimatedSprite::ClassId()) return TAnimatedSpriteDynamicCreate();
  return nullptr;
}

// With noResort the parent's order is left stale, so a caller changing several layers needs to
// call ResortSprites before the next Draw.
void TSprite::SetLayer(int layer, bool noResort) {
  if (layer == mLayer) return;
  mLayer = layer;
  if (mParent && !noResort) mParent->ResortSprites();
}

void TSprite::AddChild(const TSpritePtr& child, bool noSort) {
  if (!child || child->mParent == this) return;
  // A sprite has one parent at a time, so adding it here takes it out of its old one.
  if (child->mParent) child->mParent->RemoveChild(child);
  mChildren.push_back(child);
  if (!noSort) ResortSprites();
  child->mParent = this;
}

bool TSprite::RemoveChild(const TSpritePtr& child) {
  const auto it = std::find(mChildren.begin(), mChildren.end(), child);
  if (it == mChildren.end()) return false;
  (*it)->mParent = nullptr;
  mChildren.erase(it);
  return true;
}

void TSprite::RemoveChildren() {
  for (const TSpritePtr& child : mChildren) child->mParent = nullptr;
  mChildren.clear();
}

void TSprite::ResortSprites() {
  // The sort is not stable, so children on equal layers have no guaranteed order among themselves.
  std::sort(mChildren.begin(), mChildren.end(),
            [](const TSpritePtr& a, const TSpritePtr& b) { return a->mLayer < b->mLayer; });
}

// Searches depth first, starting with this sprite. Depth 0 looks at this sprite alone, and a
// negative depth never reaches 0 and so covers the whole subtree. A match needs the sprite to be
// owned by a shared pointer.
TSprite::TSpritePtr TSprite::GetChildSprite(const str& name, int depth) {
  if (mName == name) return shared_from_this();
  if (depth == 0) return TSpritePtr();
  for (const TSpritePtr& child : mChildren) {
    if (TSpritePtr found = child->GetChildSprite(name, depth - 1)) return found;
  }
  return TSpritePtr();
}

void TSprite::SetTexture(boost::shared_ptr<TTexture> texture) { mTexture = texture; }

void TSprite::DrawSprite(const TDrawSpec& spec) {
  if (mTexture) mTexture->DrawSprite(spec);
}

void TSprite::Draw(const TDrawSpec& parent, int depth) {
  if (!mVisible) return;
  const TDrawSpec rel = mDrawSpec.GetRelative(parent);
  if (depth == 0) {
    DrawSprite(rel);
    return;
  }
  size_t i = 0;
  // Layers below 0 go behind the sprite's own texture: with children on -2, -1, 0 and 3, the first
  // two are drawn, then this sprite, then the others.
  for (; i < mChildren.size() && mChildren[i]->mLayer < 0; ++i) mChildren[i]->Draw(rel, depth - 1);
  DrawSprite(rel);
  for (; i < mChildren.size(); ++i) mChildren[i]->Draw(rel, depth - 1);
}

TRect TSprite::GetRect(const TDrawSpec& parent, int depth) {
  const TDrawSpec rel = mDrawSpec.GetRelative(parent);
  // Starts inside out to stand for an empty area. A sprite with neither texture nor children
  // returns it as it is, and HitTest then misses because no x is both at least left and below
  // right.
  TRect rect(10000000, 10000000, -10000000, -10000000);
  if (mTexture) {
    TVec2 corners[4];
    mTexture->GetRenderVerts(rel, corners, nullptr);
    rect = QuadBounds(corners);
  }
  if (depth != 0) {
    for (const TSpritePtr& child : mChildren) rect.Union(rect, child->GetRect(rel, depth - 1));
  }
  return rect;
}

bool TSprite::HitTest(const TPoint& point, const TDrawSpec& parent, int, int depth) {
  if (!mVisible) return false;
  const TRect rect = GetRect(parent, depth);
  // Right and bottom edges are excluded, so a rectangle from 0 to 10 takes 0 and 9 but not 10, and
  // two that touch do not both claim the shared edge.
  return rect.left <= point.x && point.x < rect.right && rect.top <= point.y && point.y < rect.bottom;
}

}  // namespace QL51
