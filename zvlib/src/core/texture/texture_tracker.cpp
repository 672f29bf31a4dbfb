/*
 * Keeps a use list of backing textures, least recently used first, and an index that finds each
 * one's node, so a draw can move a texture to the back without searching the list. Index and list
 * must hold the same textures: a node erased from one alone would leave the other stale.
 * GetInstance hands out the null tracker, so this model runs only for a tracker made in another
 * way.
 */
#include "core/texture/texture_tracker.h"

#include "core/texture/texture_data.h"
#include "zv/animated_texture.h"
#include "zv/platform.h"
#include "zv/proxy_texture.h"
#include "zv/surface_texture.h"

using QL51::TProxyTexture;
using QL51::TSurfaceTexture;
using QL51::TTexture;

TTextureTracker* TTextureTracker::GetInstance() {
  static TNullTextureTracker tracker;
  return &tracker;
}

TTextureTracker::~TTextureTracker() {
  mIndex.clear();
  mUseList.clear();
}

void TTextureTracker::StartFrame() {
  const int capacity = QL51::TPlatform::GetConfig("virtualvram", "").to_int();
  if (capacity != mCapacity) {
    mCapacity = capacity;
    Release();
  }
  mFrameThrash = 0;
}

boost::shared_ptr<TTexture> TTextureTracker::GetBackingTexture(boost::shared_ptr<TTexture> texture) {
  if (!texture) return texture;
  if (texture->GetCast<TSurfaceTexture>()) return texture;
  // An animated texture uses the memory of the frame it shows.
  if (boost::shared_ptr<QL51::TAnimatedTexture> animated = texture->GetCast<QL51::TAnimatedTexture>()) {
    texture = animated->GetCurrentFrameTexture();
    if (!texture) return texture;
  }
  if (boost::shared_ptr<TProxyTexture> proxy = texture->GetCast<TProxyTexture>()) return proxy->GetBackingTexture();
  return boost::shared_ptr<TTexture>();
}

int TTextureTracker::GetTextureSize(boost::shared_ptr<TTexture> texture) {
  boost::shared_ptr<TSurfaceTexture> surface = texture ? texture->GetCast<TSurfaceTexture>() : nullptr;
  if (!surface) return 0;
  const QL51::TPoint size = surface->GetTextureData()->InternalSize();
  return size.x * size.y * 4;
}

void TTextureTracker::StartDrawing(boost::shared_ptr<TTexture> texture) {
  if (!texture) return;
  const boost::shared_ptr<TTexture> backing = GetBackingTexture(texture);
  const boost::weak_ptr<TTexture> key(backing);
  const auto found = mIndex.find(key);
  if (found == mIndex.end()) {
    const int size = GetTextureSize(backing);
    mIndex[key] = mUseList.insert(mUseList.end(), TexSizePair{key, size});
    mUsed += size;
    mFrameThrash += size;
    // The new texture is added before the eviction, so it can evict itself when it alone is over
    // capacity; with capacity 0, a texture that has storage counts as thrash at each draw. With
    // capacity 100, 90 used and a new 40, the total of 130 drops a front entry of 30 and stops at
    // 100.
    while (mUsed > mCapacity && !mUseList.empty()) {
      mUsed -= mUseList.front().size;
      mIndex.erase(mUseList.front().texture);
      mUseList.pop_front();
    }
    return;
  }
  if (std::next(found->second) == mUseList.end()) return;
  mUseList.erase(found->second);
  found->second = mUseList.insert(mUseList.end(), TexSizePair{key, GetTextureSize(backing)});
}

void TTextureTracker::Release() {
  mUsed = 0;
  mUseList.clear();
  mIndex.clear();
}
