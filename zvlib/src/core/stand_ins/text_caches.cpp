/*
 * Counts requests to release the text caches and manages the drawing singleton. Exists checks for
 * an instance without making one, and pointers from GetInstance are no longer valid after
 * DestroyInstance.
 */
#include "zv/cached_text_graphic.h"
#include "zv/mini_vec_draw.h"

namespace QL51 {

namespace {
unsigned sTextCacheReleases = 0;
}  // namespace

void TCachedTextGraphic::ReleaseCaches() { ++sTextCacheReleases; }

unsigned TCachedTextGraphic::GetReleaseCount() { return sTextCacheReleases; }

TZvMiniVecDraw* TZvMiniVecDraw::sInstance = nullptr;

TZvMiniVecDraw* TZvMiniVecDraw::GetInstance() {
  if (!sInstance) sInstance = new TZvMiniVecDraw();
  return sInstance;
}

void TZvMiniVecDraw::DestroyInstance() {
  delete sInstance;
  sInstance = nullptr;
}

bool TZvMiniVecDraw::Exists() { return sInstance != nullptr; }

}  // namespace QL51
