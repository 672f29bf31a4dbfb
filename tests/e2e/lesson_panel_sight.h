// Whether a lesson's panel over the first studio's floor lets the player
// play: read from the frames a player looks at. A panel either holds the
// floor still (a second look a moment later finds nothing moved but the
// lesson's own pointer) or leaves in view what the player must tap or read
// while the floor runs: the scripts and the writer, the goal line and the
// take counter, the set, the props' shelf and the scene board, the stations,
// the actors' and the waiting chairs, every bubble, and Dorov.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/floor_sight.h"
#include "e2e/frame_regions.h"
#include "hostkit/image.h"

namespace e2e {

// Where the first studio's floor shows what a player must tap or read while
// it runs, in pixels: the scripts on their shelf, the writer with the pie
// over him, the goal line and the take counter under the top bar, the set
// with Aunt Dodir on it, the props' shelf and the scene board's role notes
// above it, each station with an actor and her bubble at it, the actors'
// chairs with the bubbles over them, the waiting chairs along the floor's
// foot on the right.
struct NeededOnTheFloor {
  const char* what;
  FrameRegion where;
};
inline const NeededOnTheFloor kNeededOnTheFloor[] = {
    {"the scripts", {700, 140, 830, 212, 1}},        {"the writer and his pie", {860, 60, 960, 190, 1}},
    {"the goal line", {495, 66, 670, 96, 1}},        {"the take counter", {715, 66, 790, 135, 1}},
    {"the hair station", {80, 260, 230, 420, 1}},    {"the make-up table", {80, 425, 230, 530, 1}},
    {"the wardrobe", {820, 290, 930, 425, 1}},       {"the actors' chairs", {320, 530, 612, 700, 1}},
    {"the waiting chairs", {705, 595, 865, 665, 1}}, {"the set", {350, 125, 610, 285, 1}},
    {"the props' shelf", kSightPropsShelf},          {"the role notes", kSightRoleNotes},
};
// The gold of the stars around an actor offered a special look.
constexpr unsigned kSightStarGold = 0xFFD700;

// What of the floor moved between two frames, but for the boxes given (a
// panel, the lesson's pointer bobbing): nothing found when it stood still.
inline FrameRegion FloorMoved(const hostkit::Image& before, const hostkit::Image& after,
                              const std::vector<FrameRegion>& still) {
  FrameRegion moved{kFloorArea.right, kFloorArea.bottom, -1, -1, 0};
  for (int y = kFloorArea.top; y < kFloorArea.bottom; y += 2) {
    for (int x = kFloorArea.left; x < kFloorArea.right; x += 2) {
      bool skipped = false;
      for (const FrameRegion& r : still) skipped = skipped || (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom);
      if (skipped || Near(PixelOf(before, x, y), PixelOf(after, x, y), 8)) continue;
      moved = FrameRegion{std::min(moved.left, x), std::min(moved.top, y), std::max(moved.right, x),
                          std::max(moved.bottom, y), moved.count + 1};
    }
  }
  return moved.count > 40 ? moved : FrameRegion{};
}

// The check of a floor frame looked at: a lesson's panel over the floor
// either holds it still (a second look 300 ms later finds nothing moved but
// the lesson's own pointer) or leaves in view what the player needs. Counts
// the frames with a panel over the floor in `panels`.
inline void ExpectNoPanelOverWhatTheFloorNeeds(FloorSight& eye, int* panels) {
  if (!eye.Find(kSightFloor, kWholeFrame, 20000).Found()) return;
  const FrameRegion panel = eye.Panel();
  if (!panel.Found()) return;
  ++*panels;
  const std::shared_ptr<hostkit::Image> before = std::make_shared<hostkit::Image>(eye.Frame());
  const std::string where = eye.Where();
  auto around = [](const FrameRegion& r, int margin) {
    return FrameRegion{r.left - margin, r.top - margin, r.right + margin, r.bottom + margin, r.count};
  };
  std::vector<FrameRegion> still = {around(panel, 4)};
  // The lesson's pointer bobs, and the stars around an actor offered a
  // special look twinkle, whatever the floor does.
  auto ownMotion = [&eye, &still, &around]() {
    for (const FrameRegion& p : ColourPieces(eye.Frame(), kSightPointer, kFloorArea, 150, 6)) still.push_back(around(p, 30));
    for (const FrameRegion& p : ColourPieces(eye.Frame(), kSightStarGold, kFloorArea, 4, 40)) still.push_back(around(p, 12));
  };
  ownMotion();
  eye.Look(300, "panel_still");
  ownMotion();
  const FrameRegion moved = FloorMoved(*before, eye.Frame(), still);
  if (!eye.Panel().Found() || !moved.Found()) return;
  const std::string running = " while the floor runs (" + moved.Describe() + " moved) " + where;
  for (const NeededOnTheFloor& thing : kNeededOnTheFloor) {
    EXPECT_FALSE(Overlap(panel, thing.where)) << "the panel " << panel.Describe() << " over " << thing.what << running;
  }
  // Dorov, where her dress shows (an actor she stands behind may hide her):
  // not at the panel's edge, half under it.
  for (const FrameRegion& dress : ColourPieces(*before, kSightHeroineDress, kFloorArea, 40, 6)) {
    EXPECT_FALSE(Overlap(around(panel, 6), dress))
        << "Dorov (" << dress.Describe() << ") under the panel " << panel.Describe() << running;
  }
  for (const FrameRegion& bubble : ColourPieces(*before, kSightBubble, kFloorArea, 800, 2)) {
    EXPECT_FALSE(Overlap(panel, bubble)) << "the panel over a bubble " << bubble.Describe() << running;
  }
}

}  // namespace e2e
