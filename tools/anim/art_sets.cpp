/*
 * Paints the studios' stage sets and the wall and floor that surround them. The work falls into
 * two halves: a set is laid out in fractions of whatever box the caller gives, while a backdrop
 * fills the whole canvas from positions on a 960 by 720 grid. A look's name is first turned into a
 * studio, and a switch on that studio picks the scene. Everything is painted from back to front,
 * so the order of the calls decides what covers what, and moving one changes the picture. Nothing
 * is kept between calls apart from constant colours.
 */
#include "anim/art_sets.h"

#include <algorithm>
#include <cmath>

#include "anim/art_props.h"

namespace zvanim {

// The drawing lives in a namespace of its own, and the public names pass on
// to it: the tools are compiled in unity batches, where the unnamed
// namespaces of several files would meet.
namespace sets_art {

constexpr uint32_t kCurtain = 0xFFA8263Au, kPelmet = 0xFF8E1C2Eu, kStageFloor = 0xFF8C6A40u, kStageEdge = 0xFFA8845Au;

// The furniture of each studio's scene, standing on the wall's foot.
void HospitalScene(Canvas& c, float x, float y, float w, float h, float floor) {
  PaintRedCross(c, x + w * 0.5f, y + h * 0.24f, h * 0.2f);
  PaintHospitalBed(c, x + w * 0.52f, floor - h * 0.01f, w * 0.42f);
  PaintDripStand(c, x + w * 0.25f, floor, h * 0.4f);
}

// As in the other scenes, x, y, w and h are the whole set's box and floor is an absolute height
// inside it, so standing things are measured upwards from floor and hanging ones downwards from y.
void CourtroomScene(Canvas& c, float x, float y, float w, float h, float floor) {
  // Wood panelling on the lower wall, the emblem over the bench.
  c.FillRect(x, floor - h * 0.3f, x + w, floor, 0xFF6C4A2Eu);
  // Panels are 0.1 of the width on a pitch of 0.125, which leaves gaps of 0.025; the last one ends
  // at 0.02 + 0.875 + 0.1 = 0.995, just inside the box.
  for (int i = 0; i < 8; ++i) {
    const float px = x + w * (0.02f + 0.125f * i);
    c.FillRect(px, floor - h * 0.26f, px + w * 0.1f, floor - h * 0.04f, 0xFF7A5636u);
  }
  PaintScales(c, x + w * 0.5f, y + h * 0.25f, h * 0.26f, 0xFFC9A227u);
  PaintJudgeBench(c, x + w * 0.5f, floor, w * 0.4f, h * 0.3f);
  PaintGavel(c, x + w * 0.6f, floor - h * 0.33f, h * 0.12f, -0.5f);
  // The witness box on the left, the flag on the right.
  c.FillRect(x + w * 0.12f, floor - h * 0.2f, x + w * 0.26f, floor, 0xFF8A5E38u);
  c.FillRect(x + w * 0.11f, floor - h * 0.22f, x + w * 0.27f, floor - h * 0.19f, 0xFF9C6A3Eu);
  // The lower limit of one pixel keeps the flagpole from thinning away on a small set.
  c.Line(x + w * 0.8f, floor, x + w * 0.8f, floor - h * 0.5f, std::max(1.0f, w * 0.008f), 0xFFC9A227u);
  c.FillPolygon(
      {{x + w * 0.8f, floor - h * 0.5f}, {x + w * 0.9f, floor - h * 0.46f}, {x + w * 0.8f, floor - h * 0.38f}},
      0xFF2F5496u);
}

void SpaceScene(Canvas& c, float x, float y, float w, float h, float floor, unsigned seed) {
  // Ribbed steel walls round a wide window onto space.
  const float wx0 = x + w * 0.24f, wx1 = x + w * 0.76f, wy0 = y + h * 0.12f, wy1 = floor - h * 0.26f;
  // The frame is a larger rectangle that the dark opening then covers, so it must come first.
  c.FillRoundRect(wx0 - w * 0.02f, wy0 - h * 0.03f, wx1 + w * 0.02f, wy1 + h * 0.03f, h * 0.06f, 0xFF8A96A4u);
  c.FillRoundRect(wx0, wy0, wx1, wy1, h * 0.05f, 0xFF0E1430u);
  // The number of stars grows with the set's area, with at least 8 for a tiny one: a 200 by 150
  // set gets 30000 / 2500 + 8 = 20.
  PaintStars(c, wx0, wy0, wx1, wy1, int(w * h / 2500) + 8, seed);
  PaintPlanet(c, wx0 + (wx1 - wx0) * 0.7f, wy0 + (wy1 - wy0) * 0.45f, (wy1 - wy0) * 0.22f, 0xFFD98A4Au);
  for (int i = 0; i < 5; ++i) {
    const float rx = x + w * (0.05f + 0.225f * i);
    // Of the ribs at 0.05, 0.275, 0.5, 0.725 and 0.95 only the outer two are painted. The margin
    // of 0.05 is a rib's width of 0.03 plus the frame's 0.02, so no rib can run into the window.
    if (rx > wx0 - w * 0.05f && rx < wx1) continue;
    c.FillRect(rx, y, rx + w * 0.03f, floor, 0xFF48525Eu);
  }
  // Each porthole gets a seed of its own, so neither repeats the window's seed or the other's.
  PaintPorthole(c, x + w * 0.14f, y + h * 0.32f, h * 0.09f, seed + 1);
  PaintPorthole(c, x + w * 0.86f, y + h * 0.32f, h * 0.09f, seed + 2);
  PaintConsole(c, x + w * 0.5f, floor, w * 0.5f, h * 0.24f);
}

void WesternScene(Canvas& c, float x, float y, float w, float h, float floor) {
  // A saloon's plank front under a desert sky.
  c.FillRect(x, y, x + w, floor, 0xFFE8B070u);
  c.FillRect(x + w * 0.18f, y + h * 0.14f, x + w * 0.82f, floor, 0xFFA0703Eu);
  // Starting at 1 leaves the top edge without a groove. With the floor at 0.74 of the height the
  // front is 0.6 tall, so the twelve boards are 0.05 each and the first groove lies at 0.19.
  for (int i = 1; i < 12; ++i) {
    const float py = y + h * 0.14f + (floor - y - h * 0.14f) * i / 12;
    c.FillRect(x + w * 0.18f, py, x + w * 0.82f, py + std::max(1.0f, h * 0.006f), 0xFF7E562Eu);
  }
  c.FillRect(x + w * 0.16f, y + h * 0.1f, x + w * 0.84f, y + h * 0.16f, 0xFF7E562Eu);
  PaintSaloonDoors(c, x + w * 0.5f, floor, w * 0.2f, h * 0.42f);
  // side takes the values -1 and 1, which puts the windows' centres at 0.3 and 0.7, either side of
  // the doors.
  for (int side = -1; side <= 1; side += 2) {
    const float cx = x + w * (0.5f + side * 0.2f);
    c.FillRect(cx - w * 0.06f, y + h * 0.26f, cx + w * 0.06f, y + h * 0.42f, 0xFF3A2A1Eu);
    c.FillRect(cx - w * 0.003f, y + h * 0.26f, cx + w * 0.003f, y + h * 0.42f, 0xFFA0703Eu);
  }
  PaintCactus(c, x + w * 0.1f, floor, h * 0.4f);
  // A barrel on the right.
  c.FillRoundRect(x + w * 0.86f, floor - h * 0.2f, x + w * 0.95f, floor, w * 0.02f, 0xFF8A5A30u);
  c.FillRect(x + w * 0.86f, floor - h * 0.16f, x + w * 0.95f, floor - h * 0.14f, 0xFF505050u);
  c.FillRect(x + w * 0.86f, floor - h * 0.06f, x + w * 0.95f, floor - h * 0.04f, 0xFF505050u);
}

void StageScene(Canvas& c, float x, float y, float w, float h, float floor) {
  // A bare stage: velvet folds and a golden star between two lights.
  for (int i = 0; i < 16; ++i) {
    const float fx = x + w * (i + 0.5f) / 16;
    // Translucent black darkens whatever wall colour lies beneath, so the folds suit any colour
    // the caller passes.
    c.Line(fx, y, fx, floor, std::max(1.0f, w * 0.012f), 0x30000000u);
  }
  c.FillStar(x + w * 0.5f, y + h * 0.34f, h * 0.16f, h * 0.07f, 5, 0xFFE5C100u);
  PaintSpotlight(c, x + w * 0.3f, y, floor, w * 0.3f, 0xFFFFF0C0u);
  PaintSpotlight(c, x + w * 0.7f, y, floor, w * 0.3f, 0xFFFFF0C0u);
}

// The search is case-sensitive and looks for the word anywhere in the name. The first match wins,
// so a name holding both "western" and "stage" is Western; an empty or unknown name gives
// Hospital.
Studio StudioOfName(const std::string& name) {
  if (name.find("courtroom") != std::string::npos) return Studio::Courtroom;
  if (name.find("space") != std::string::npos) return Studio::Space;
  if (name.find("western") != std::string::npos) return Studio::Western;
  if (name.find("stage") != std::string::npos) return Studio::Stage;
  return Studio::Hospital;
}

// The wall goes down first, then the scene, and the curtains, pelmet and stage floor last, so that
// they trim whatever the scene paints at its edges. The wall's alpha is forced to opaque, so a
// plain RGB value works too.
void PaintStudioSet(Canvas& c, Studio studio, float x, float y, float w, float h, uint32_t wall) {
  const float floor = y + h * 0.74f;
  c.FillRect(x, y, x + w, floor, wall | 0xFF000000u);
  c.FillRect(x, floor - h * 0.04f, x + w, floor, ShadeColour(wall | 0xFF000000u, 0.85f));
  switch (studio) {
    case Studio::Hospital:
      HospitalScene(c, x, y, w, h, floor);
      break;
    case Studio::Courtroom:
      CourtroomScene(c, x, y, w, h, floor);
      break;
    case Studio::Space:
      // The seed comes from the size alone, so sets of one size share it: 320 by 240 gives 560.
      SpaceScene(c, x, y, w, h, floor, unsigned(w + h));
      break;
    case Studio::Western:
      WesternScene(c, x, y, w, h, floor);
      break;
    case Studio::Stage:
      StageScene(c, x, y, w, h, floor);
      break;
  }
  for (int side = -1; side <= 1; side += 2) {
    // In a box from 0 to 100 the left curtain reaches 14 at the top and narrows to 4 at the floor;
    // side mirrors this to 86 and 96 on the right.
    const float edge = side < 0 ? x : x + w, inner = x + w / 2 + side * w * 0.36f;
    c.FillPolygon({{edge, y}, {inner, y}, {edge - side * w * 0.04f, floor}, {edge, floor}}, kCurtain);
    c.Line(edge + (inner - edge) * 0.5f, y + h * 0.08f, edge - side * w * 0.01f, floor, std::max(1.0f, w * 0.006f),
           kPelmet);
  }
  c.FillRect(x, y, x + w, y + h * 0.07f, kPelmet);
  // This covers anything a scene painted below the floor line, and the lighter edge must follow it
  // to stay visible.
  c.FillRect(x, floor, x + w, y + h, kStageFloor);
  c.FillRect(x, floor, x + w, floor + h * 0.03f, kStageEdge);
}

void PaintStudioBackdrop(Canvas& c, Studio studio) {
  // Each axis has its own scale, so a canvas of another shape stretches the picture instead of
  // cropping it. Every case fills the whole canvas with floor and later paints the wall over its
  // top, so the wall's details have to come after that second fill.
  const float w = float(c.width), h = float(c.height), sx = w / 960, sy = h / 720;
  // The back wall ends where the floor starts, under the set's foot.
  const float wallFoot = 150 * sy;
  switch (studio) {
    case Studio::Courtroom: {
      // Oak planks, a maroon runner down the middle towards the set.
      c.FillRect(0, 0, w, h, 0xFF8E7152u);
      for (int row = 0; row * 36 * sy < h; ++row) {
        const float y = wallFoot + row * 36 * sy;
        c.FillRect(0, y, w, y + 2 * sy, 0xFF7A5E42u);
        for (int joint = 0; joint < 6; ++joint) {
          // Each row shifts its joints by 70, and the pattern repeats after three: rows start at
          // 0, 70, 140 and then 0 again, so joints never line up in neighbouring rows.
          const float x = (joint * 190 + (row % 3) * 70) * sx;
          c.FillRect(x, y, x + 2 * sx, y + 36 * sy, 0xFF7A5E42u);
        }
        // Starts 2 below the row's top so that the seam keeps its colour.
        if (row % 2) c.FillRect(0, y + 2 * sy, w, y + 36 * sy, 0x0C000000u);
      }
      c.FillRect(400 * sx, wallFoot, 560 * sx, h, 0xFF7A3E3Cu);
      // Leaves a darker border of 8 on each side of the runner, which is centred on 480.
      c.FillRect(408 * sx, wallFoot, 552 * sx, h, 0xFF8A4A46u);
      // The wall: dark panelling, tall windows and shelves of books.
      c.FillRect(0, 0, w, wallFoot, 0xFF5E402Au);
      for (int i = 0; i < 12; ++i) {
        const float x = (8 + 80 * i) * sx;
        c.FillRect(x, 70 * sy, x + 64 * sx, wallFoot - 12 * sy, 0xFF6A4A32u);
      }
      // The windows span 70 to 150 and 810 to 890, mirrored about the middle, and cover the panels
      // painted before them.
      for (float x : {70.0f, 810.0f}) {
        c.FillRoundRect(x * sx, 66 * sy, (x + 80) * sx, wallFoot - 16 * sy, 36 * sx, 0xFF9DB6C6u);
        c.FillRect((x + 38) * sx, 66 * sy, (x + 42) * sx, wallFoot - 16 * sy, 0xFF5E402Au);
      }
      static const uint32_t kBooks[] = {0xFF7A2A2Au, 0xFF2A4A6Au, 0xFF3A5A3Au, 0xFF8A6A2Au};
      for (float x0 : {190.0f, 660.0f}) {
        c.FillRect(x0 * sx, 78 * sy, (x0 + 110) * sx, wallFoot - 8 * sy, 0xFF4A3220u);
        for (int shelf = 0; shelf < 2; ++shelf) {
          for (int b = 0; b < 11; ++b) {
            // Book tops step through 84, 87 and 90 while the feet stay at 108, which gives uneven
            // heights on a level shelf. The eleventh book ends at 5 + 95 + 8 = 108, inside the
            // case's 110.
            const float bx = (x0 + 5 + b * 9.5f) * sx, top = (84 + shelf * 30 + (b % 3) * 3) * sy;
            // Adding the shelf's number shifts the colours by one, so no book stands above another
            // of its own colour.
            c.FillRect(bx, top, bx + 8 * sx, (108 + shelf * 30) * sy, kBooks[(b + shelf) % 4]);
          }
        }
      }
      c.FillRect(0, wallFoot - 10 * sy, w, wallFoot, 0xFF4A3220u);
      break;
    }
    case Studio::Space: {
      // Deck plates with rivets and a glowing guide line.
      c.FillRect(0, 0, w, h, 0xFF5C6876u);
      for (float y = wallFoot; y < h; y += 80 * sy) {
        for (float x = 0; x < w; x += 96 * sx) {
          // The first row starts at 150 / 80 = 1.875 plates, so the sum is always a whole number
          // plus 0.875. That keeps it clear of the points where rounding in the float steps could
          // flip the truncated value and break the chequer.
          const bool odd = int(x / (96 * sx) + y / (80 * sy)) % 2 != 0;
          c.FillRect(x + 2 * sx, y + 2 * sy, x + 94 * sx, y + 78 * sy, odd ? 0xFF606C7Au : 0xFF586472u);
          for (float rx : {x + 8 * sx, x + 88 * sx}) {
            for (float ry : {y + 8 * sy, y + 72 * sy}) c.FillEllipse(rx, ry, 2.5f * sx, 2.5f * sy, 0xFF7C8896u);
          }
        }
      }
      c.FillRect(476 * sx, wallFoot, 484 * sx, h, 0x9040D0E0u);
      // The wall: dark steel with portholes onto the stars, pipes and lights,
      // a hazard stripe along its foot.
      c.FillRect(0, 0, w, wallFoot, 0xFF2A3240u);
      for (int i = 0; i < 10; ++i) c.FillRect((i * 96 + 44) * sx, 64 * sy, (i * 96 + 50) * sx, wallFoot, 0xFF3A4452u);
      // The seed is the position on the grid, so the portholes differ from one another but keep
      // their seeds at any canvas size. They come after the uprights, which would otherwise cross
      // two of them.
      for (float x : {80.0f, 220.0f, 740.0f, 880.0f}) PaintPorthole(c, x * sx, 104 * sy, 26 * sy, unsigned(x));
      c.FillRect(0, 70 * sy, w, 76 * sy, 0xFF4A5462u);
      for (int i = 0; i < 24; ++i) {
        static const uint32_t kLights[] = {0xFF40E0A0u, 0xFFF0C040u, 0xFFE05050u};
        // The second dozen is pushed 120 further right, so the lights run from 300 to 465 and from
        // 600 to 765.
        c.FillEllipse((300 + i * 15) * sx + (i >= 12 ? 120 * sx : 0), 128 * sy, 3 * sx, 3 * sy, kLights[i % 3]);
      }
      for (float x = 0; x < w; x += 32 * sx) {
        // Each stripe is 16 wide on a pitch of 32 and leans by 8, so stripes and gaps are equal.
        c.FillPolygon({{x, wallFoot - 10 * sy},
                       {x + 16 * sx, wallFoot - 10 * sy},
                       {x + 8 * sx, wallFoot},
                       {x - 8 * sx, wallFoot}},
                      0xFFD8B030u);
      }
      c.FillRect(0, wallFoot - 12 * sy, w, wallFoot - 10 * sy, 0xFF1A2230u);
      break;
    }
    case Studio::Western: {
      // Sand-coloured boards with a worn track towards the set.
      c.FillRect(0, 0, w, h, 0xFFB08A5Au);
      for (int row = 0; row * 30 * sy < h; ++row) {
        const float y = wallFoot + row * 30 * sy;
        c.FillRect(0, y, w, y + 2 * sy, 0xFF9A7648u);
        for (int joint = 0; joint < 5; ++joint) {
          // Odd rows shift by 115, half the spacing of 230, as in a simple running bond.
          const float x = (joint * 230 + (row % 2) * 115) * sx;
          c.FillRect(x, y, x + 2 * sx, y + 30 * sy, 0xFF9A7648u);
        }
      }
      c.FillRect(420 * sx, wallFoot, 540 * sx, h, 0x18000000u);
      // The wall: a desert painted on the flats, a rail fence before it.
      c.FillRect(0, 0, w, wallFoot, 0xFFE8C08Au);
      c.FillRect(0, 0, w, 60 * sy, 0xFF9CC8E0u);
      c.FillEllipse(820 * sx, 44 * sy, 26 * sx, 26 * sy, 0xFFF8E08Au);
      for (int i = 0; i < 5; ++i) {
        const float mx = (60 + i * 210) * sx;
        // Each mesa is 180 wide at its foot on a pitch of 210, leaving 30 between them; the
        // outermost two run past the canvas's sides.
        c.FillPolygon({{mx - 90 * sx, 110 * sy}, {mx - 50 * sx, 64 * sy}, {mx + 50 * sx, 64 * sy}, {mx + 90 * sx, 110 * sy}},
                      0xFFC0784Au);
      }
      // The cacti come before the rails and posts, so that the fence stands in front of them.
      for (float x : {150.0f, 610.0f}) PaintCactus(c, x * sx, wallFoot - 12 * sy, 56 * sy);
      c.FillRect(0, wallFoot - 34 * sy, w, wallFoot - 30 * sy, 0xFF6A4A2Au);
      c.FillRect(0, wallFoot - 20 * sy, w, wallFoot - 16 * sy, 0xFF6A4A2Au);
      for (float x = 20 * sx; x < w; x += 120 * sx) c.FillRect(x, wallFoot - 40 * sy, x + 8 * sx, wallFoot, 0xFF5A3A20u);
      break;
    }
    case Studio::Stage: {
      // The finale's stage: dark boards, a red carpet to the set, the
      // curtain and its footlights along the wall.
      c.FillRect(0, 0, w, h, 0xFF5A2E3Au);
      for (float y = wallFoot; y < h; y += 34 * sy) c.FillRect(0, y, w, y + 2 * sy, 0xFF4A2430u);
      c.FillRect(410 * sx, wallFoot, 550 * sx, h, 0xFFB02A30u);
      // The gold edges lie on top of the carpet, within its width of 140, so they must follow it.
      c.FillRect(410 * sx, wallFoot, 418 * sx, h, 0xFFE5C100u);
      c.FillRect(542 * sx, wallFoot, 550 * sx, h, 0xFFE5C100u);
      c.FillRect(0, 0, w, wallFoot, 0xFF6A1420u);
      for (int i = 0; i < 24; ++i) {
        const float fx = (i + 0.5f) * 40 * sx;
        c.Line(fx, 0, fx, wallFoot - 14 * sy, std::max(1.0f, 6 * sx), 0x30000000u);
      }
      // Hides the upper ends of the folds, which start at the canvas's top.
      c.FillRect(0, 0, w, 22 * sy, 0xFF8A6A20u);
      for (int i = 0; i < 16; ++i) {
        c.FillEllipse((30 + i * 60) * sx, wallFoot - 7 * sy, 8 * sx, 5 * sy, 0xFFFFF0A0u);
      }
      c.FillRect(0, wallFoot - 2 * sy, w, wallFoot, 0xFF2A1018u);
      break;
    }
    // Hospital has no case of its own and lands here, and with it every name StudioOfName does not
    // recognise.
    default: {
      // A plain studio: boards and a grey wall.
      c.FillRect(0, 0, w, h, 0xFF7A6E60u);
      for (float y = wallFoot; y < h; y += 40 * sy) c.FillRect(0, y, w, y + 2 * sy, 0xFF6E6254u);
      c.FillRect(0, 0, w, wallFoot, 0xFF5A5E66u);
      break;
    }
  }
}

void PaintStudioSetLook(Canvas& c, const std::string& name, uint32_t colour) {
  // The qualifier is needed: the canvas's type belongs to zvanim, so a bare call would also find
  // the public function of the same name and parameters there and be ambiguous.
  sets_art::PaintStudioSet(c, StudioOfName(name), 0, 0, float(c.width), float(c.height), colour);
}

// The colour is left unnamed because a backdrop's colours are fixed for each studio; the parameter
// keeps the signature in step with PaintStudioSetLook.
void PaintStudioBackdropLook(Canvas& c, const std::string& name, uint32_t) {
  sets_art::PaintStudioBackdrop(c, StudioOfName(name));
}

}  // namespace sets_art

// The public names, each passing on to its drawing above.
Studio StudioOfName(const std::string& name) { return sets_art::StudioOfName(name); }
void PaintStudioSet(Canvas& canvas, Studio studio, float x, float y, float w, float h, uint32_t wall) {
  sets_art::PaintStudioSet(canvas, studio, x, y, w, h, wall);
}
void PaintStudioBackdrop(Canvas& canvas, Studio studio) { sets_art::PaintStudioBackdrop(canvas, studio); }
void PaintStudioSetLook(Canvas& canvas, const std::string& name, uint32_t colour) {
  sets_art::PaintStudioSetLook(canvas, name, colour);
}
void PaintStudioBackdropLook(Canvas& canvas, const std::string& name, uint32_t colour) {
  sets_art::PaintStudioBackdropLook(canvas, name, colour);
}

}  // namespace zvanim
