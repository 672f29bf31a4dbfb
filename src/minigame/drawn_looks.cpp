/*
 * Compares looks by what reaches the screen: picture names are resolved to files before they are
 * compared, and colours are compared within a tolerance.
 */
#include "minigame/drawn_looks.h"

#include <cmath>

#include "razu5/data/swt_asset_manager.h"

namespace {

// A channel's difference a player does not see, of 0 to 1.
const float kUnseenDifference = 0.1f;

}  // namespace

swtString mgPictureFile(const swtAssetManager* assets, const swtString& name) {
  swtString path;
  if (assets) assets->findPath(name, &path);
  return path;
}

bool mgSamePicture(const swtAssetManager* assets, const swtString& a, const swtString& b) {
  return mgPictureFile(assets, a) == mgPictureFile(assets, b);
}

int mgStyleOfOwnHair(const swtAssetManager* assets, const swtString& actor, const char* frontFormat,
                     const char* backFormat, int count) {
  const swtString front = "minigame_hair_" + actor;
  // Without this test, an actor with no hair picture would match the first style the catalogue
  // does not know either, as two empty paths are equal.
  if (mgPictureFile(assets, front).empty()) return kMgOwnLook;
  // Stops below 5 even for a larger count, because 5 already means the own look.
  for (int style = 0; style < count && style < kMgOwnLook; ++style) {
    if (!mgSamePicture(assets, front, swtString::getFormatted(frontFormat, style))) continue;
    if (backFormat && !mgSamePicture(assets, "minigame_backhair_" + actor, swtString::getFormatted(backFormat, style))) {
      continue;
    }
    return style;
  }
  return kMgOwnLook;
}

// Each channel is judged alone and alpha is ignored: reds of 0.50 and 0.58 pass, 0.50 and 0.65 do
// not.
bool mgColoursAlike(const QL51::TColor& a, const QL51::TColor& b) {
  return std::fabs(a.r - b.r) <= kUnseenDifference && std::fabs(a.g - b.g) <= kUnseenDifference &&
         std::fabs(a.b - b.b) <= kUnseenDifference;
}
