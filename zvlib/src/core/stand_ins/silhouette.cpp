/*
 * Counts the calls to release the buffers and does nothing else with them.
 */
#include "zv/silhouette.h"

namespace QL51 {

namespace {
unsigned sSilhouetteReleases = 0;
}  // namespace

void TSilhouette::ReleaseStaticBuffers() { ++sSilhouetteReleases; }

unsigned TSilhouette::GetReleaseCount() { return sSilhouetteReleases; }

}  // namespace QL51
