/*
 * Hands callers one shared null tracker, built on first use.
 */
#include "core/render/texture_tracker.h"

TTextureTracker* TTextureTracker::GetInstance() {
  static TNullTextureTracker tracker;
  return &tracker;
}
