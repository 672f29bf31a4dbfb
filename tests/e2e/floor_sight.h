// What a player sees of the level's floor in a live game, and what they do
// on it: the frame looked at a moment after the last one, things found in it
// by their colours (the lesson's panel, its buttons and pointer, the
// stations, bubbles), what the pointer points at, and taps and drags at the
// middle of where a thing is drawn. Positions are the frame's pixels.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "e2e/frame_search.h"
#include "e2e/game_screen_run.h"
#include "e2e/live_game.h"

namespace e2e {

// Colours of the sample's art a player's eye goes by.
constexpr unsigned kSightFloor = 0x7A6E60, kSightPanel = 0xF4E6C8, kSightLessonButton = 0x8EC1F2;
constexpr unsigned kSightScriptPaper = 0xF7F2DE, kSightRedScriptBand = 0xE07466, kSightBlueScriptBand = 0x6A8BAD;
constexpr unsigned kSightMarker = 0x40C040, kSightRefusedSign = 0xD03030;
// The first level's two colours, as a wish bubble shows them.
constexpr unsigned kSightRed = 0xD64541, kSightBlue = 0x3465A4;

// The first level, its lesson skipped, by the scripted taps of the menu,
// the name entry, the comic, the goal summary and the lesson's Skip (from
// an empty user folder); the floor runs from kFloorRuns on.
constexpr int kFloorSummaryOk = kSummaryOpens + 600, kFloorRuns = kFloorSummaryOk + 700;
inline std::string IntoTheFloorWithoutItsLesson() {
  return IntoTheFirstLevelAsANewPlayer() + e2e::Tap(kFloorSummaryOk, kGoalSummaryOkX, kGoalSummaryOkY) +
         e2e::Tap(kFloorRuns, kLevelSkipX, kLevelSkipY);
}
// Starts the game and plays it onto that floor: where most floor tests
// begin, after they have changed the bundle or the clock.
inline void BeginOnTheFloor(LiveGame& game) {
  game.Begin();
  game.Send(IntoTheFloorWithoutItsLesson());
}
constexpr unsigned kSightPointer = 0xE8463C, kSightBubble = 0xFFFFFF, kSightSkip = 0xE0A040;
constexpr unsigned kSightWardrobeInside = 0x3A2818, kSightMakeupTable = 0xE8D8C0, kSightCameraBody = 0x303036;
constexpr unsigned kSightCameraManSweater = 0x7F7F7F, kSightGreenButton = 0x6FBF73;
// Dorov's orange dress.
constexpr unsigned kSightHeroineDress = 0xE36C0A;

// Whether two regions share a pixel.
inline bool Overlap(const FrameRegion& a, const FrameRegion& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The first studio's set by its curtain's valance and its stage; the props'
// shelf along the floor's top left and the scene board's role notes above
// it, where the first studio's floor has them.
constexpr unsigned kSightSetValance = 0x8E1C2E, kSightStage = 0x8C6A40;
constexpr FrameRegion kSightPropsShelf = {60, 160, 290, 215, 1}, kSightRoleNotes = {25, 75, 135, 130, 1};

class FloorSight {
 public:
  explicit FloorSight(LiveGame& game) : mGame(game) {}

  // The frame `ms` after the last one, kept as <name>.png.
  const hostkit::Image& Look(int ms, const std::string& name) {
    mFrame = mGame.FrameAt(mGame.Now() + ms, name);
    mName = name;
    if (!mFrame) throw std::runtime_error("no frame " + name);
    if (mAfterLook && !mChecking) {
      // The check may look again itself; the frame looked at stays this one.
      const std::shared_ptr<hostkit::Image> frame = mFrame;
      const std::string looked = mName;
      mChecking = true;
      mAfterLook();
      mChecking = false;
      mFrame = frame;
      mName = looked;
    }
    return *mFrame;
  }
  // A check of every frame looked at from now on (it may look again).
  void AfterEachLook(std::function<void()> check) { mAfterLook = std::move(check); }
  const hostkit::Image& Frame() const { return *mFrame; }
  std::string Where() const { return "in " + mGame.FramePath(mName); }
  // The file of the frame looked at last, and the game's clock then.
  std::string FramePath() const { return mGame.FramePath(mName); }
  int Now() const { return mGame.Now(); }

  // A tap at the thing's middle `afterMs` after the frame looked at.
  void Tap(const FrameRegion& thing, int afterMs = 100) {
    mGame.TapAt(mGame.Now() + afterMs, thing.MiddleX(), thing.MiddleY());
  }
  void Drag(const FrameRegion& from, const FrameRegion& to) {
    mGame.DragAt(mGame.Now() + 100, from.MiddleX(), from.MiddleY(), to.MiddleX(), to.MiddleY());
  }
  // Text typed on the keyboard `afterMs` after the frame looked at.
  void Type(const std::string& text, int afterMs = 100) { mGame.Type(mGame.Now() + afterMs, text); }

  // The largest piece of a colour.
  FrameRegion Find(unsigned colour, FrameBox within = kWholeFrame, int minPixels = 40, int tolerance = 4) const {
    return LargestPiece(*mFrame, colour, within, minPixels, tolerance);
  }
  // The whole drawn thing a piece of colour belongs to; nothing when the
  // piece was not found.
  FrameRegion Whole(const FrameRegion& piece) const {
    if (!piece.Found()) return {};
    return DrawnAround(*mFrame, piece.MiddleX(), piece.MiddleY(), kSightFloor, Around(piece, 90));
  }
  // The set the scenes are filmed on: from its curtain's valance to the
  // foot of its stage; nothing when it is not in view.
  FrameRegion TheSet() const {
    // A finished take's clapperboard hangs over the middle of the valance
    // until the next scene: its ends show.
    const FrameRegion valance = Find(kSightSetValance, kFloorArea, 300);
    if (!valance.Found()) return {};
    const FrameRegion stage = Find(kSightStage, {valance.left, valance.top, valance.right + 1, valance.top + 220}, 500);
    // A finished take's clapperboard stands on the stage until the next
    // scene: the set is then where its curtain says.
    if (!stage.Found()) return FrameRegion{valance.left, valance.top, valance.right, valance.top + 160, 1};
    return FrameRegion{std::min(valance.left, stage.left), valance.top, std::max(valance.right, stage.right), stage.bottom,
                       1};
  }
  // What of the set, the props' shelf and the scene board's role notes a
  // lesson's panel covers ("" for none): a step that does not ask for them
  // leaves them in view.
  std::string BoardsUnder(const FrameRegion& panel) const {
    std::string covered;
    const FrameRegion set = TheSet();
    if (!set.Found()) covered += " the set (not in view)";
    if (Overlap(panel, set)) covered += " the set";
    if (Overlap(panel, kSightPropsShelf)) covered += " the props' shelf";
    if (Overlap(panel, kSightRoleNotes)) covered += " the role notes";
    return covered;
  }
  // The lesson's panel over the floor, and a lesson button on it.
  FrameRegion Panel() const { return Find(kSightPanel, kFloorArea, 20000); }
  FrameRegion LessonButton() const { return Find(kSightLessonButton, kFloorArea, 2000); }
  FrameRegion Pointer() const { return Find(kSightPointer, kFloorArea, 150, 6); }

  // What the lesson's pointer points at: the drawn thing under the tip of
  // the arrow (pointing down or to the right), from its first pixel to where
  // the bare floor comes back.
  FrameRegion PointedAt() const {
    const hostkit::Image& f = *mFrame;
    const FrameRegion arrow = Pointer();
    if (!arrow.Found()) return {};
    // Its shaft fills the quarter it starts from (the top for an arrow
    // pointing down, the left for one pointing right); the head's point
    // hardly reaches the other.
    int top = 0, left = 0;
    for (int y = arrow.top; y <= arrow.bottom; ++y) {
      for (int x = arrow.left; x <= arrow.right; ++x) {
        if (!Near(PixelOf(f, x, y), kSightPointer, 6)) continue;
        if (y < arrow.top + arrow.Height() / 4) ++top;
        if (x < arrow.left + arrow.Width() / 4) ++left;
      }
    }
    const bool right = left > top;
    // Along the line from the tip: past the arrow's light outline and the
    // floor beyond it, then the thing.
    int x = right ? arrow.right : arrow.MiddleX(), y = right ? arrow.MiddleY() : arrow.bottom;
    const int stepX = right ? 1 : 0, stepY = right ? 0 : 1;
    auto floorAt = [&](int px, int py) { return Near(PixelOf(f, px, py), kSightFloor, 10); };
    for (int i = 0; i < 12 && !floorAt(x, y); ++i) x += stepX, y += stepY;
    for (int i = 0; i < 60 && floorAt(x, y); ++i) x += stepX, y += stepY;
    const int startX = x, startY = y;
    int bare = 0, endX = x, endY = y;
    while (x < f.Width() && y < f.Height() && bare < 8) {
      if (floorAt(x, y)) {
        ++bare;
      } else {
        bare = 0;
        endX = x, endY = y;
      }
      x += stepX, y += stepY;
    }
    return FrameRegion{right ? startX : arrow.MiddleX() - 20, right ? arrow.MiddleY() - 20 : startY,
                       right ? endX : arrow.MiddleX() + 20, right ? arrow.MiddleY() + 20 : endY, 1};
  }

  // Looks every second, for at most eight seconds, until the lesson's
  // pointer has moved away from `arrow` (the heroine walks to what was asked
  // first), and keeps where it is now: what it shows then. The pointer
  // stays on that until the player acts, and each look is a frame drawn,
  // written and searched.
  // A panel that holds the floor on the way is read and its Next (or Got
  // it) tapped once it shows, as a player does.
  FrameRegion NextPointed(FrameRegion& arrow, const std::string& name) {
    for (int waited = 0; waited <= 8000; waited += 1000) {
      Look(1000, name);
      if (Panel().Found()) {
        ReadOn();
        continue;
      }
      const FrameRegion now = Pointer();
      if (now.Found() && (!arrow.Found() || std::abs(now.MiddleX() - arrow.MiddleX()) > 30 ||
                          std::abs(now.MiddleY() - arrow.MiddleY()) > 30)) {
        arrow = now;
        return PointedAt();
      }
    }
    throw std::runtime_error("the pointer stays " + Where());
  }

  // Looks again, closing a first-time lesson that covers the floor (its
  // Got it), so that the floor runs on.
  const hostkit::Image& LookAtFloor(int ms, const std::string& name) {
    Look(ms, name);
    if (ReadOn()) Look(400, name + "_lesson_closed");
    return *mFrame;
  }
  // A lesson's words that hold the floor, read: their panel is kept (for
  // what it left in view) and its Next or Got it tapped, where the frame
  // looked at shows them; false when none shows.
  bool ReadOn() {
    const FrameRegion panel = Panel(), button = LessonButton();
    if (!panel.Found() || !button.Found()) return false;
    mLastPanel = panel;
    Tap(button);
    return true;
  }
  // The panel up now, else the last one read: the one whose words the
  // player acts on.
  FrameRegion StepPanel() const {
    const FrameRegion now = Panel();
    return now.Found() ? now : mLastPanel;
  }

  // The script on the shelf whose band, along its top, has that colour.
  FrameRegion ScriptOnTheShelf(unsigned band) const {
    for (const FrameRegion& sheet : ColourPieces(*mFrame, kSightScriptPaper, kFloorArea, 200, 8)) {
      const FrameBox top = {sheet.left, sheet.top - 14, sheet.right + 1, sheet.top};
      if (Find(band, top, 30, 12).Found()) return FrameRegion{sheet.left, sheet.top - 12, sheet.right, sheet.bottom, 1};
    }
    return {};
  }
  // The figure a bubble belongs to: the first drawn thing of a figure's
  // height under the bubble's left edge (past the bubble's tail), from its
  // head down to where the floor comes back.
  FrameRegion FigureUnder(const FrameRegion& bubble) const {
    const hostkit::Image& f = *mFrame;
    const int x = bubble.left - 10;
    const int last = std::min(f.Height() - 1, bubble.bottom + 220);
    int top = -1, bottom = -1, bare = 0;
    for (int y = bubble.top; y <= last; ++y) {
      if (!Near(PixelOf(f, x, y), kSightFloor, 10)) {
        if (top < 0) top = y;
        bottom = y, bare = 0;
      } else if (top >= 0 && ++bare >= 8) {
        if (bottom - top >= 40) break;
        top = -1, bare = 0;
      }
    }
    if (top < 0 || bottom - top < 40) return {};
    return FrameRegion{x - 20, top, x + 20, bottom, 1};
  }
  // The seated actors' wish bubbles along the chairs at the floor's foot,
  // left to right.
  std::vector<FrameRegion> ChairBubbles() const {
    std::vector<FrameRegion> bubbles = ColourPieces(*mFrame, kSightBubble, {0, 480, 960, 720}, 800, 2);
    std::sort(bubbles.begin(), bubbles.end(), [](const FrameRegion& a, const FrameRegion& b) { return a.left < b.left; });
    return bubbles;
  }
  // Whether a bubble asks for the red script rather than the blue one.
  bool AsksForRed(const FrameRegion& bubble) const {
    const FrameBox box = Around(bubble, 0);
    return Find(kSightRed, box, 1, 6).count >= Find(kSightBlue, box, 1, 6).count;
  }
  // The "no" sign on a thing that did not take a touch, when it shows as a
  // player reads it at a glance: a sign the size of a face (a floating
  // score text may lie over part of it).
  bool RefusedSignOver(const FrameRegion& thing) const {
    return PixelsOf(*mFrame, kSightRefusedSign, Around(thing, 40), 16) >= 400;
  }
  FrameRegion RefusedSign(FrameBox within = kFloorArea) const { return Find(kSightRefusedSign, within, 400, 16); }
  // The heroine's queue markers around a thing that read apart: green
  // discs a disc's width from each other, or more, beside or below.
  std::vector<FrameRegion> Markers(FrameBox within) const {
    std::vector<FrameRegion> apart;
    for (const FrameRegion& disc : ColourPieces(*mFrame, kSightMarker, within, 60, 6)) {
      bool near = false;
      for (const FrameRegion& other : apart) {
        near = near || (std::abs(other.MiddleX() - disc.MiddleX()) < 20 && std::abs(other.MiddleY() - disc.MiddleY()) < 20);
      }
      if (!near) apart.push_back(disc);
    }
    return apart;
  }
  // Those around a thing; a tight margin for one among others close by (an
  // actor between two chairs), whose markers stand on its middle.
  int MarkersAround(const FrameRegion& thing, int margin = 60) const {
    return int(Markers(Around(thing, margin)).size());
  }

  // Whether a bubble shows a wish: something drawn in its middle other
  // than the bubble's own fill (white, or its later stages' yellow to red).
  bool BubbleShowsAWish(const FrameRegion& bubble) const {
    static const unsigned kFills[] = {0xFFFFFF, 0xFFF2B0, 0xFFC070, 0xFF8A7A};
    int wish = 0;
    for (int y = bubble.top + bubble.Height() / 5; y < bubble.bottom - bubble.Height() / 3; ++y) {
      for (int x = bubble.left + bubble.Width() / 4; x < bubble.right - bubble.Width() / 4; ++x) {
        const unsigned pixel = PixelOf(*mFrame, x, y);
        bool fill = false;
        for (unsigned colour : kFills) fill = fill || Near(pixel, colour, 20);
        if (!fill) ++wish;
      }
    }
    return wish >= 30;
  }
  // Whether a speech bubble shows beside the thing.
  bool BubbleBeside(const FrameRegion& thing) const { return Find(kSightBubble, Around(thing, 80), 800, 2).Found(); }
  // Looks again every half second, for at most `maxMs`, until the bubble
  // beside the thing comes (or goes); false when it never did.
  bool WaitForBubble(const FrameRegion& thing, bool shown, const std::string& name, int maxMs = 20000) {
    for (int waited = 0; waited <= maxMs; waited += 500) {
      Look(500, name);
      if (BubbleBeside(thing) == shown) return true;
    }
    return false;
  }
  // An actor served at a station: the work's bubble goes, and the next wish
  // shows.
  bool WaitForNextWish(const FrameRegion& station, const std::string& name) {
    return WaitForBubble(station, false, name) && WaitForBubble(station, true, name);
  }

  static FrameBox Around(const FrameRegion& r, int margin) {
    return {r.left - margin, r.top - margin, r.right + margin + 1, r.bottom + margin + 1};
  }

 private:
  LiveGame& mGame;
  std::shared_ptr<hostkit::Image> mFrame;
  std::string mName;
  std::function<void()> mAfterLook;
  bool mChecking = false;
  FrameRegion mLastPanel;
};

}  // namespace e2e
