// What a player sees of the casting screen in a live game, and does on it:
// the role card the first casting's lesson lights (the rim of its glow), the
// actors' portraits waiting in the row (each told by the colour of its
// clothes), OK and Skip; a portrait dragged onto a card. Positions are the
// frame's pixels.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/floor_sight.h"

namespace e2e {

// Colours of the sample's casting art (tools/sample_art.txt): the
// outer rim of the glow as it lies over a card, a portrait's round backdrop,
// the actors' clothes in their portraits, the buttons.
constexpr unsigned kCastingGlowRim = 0xE4D681, kCastingPortrait = 0xF0E2C0;
constexpr unsigned kCastMara = 0xC0504D, kCastJorek = 0x4F81BD, kCastVela = 0x9BBB59, kCastBram = 0x8064A2;
constexpr unsigned kCastingOk = kSightGreenButton, kCastingSkip = kSightSkip;
// Where the screen shows the role cards, the row of portraits, and the
// buttons under the row.
constexpr FrameBox kCastingRoles = {0, 40, 960, 490}, kCastingRow = {150, 490, 960, 590};
constexpr FrameBox kCastingButtons = {0, 590, 960, 720};

// The card the lesson asks for: the one its glow rims (the rim's rounded
// corners part its sides).
inline FrameRegion CastingLitRole(const hostkit::Image& frame) {
  FrameRegion lit;
  for (const FrameRegion& side : ColourPieces(frame, kCastingGlowRim, kCastingRoles, 150, 0)) {
    if (!lit.Found()) {
      lit = side;
      continue;
    }
    lit.left = std::min(lit.left, side.left), lit.top = std::min(lit.top, side.top);
    lit.right = std::max(lit.right, side.right), lit.bottom = std::max(lit.bottom, side.bottom);
    lit.count += side.count;
  }
  return lit;
}

// The round portraits within the box: the backdrop shows round the head
// down to the shoulders (hair down to them, or spikes up to the frame,
// part it in pieces side by side), and the frame is as tall as it is wide.
inline std::vector<FrameRegion> CastingPortraits(const hostkit::Image& frame, FrameBox within) {
  std::vector<FrameRegion> pieces = ColourPieces(frame, kCastingPortrait, within, 150, 0);
  std::sort(pieces.begin(), pieces.end(), [](const FrameRegion& a, const FrameRegion& b) { return a.left < b.left; });
  // A portrait is no wider than the widest piece, the backdrop of a head
  // that parts nothing.
  int widest = 0;
  for (const FrameRegion& piece : pieces) widest = std::max(widest, piece.Width());
  std::vector<FrameRegion> portraits;
  for (const FrameRegion& piece : pieces) {
    FrameRegion* last = portraits.empty() ? nullptr : &portraits.back();
    if (last && piece.right - last->left + 1 <= widest * 115 / 100 && piece.top <= last->bottom &&
        last->top <= piece.bottom) {
      last->left = std::min(last->left, piece.left), last->top = std::min(last->top, piece.top);
      last->right = std::max(last->right, piece.right), last->bottom = std::max(last->bottom, piece.bottom);
      last->count += piece.count;
    } else {
      portraits.push_back(piece);
    }
  }
  portraits.erase(std::remove_if(portraits.begin(), portraits.end(), [](const FrameRegion& p) { return p.count < 300; }),
                  portraits.end());
  for (FrameRegion& p : portraits) p.bottom = p.top + p.Width() - 1;
  return portraits;
}

// The portrait, in the row or on a card, of the actor whose clothes have
// that colour; nothing when none shows.
inline FrameRegion CastingPortraitOf(const hostkit::Image& frame, unsigned clothes, FrameBox within = kCastingRow) {
  for (const FrameRegion& portrait : CastingPortraits(frame, within)) {
    const FrameBox box = {portrait.left, portrait.top, portrait.right + 1, portrait.bottom + 1};
    if (LargestPiece(frame, clothes, box, 100, 0).Found()) return portrait;
  }
  return {};
}

class CastingSight : public FloorSight {
 public:
  using FloorSight::FloorSight;

  FrameRegion LitRole() const { return CastingLitRole(Frame()); }
  // The portraits in the row, left to right (the padlocked places of the
  // actors not met yet are cards, not portraits).
  std::vector<FrameRegion> RowPortraits() const { return CastingPortraits(Frame(), kCastingRow); }
  FrameRegion PortraitOf(unsigned clothes, FrameBox within = kCastingRow) const {
    return CastingPortraitOf(Frame(), clothes, within);
  }
  FrameRegion Ok() const { return Find(kCastingOk, kCastingButtons, 2000); }
  FrameRegion Skip() const { return Find(kCastingSkip, kCastingButtons, 2000); }
};

// The first casting's lesson followed as its panels ask: while a card
// glows, a portrait from the row goes onto it, the actor in `clothes`
// (in turn; the first in the row once they run out or one is not there).
// The lit cards, in order, go to `lit`; each frame looked at is named
// `frames` with the step's number. False when a step's card or portrait
// could not be found.
inline bool FollowCastingLesson(FloorSight& eye, const std::vector<unsigned>& clothes, const std::string& frames,
                                std::vector<FrameRegion>* lit) {
  for (int step = 1; step <= 8; ++step) {
    eye.Look(step == 1 ? 600 : 700, frames + std::to_string(step));
    const FrameRegion role = CastingLitRole(eye.Frame());
    if (!role.Found()) return step > 1;
    FrameRegion portrait;
    if (size_t(step - 1) < clothes.size()) portrait = CastingPortraitOf(eye.Frame(), clothes[size_t(step - 1)]);
    if (!portrait.Found()) {
      const std::vector<FrameRegion> row = CastingPortraits(eye.Frame(), kCastingRow);
      if (row.empty()) return false;
      portrait = row.front();
    }
    if (lit) lit->push_back(role);
    eye.Drag(portrait, role);
  }
  return false;
}

}  // namespace e2e
