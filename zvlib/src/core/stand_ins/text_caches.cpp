#include "zv/cached_text_graphic.h"
#include "zv/silhouette.h"

namespace QL51 {

namespace {
unsigned sTextCacheReleases = 0;
unsigned sSilhouetteReleases = 0;
}  // namespace

void TCachedTextGraphic::ReleaseCaches() { ++sTextCacheReleases; }

unsigned TCachedTextGraphic::GetReleaseCount() { return sTextCacheReleases; }

void TSilhouette::ReleaseStaticBuffers() { ++sSilhouetteReleases; }

unsigned TSilhouette::GetReleaseCount() { return sSilhouetteReleases; }

}  // namespace QL51
