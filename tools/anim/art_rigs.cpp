#include "anim/art_rigs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

#include "anim/art_awards.h"
#include "anim/art_climax.h"
#include "anim/art_looks.h"
#include "anim/art_props.h"
#include "anim/art_take_marks.h"

namespace zvanim {

RigClip ClipOf(const RigAnimation& a, std::vector<RigPicture> pictures) {
  RigClip clip;
  clip.name = a.name;
  clip.frames = a.frames;
  clip.fps = a.fps;
  clip.pictures = std::move(pictures);
  return clip;
}

RigPicture RigBuilder::Picture(const std::string& name, float pw, float ph, float rx, float ry,
                               std::function<void(Canvas&, float, float, float, float)> paint, float pivotX,
                               float pivotY) const {
  RigPicture p;
  p.name = name;
  p.w = std::max(1, int(std::lround(pw / mPixels)));
  p.h = std::max(1, int(std::lround(ph / mPixels)));
  p.cx = int(std::lround(rx / mPixels));
  p.cy = int(std::lround(ry / mPixels));
  p.pivotX = pivotX < 0 ? float(p.cx) : pivotX / mPixels;
  p.pivotY = pivotY < 0 ? float(p.cy) : pivotY / mPixels;
  p.paint = std::move(paint);
  return p;
}

RigKey RigBuilder::Key(int frame, int picture, float x, float y, float scale, int alpha, bool smooth) const {
  RigKey k;
  k.frame = frame;
  k.picture = picture;
  k.x = x / mPixels;
  k.y = y / mPixels;
  k.sx = k.sy = scale;
  k.alpha = alpha;
  k.interpolate = smooth;
  return k;
}

namespace {

constexpr uint32_t kRigGold = 0xFFE5C100u, kRigGoldDark = 0xFF9A7A10u, kRigSkin = 0xFFF1C6A8u;
// The judges' colours, as their clothes and the votes show them.
constexpr uint32_t kJudgeColours[] = {0xFFC0504Du, 0xFF4F81BDu, 0xFF9BBB59u, 0xFF8064A2u, 0xFF4BACC6u};

// The frame of a fraction of a clip's length, within it.
int At(const RigAnimation& a, float share) {
  return std::min(a.frames - 1, std::max(0, int(std::lround(share * float(a.frames - 1)))));
}

// ---- The score card

// Where the card's pieces stand on the screen, the card's point being the
// screen's middle (480, 360).
constexpr float kPointX = 480, kPointY = 360;
// The card under the rows, ending left of the television where the card
// shows the season finale's scene, and the gauge's trough on it beside the
// goal label; the star at the trough's end.
constexpr float kCardX0 = 54, kCardY0 = 118, kCardX1 = 740, kCardY1 = 500;
constexpr float kTroughX0 = 380, kTroughY0 = 454, kTroughX1 = 650, kTroughY1 = 478;
constexpr float kStarX = 684, kStarY = 466;
// The gauge's frames: the goal reached at 18, the expert goal at 36 and
// beyond, the whole at 64.
constexpr float kGaugeFrames = 64, kGoalFrame = 18, kExpertFrame = 36;
constexpr float kFillInset = 4;

void PaintCard(Canvas& c, float x, float y, float w, float h, bool won) {
  const uint32_t body = won ? 0xFF263447u : 0xFF30323Au, stripe = won ? 0xFF2C3C52u : 0xFF373A43u;
  const uint32_t trim = won ? 0xFFC9A227u : 0xFF8A93A3u, hole = won ? 0xFF18212Du : 0xFF1E2026u;
  c.FillRoundRect(x, y, x + w, y + h, 18, body);
  // Sprocket holes along the top and bottom, as on a film.
  for (float hx = x + 24; hx + 12 < x + w - 16; hx += 30) {
    c.FillRoundRect(hx, y + 4, hx + 12, y + 12, 2, hole);
    c.FillRoundRect(hx, y + h - 12, hx + 12, y + h - 4, 2, hole);
  }
  // Every other row a shade lighter, for the eye to follow a row.
  for (int row = 0; row < 7; row += 2) {
    const float ry = y + (130 - kCardY0) + row * 40.0f;
    c.FillRoundRect(x + 22, ry, x + w - 22, ry + 40, 6, stripe);
  }
  // A thin trim inside the edge.
  c.Fill(x, y, x + w, y + h,
         [&](float px, float py) {
           auto in = [&](float inset) {
             const float x0 = x + inset, y0 = y + inset, x1 = x + w - inset, y1 = y + h - inset, r = 18 - inset * 0.5f;
             if (px < x0 || px >= x1 || py < y0 || py >= y1) return false;
             const float cx = std::min(std::max(px, x0 + r), x1 - r), cy = std::min(std::max(py, y0 + r), y1 - r);
             return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
           };
           return in(15) && !in(17);
         },
         trim);
  // The gauge's trough with the marks of the goal and the expert goal.
  const float tx0 = x + kTroughX0 - kCardX0, ty0 = y + kTroughY0 - kCardY0;
  const float tx1 = x + kTroughX1 - kCardX0, ty1 = y + kTroughY1 - kCardY0;
  c.FillRoundRect(tx0 - 2, ty0 - 2, tx1 + 2, ty1 + 2, 15, 0xFF55657Au);
  c.FillRoundRect(tx0, ty0, tx1, ty1, 13, 0xFF121A24u);
  const float inner = (tx1 - tx0) - 2 * kFillInset;
  for (float mark : {kGoalFrame, kExpertFrame}) {
    const float mx = tx0 + kFillInset + inner * mark / kGaugeFrames;
    c.FillRect(mx - 1, ty0 - 6, mx + 1, ty1 + 6, mark == kGoalFrame ? 0xFFFFD700u : 0xFFFFA000u);
  }
}

void PaintGaugeFill(Canvas& c, float x, float y, float w, float h) {
  c.Fill(x, y, x + w, y + h,
         [&](float px, float py) {
           const float r = h / 2;
           const float cx = std::min(std::max(px, x + r), x + w - r), cy = y + r;
           return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
         },
         0xFF5BC85Bu);
  // Warmer towards the full end.
  for (int col = 0; col < int(w); ++col) {
    const uint32_t tint = MixColour(0x005BC85Bu, 0xFFF2C53Du, float(col) / w);
    for (int row = 0; row < int(h); ++row) {
      const uint32_t under = c.At(int(x) + col, int(y) + row);
      if (under >> 24) c.Blend(int(x) + col, int(y) + row, tint, float(under >> 24) / 255.0f);
    }
  }
  c.FillRoundRect(x + h * 0.4f, y + 2, x + w - h * 0.4f, y + h * 0.38f, h * 0.15f, 0x50FFFFFFu);
}

void PaintGoalStar(Canvas& c, float x, float y, float w, float h) {
  const float cx = x + w / 2, cy = y + h / 2, r = std::min(w, h) / 2;
  c.FillStar(cx, cy + 1, r * 0.98f, r * 0.44f, 5, kRigGoldDark);
  c.FillStar(cx, cy, r * 0.88f, r * 0.38f, 5, kRigGold);
  c.FillStar(cx - r * 0.08f, cy - r * 0.1f, r * 0.42f, r * 0.18f, 5, 0xFFFFF1A0u);
}

void PaintExpertStar(Canvas& c, float x, float y, float w, float h) {
  const float cx = x + w / 2, cy = y + h * 0.42f, r = std::min(w, h) * 0.42f;
  // Ribbon tails under a red rosette, the star over it.
  c.FillPolygon({{cx - r * 0.55f, cy}, {cx - r * 0.1f, cy}, {cx - r * 0.35f, y + h}, {cx - r * 0.6f, y + h - r * 0.25f},
                 {cx - r * 0.85f, y + h}},
                0xFFB02030u);
  c.FillPolygon({{cx + r * 0.1f, cy}, {cx + r * 0.55f, cy}, {cx + r * 0.85f, y + h}, {cx + r * 0.6f, y + h - r * 0.25f},
                 {cx + r * 0.35f, y + h}},
                0xFFB02030u);
  c.FillStar(cx, cy, r, r * 0.8f, 12, 0xFFD03040u);
  c.FillEllipse(cx, cy, r * 0.78f, r * 0.78f, 0xFFE04A50u);
  c.FillStar(cx, cy + 1, r * 0.72f, r * 0.32f, 5, kRigGoldDark);
  c.FillStar(cx, cy, r * 0.64f, r * 0.28f, 5, kRigGold);
}

void PaintSparkleRing(Canvas& c, float x, float y, float w, float h) {
  c.FillRing(x + w / 2, y + h / 2, w / 2, h / 2, 4, 0xB0FFF6C8u);
  for (int i = 0; i < 8; ++i) {
    const float a = float(i) * 0.785398f;
    c.FillStar(x + w / 2 + std::cos(a) * w * 0.4f, y + h / 2 + std::sin(a) * h * 0.4f, 5, 2, 4, 0xE0FFFFFFu);
  }
}

std::vector<RigClip> ScoreCard(const RigBuilder& b, const std::vector<RigAnimation>& animations) {
  std::vector<RigClip> clips;
  const float tw = kTroughX1 - kTroughX0 - 2 * kFillInset, th = kTroughY1 - kTroughY0 - 2 * kFillInset;
  for (const RigAnimation& a : animations) {
    RigClip clip = ClipOf(a);
    const bool card = a.name.compare(0, 6, "screen") == 0;
    if (card) {
      // The card rises from below the screen and settles under the rows
      // well before the frame at which they appear.
      const bool won = a.name.find("loose") == std::string::npos;
      const float w = kCardX1 - kCardX0, h = kCardY1 - kCardY0;
      clip.pictures.push_back(b.Picture(won ? "card" : "card_lost", w, h, w / 2, h / 2,
                                        [won](Canvas& c, float x, float y, float pw, float ph) { PaintCard(c, x, y, pw, ph, won); }));
      const float cx = (kCardX0 + kCardX1) / 2 - kPointX, cy = (kCardY0 + kCardY1) / 2 - kPointY;
      clip.layers.push_back({b.Key(0, 0, cx, cy + 620, 1, 255, true), b.Key(At(a, 0.3f), 0, cx, cy + 60, 1, 255, true),
                             b.Key(At(a, 0.5f), 0, cx, cy - 10, 1, 255, true), b.Key(At(a, 0.62f), 0, cx, cy),
                             b.Key(a.frames - 1, 0, cx, cy)});
    } else if (a.name == "charger") {
      // The gauge fills from its left end, a frame of the clip a 64th of
      // the trough.
      clip.pictures.push_back(b.Picture("gauge", tw, th, 0, th / 2, PaintGaugeFill));
      const float x = kTroughX0 + kFillInset - kPointX, y = (kTroughY0 + kTroughY1) / 2 - kPointY;
      RigKey empty = b.Key(0, 0, x, y, 1, 255, true), full = b.Key(int(kGaugeFrames), 0, x, y);
      empty.sx = 0;
      std::vector<RigKey> keys = {empty, full};
      if (a.frames - 1 > int(kGaugeFrames)) keys.push_back(b.Key(a.frames - 1, 0, x, y));
      clip.layers.push_back(keys);
    } else {
      // A star pops up with a ring of sparkles around it.
      const bool expert = a.name.find("expert") != std::string::npos;
      const float size = expert ? 64 : 56;
      clip.pictures.push_back(b.Picture("ring", 96, 96, 48, 48, PaintSparkleRing));
      clip.pictures.push_back(
          b.Picture(expert ? "expert" : "star", size, size, size / 2, size / 2, expert ? PaintExpertStar : PaintGoalStar));
      const float x = kStarX - kPointX, y = kStarY - kPointY;
      clip.layers.push_back({b.Key(0, 0, x, y, 0.4f, 255, true), b.Key(a.frames - 1, 0, x, y, 1.4f, 0)});
      clip.layers.push_back({b.Key(0, 1, x, y, 0.2f, 0, true), b.Key(At(a, 0.45f), 1, x, y, 1.35f, 255, true),
                             b.Key(At(a, 0.75f), 1, x, y, 0.9f, 255, true), b.Key(a.frames - 1, 1, x, y)});
    }
    clips.push_back(clip);
  }
  return clips;
}

// The card's television, where the card shows the finale's scene: dark,
// then its screen lights from a line across the middle.
std::vector<RigClip> CardTelevision(const RigBuilder& b, const std::vector<RigAnimation>& animations) {
  constexpr float kX0 = 748, kY0 = 324, kW = 180, kH = 137;
  const float sx0 = kX0 + kW * 0.07f, sy0 = kY0 + kH * 0.09f, sw = kW * 0.68f, sh = kH * 0.82f;
  std::vector<RigClip> clips;
  for (const RigAnimation& a : animations) {
    RigClip clip = ClipOf(a);
    clip.pictures.push_back(b.Picture("set", kW, kH, kW / 2, kH / 2, [](Canvas& c, float x, float y, float w, float h) {
      PaintTelevision(c, x, y, w, h, 0xFF1C2420u, 0xFF40C040u);
    }));
    clip.pictures.push_back(b.Picture("light", sw, sh, sw / 2, sh / 2, [](Canvas& c, float x, float y, float w, float h) {
      c.FillRoundRect(x, y, x + w, y + h, std::min(w, h) * 0.12f, 0xFFB9D3DEu);
      c.FillEllipse(x + w / 2, y + h / 2, w * 0.46f, h * 0.44f, 0x60FFFFFFu);
    }));
    clip.layers.push_back({b.Key(0, 0, kX0 + kW / 2 - kPointX, kY0 + kH / 2 - kPointY)});
    const float lx = sx0 + sw / 2 - kPointX, ly = sy0 + sh / 2 - kPointY;
    RigKey line = b.Key(0, 1, lx, ly, 1, 255, true);
    line.sy = 0.04f;
    clip.layers.push_back({line, b.Key(At(a, 0.5f), 1, lx, ly), b.Key(a.frames - 1, 1, lx, ly)});
    clips.push_back(clip);
  }
  return clips;
}

// The judges at their table under a curtain, as the first card presents
// them: it drops in, and rises away when the player goes on.
void PaintJudgesPanel(Canvas& c, float x, float y, float w, float h) {
  c.FillRoundRect(x, y, x + w, y + h, 14, 0xFF5E2A78u);
  for (float fx = x + 12; fx < x + w - 8; fx += 22) c.FillRect(fx, y + 10, fx + 8, y + h * 0.7f, 0xFF6E3A88u);
  for (float fx = x + 6; fx < x + w - 6; fx += 16) c.FillEllipse(fx + 8, y + 10, 9, 7, kRigGold);
  c.FillRect(x + 4, y + 2, x + w - 4, y + 10, kRigGold);
  const float step = w / 5.4f;
  for (int i = 0; i < 5; ++i) {
    const float jx = x + step * (0.7f + i), jy = y + h * 0.46f;
    c.FillEllipse(jx, jy + h * 0.2f, step * 0.4f, h * 0.16f, kJudgeColours[i]);
    c.FillEllipse(jx, jy, step * 0.24f, step * 0.28f, kRigSkin);
    c.FillEllipse(jx, jy - step * 0.17f, step * 0.26f, step * 0.14f, ShadeColour(kJudgeColours[i], 0.5f));
    c.FillEllipse(jx - step * 0.08f, jy, 1.8f, 2.2f, 0xFF2A2230u);
    c.FillEllipse(jx + step * 0.08f, jy, 1.8f, 2.2f, 0xFF2A2230u);
  }
  c.FillRoundRect(x + 2, y + h * 0.68f, x + w - 2, y + h, 10, 0xFF4A3020u);
  c.FillRect(x + 2, y + h * 0.68f, x + w - 2, y + h * 0.73f, 0xFF6B4A2Fu);
  for (int i = 0; i < 5; ++i) {
    const float jx = x + step * (0.7f + i);
    c.FillRect(jx - step * 0.3f, y + h * 0.77f, jx + step * 0.3f, y + h * 0.88f, 0xFFF2F2E6u);
  }
}

std::vector<RigClip> JudgesPanel(const RigBuilder& b, const std::vector<RigAnimation>& animations) {
  constexpr float kW = 240, kH = 140, kCentreY = 160 - kPointY;
  std::vector<RigClip> clips;
  for (const RigAnimation& a : animations) {
    RigClip clip = ClipOf(a);
    clip.pictures.push_back(b.Picture("judges", kW, kH, kW / 2, kH / 2, PaintJudgesPanel));
    const bool leaving = a.name.find("desappear") != std::string::npos;
    if (leaving) {
      clip.layers.push_back({b.Key(0, 0, 0, kCentreY, 1, 255, true), b.Key(a.frames - 1, 0, 0, kCentreY - 240, 1, 0)});
    } else {
      clip.layers.push_back({b.Key(0, 0, 0, kCentreY - 240, 1, 0, true), b.Key(At(a, 0.7f), 0, 0, kCentreY + 12, 1, 255, true),
                             b.Key(a.frames - 1, 0, 0, kCentreY)});
    }
    clips.push_back(clip);
  }
  return clips;
}

// The studios' banners: on the meta goal (scripts/score_card.lua) the
// studio's banner unfurls in the middle and flies to its place in the row
// of banners; on the banners screen of the map (scripts/metagame.lua) a
// banner pointed at rises in a halo.
std::vector<RigClip> Banners(const RigBuilder& b, const std::vector<RigAnimation>& animations) {
  std::vector<RigPicture> pictures;
  for (int i = 0; i < 5; ++i) {
    const uint32_t colour = StudioColour(i + 1);
    pictures.push_back(b.Picture("studio" + std::to_string(i + 1), 150, 90, 75, 45,
                                 [colour, i](Canvas& c, float x, float y, float w, float h) {
                                   PaintStudioBanner(c, x, y, w, h, colour, i + 1);
                                 }));
  }
  // Pictures 5 to 9: each studio's banner as the banners screen hangs it.
  for (int i = 0; i < 5; ++i) {
    pictures.push_back(b.Picture("venue" + std::to_string(i + 1), 150, 300, 75, 0,
                                 [i](Canvas& c, float x, float y, float w, float h) {
                                   PaintVenueBanner(c, x, y, w, h, i + 1);
                                 }));
  }
  pictures.push_back(b.Picture("halo", 176, 326, 88, 13, [](Canvas& c, float x, float y, float w, float h) {
    c.FillRoundRect(x, y, x + w, y + h, 24, 0x40FFE680u);
    c.FillRoundRect(x + 6, y + 6, x + w - 6, y + h - 6, 20, 0x60FFE680u);
  }));
  std::vector<RigClip> clips;
  for (const RigAnimation& a : animations) {
    RigClip clip = ClipOf(a, pictures);
    const int n = std::max(1, std::min(5, std::atoi(a.name.c_str() + a.name.size() - 1)));
    if (a.name.compare(0, 5, "over_") == 0) {
      // Over venue n - 1's banner as the banners screen lays it out.
      const float x = 40 + 180.0f * float(n - 1) + 75 - kPointX, y = 130 - kPointY;
      const int raised = std::min(6, a.frames - 1);
      const int halo = 10, venue = 4 + n;
      clip.layers.push_back({b.Key(0, halo, x, y, 1, 0, true), b.Key(raised, halo, x, y, 1, 255, true),
                             b.Key(a.frames - 1, halo, x, y, 1, 0)});
      // The banner itself does not grow: the name the screen writes on its
      // plate stays on it.
      clip.layers.push_back({b.Key(0, venue, x, y, 1, 255, true), b.Key(raised, venue, x, y, 1, 255, true),
                             b.Key(a.frames - 1, venue, x, y)});
    } else {
      // To studio n - 1's place in the meta goal's row of banners.
      const float x = 60 + 175.0f * float(n - 1) + 75 - kPointX, y = 460 + 45 - kPointY;
      clip.layers.push_back({b.Key(0, n - 1, 0, -40, 0.3f, 0, true), b.Key(At(a, 0.22f), n - 1, 0, -40, 2.2f, 255, true),
                             b.Key(At(a, 0.3f), n - 1, 0, -40, 2.0f, 255, true),
                             b.Key(At(a, 0.62f), n - 1, 0, -40, 2.0f, 255, true), b.Key(a.frames - 1, n - 1, x, y)});
    }
    clips.push_back(clip);
  }
  return clips;
}

// The main menu's title: a marquee behind the game's name (which the menu
// writes over it) whose bulbs light by turns; and the bird that crosses
// the sky now and then, small about its point so that it rests wholly off
// the screen between its flights.
constexpr float kSignW = 460, kSignH = 112;

std::vector<ArtPoint> Bulbs(float w, float h) {
  std::vector<ArtPoint> bulbs;
  const float inset = 9, step = 26;
  for (float x = inset + 10; x < w - inset - 4; x += step) {
    bulbs.push_back({x, inset});
    bulbs.push_back({x, h - inset});
  }
  for (float y = inset + step; y < h - inset - step / 2; y += step) {
    bulbs.push_back({inset, y});
    bulbs.push_back({w - inset, y});
  }
  return bulbs;
}

void PaintSign(Canvas& c, float x, float y, float w, float h, uint32_t colour) {
  c.FillRoundRect(x, y, x + w, y + h, 22, 0xFF7A4A10u);
  c.FillRoundRect(x + 3, y + 3, x + w - 3, y + h - 3, 20, kRigGoldDark);
  c.FillRoundRect(x + 18, y + 18, x + w - 18, y + h - 18, 12, ShadeColour(colour, 0.55f));
  c.FillRoundRect(x + 20, y + 20, x + w - 20, y + h - 20, 10, colour);
  c.FillRoundRect(x + 20, y + 20, x + w - 20, y + 20 + (h - 40) * 0.4f, 10, 0x24FFFFFFu);
  for (const ArtPoint& p : Bulbs(w, h)) c.FillEllipse(x + p.x, y + p.y, 5, 5, 0xFF5A4630u);
}

void PaintLitBulbs(Canvas& c, float x, float y, float w, float h, int parity) {
  const std::vector<ArtPoint> bulbs = Bulbs(w, h);
  for (size_t i = 0; i < bulbs.size(); ++i) {
    // Neighbours along the edge alternate (the top and bottom rows are
    // interleaved in the list, so take them by their place).
    const int place = int(std::lround((bulbs[i].x + bulbs[i].y) / 26.0f));
    if (place % 2 != parity) continue;
    c.FillEllipse(x + bulbs[i].x, y + bulbs[i].y, 8, 8, 0x50FFE890u);
    c.FillEllipse(x + bulbs[i].x, y + bulbs[i].y, 5, 5, 0xFFFFF4B0u);
  }
}

void PaintBird(Canvas& c, float x, float y, float w, float h, int wings) {
  const float cx = x + w / 2, cy = y + h / 2;
  // A gull seen from above, flying towards -x: its wings spread across,
  // bent at the wrist, shorter to the eye when raised or lowered.
  const float span = wings == 1 ? 1.0f : wings == 0 ? 0.72f : 0.82f;
  for (int side = -1; side <= 1; side += 2) {
    const float s = float(side) * h * 0.5f * span;
    const std::vector<ArtPoint> wing = {{cx - w * 0.14f, cy}, {cx - w * 0.2f, cy + s * 0.45f}, {cx - w * 0.02f, cy + s * 0.7f},
                                        {cx + w * 0.26f, cy + s}, {cx + w * 0.14f, cy + s * 0.62f},
                                        {cx + w * 0.12f, cy + s * 0.2f}, {cx + w * 0.08f, cy}};
    c.FillPolygon(wing, 0xFFE4E4E8u);
    c.FillPolygon({{cx + w * 0.07f, cy + s * 0.78f}, {cx + w * 0.26f, cy + s}, {cx + w * 0.16f, cy + s * 0.66f}}, 0xFF3A3A44u);
  }
  c.FillEllipse(cx, cy, w * 0.3f, h * 0.08f, 0xFFF6F6F8u);
  c.FillEllipse(cx - w * 0.3f, cy, w * 0.09f, h * 0.065f, 0xFFF6F6F8u);
  c.FillPolygon({{cx - w * 0.48f, cy}, {cx - w * 0.37f, cy - h * 0.025f}, {cx - w * 0.37f, cy + h * 0.025f}}, 0xFFF2A541u);
  c.FillPolygon({{cx + w * 0.24f, cy}, {cx + w * 0.42f, cy - h * 0.07f}, {cx + w * 0.42f, cy + h * 0.07f}}, 0xFFD0D0D6u);
}

std::vector<RigClip> MainMenu(const RigBuilder& b, uint32_t colour, const std::vector<RigAnimation>& animations) {
  std::vector<RigPicture> pictures = {
      b.Picture("sign", kSignW, kSignH, kSignW / 2, kSignH / 2,
                [colour](Canvas& c, float x, float y, float w, float h) { PaintSign(c, x, y, w, h, colour); }),
      b.Picture("bulbs_a", kSignW, kSignH, kSignW / 2, kSignH / 2,
                [](Canvas& c, float x, float y, float w, float h) { PaintLitBulbs(c, x, y, w, h, 0); }),
      b.Picture("bulbs_b", kSignW, kSignH, kSignW / 2, kSignH / 2,
                [](Canvas& c, float x, float y, float w, float h) { PaintLitBulbs(c, x, y, w, h, 1); }),
  };
  for (int wings = 0; wings < 3; ++wings) {
    pictures.push_back(b.Picture("bird" + std::to_string(wings), 56, 72, 28, 36,
                                 [wings](Canvas& c, float x, float y, float w, float h) { PaintBird(c, x, y, w, h, wings); }));
  }
  // The game's name stands at 264 to 360 on the screen.
  const float signY = 312 - kPointY;
  std::vector<RigClip> clips;
  for (const RigAnimation& a : animations) {
    RigClip clip = ClipOf(a, pictures);
    std::vector<RigKey> keys;
    if (a.name.find("bird") != std::string::npos) {
      static const int kWings[] = {0, 1, 2, 1};
      for (int f = 0; f < a.frames; ++f) keys.push_back(b.Key(f, 3 + kWings[f % 4], 0, 0));
      clip.layers.push_back(keys);
    } else {
      clip.layers.push_back({b.Key(0, 0, 0, signY)});
      for (int f = 0; f < a.frames; ++f) keys.push_back(b.Key(f, 1 + f % 2, 0, signY));
      clip.layers.push_back(keys);
    }
    clips.push_back(clip);
  }
  return clips;
}

// The loading screen's spinner: a ring of dots, each fainter than the one
// before it, turned a dot further each frame.
std::vector<RigClip> Spinner(const RigBuilder& b, uint32_t colour, const std::vector<RigAnimation>& animations) {
  constexpr float kSize = 96;
  std::vector<RigClip> clips;
  for (const RigAnimation& a : animations) {
    RigClip clip = ClipOf(a);
    const int dots = std::max(3, a.frames);
    // Standing on its point, as the loading screen places it.
    clip.pictures.push_back(b.Picture(
        "ring", kSize, kSize, kSize / 2, kSize,
        [colour, dots](Canvas& c, float x, float y, float w, float h) {
          for (int i = 0; i < dots; ++i) {
            const float angle = -6.2831853f * float(i) / float(dots) - 1.5707963f;
            const int alpha = 255 - i * 190 / dots;
            c.FillEllipse(x + w / 2 + std::cos(angle) * w * 0.34f, y + h / 2 + std::sin(angle) * h * 0.34f, w * 0.1f,
                          h * 0.1f, WithAlpha(colour, alpha));
          }
        },
        kSize / 2, kSize / 2));
    std::vector<RigKey> keys;
    for (int f = 0; f < a.frames; ++f) {
      RigKey k = b.Key(f, 0, 0, 0);
      k.angle = 360.0f * float(f) / float(dots);
      keys.push_back(k);
    }
    clip.layers.push_back(keys);
    clips.push_back(clip);
  }
  return clips;
}

// A speech bubble, centred on its point (where the floor puts what it
// says): a round cloud with a tail down to the left, toward the person who
// speaks. Its stages grow warmer as patience runs out: white, pale yellow,
// orange, red; the last two pulse.
// The bubbles' second look (a special feature of the bonus store): a gold
// rim and two sparkles on the same stages.
std::vector<RigClip> SpeechBubble(const RigBuilder& b, float pixels, const std::vector<RigAnimation>& animations,
                                  int variant) {
  static const uint32_t kStages[] = {0xFFFFFFFFu, 0xFFFFF2B0u, 0xFFFFC070u, 0xFFFF8A7Au};
  // The description's size is 60 x 50 lengths; the bubble fills it.
  const float w = 60 * pixels, h = 50 * pixels;
  const bool golden = variant == 1;
  std::vector<RigClip> clips;
  for (size_t i = 0; i < animations.size(); ++i) {
    const RigAnimation& a = animations[i];
    const uint32_t fill = kStages[std::min<size_t>(i, 3)];
    RigClip clip = ClipOf(a);
    clip.pictures.push_back(b.Picture(
        "bubble_" + std::to_string(i + 1), w, h, w / 2, h / 2,
        [fill, golden](Canvas& c, float x, float y, float bw, float bh) {
          const float cx = x + bw / 2, cy = y + bh * 0.45f, rx = bw * 0.47f, ry = bh * 0.4f;
          const uint32_t rim = golden ? kRigGoldDark : 0xFF3A3440u;
          const float edge = golden ? 4.0f : 2.0f;
          const std::vector<ArtPoint> tail = {{cx - rx * 0.55f, cy + ry * 0.55f},
                                              {cx - rx * 0.1f, cy + ry * 0.8f},
                                              {x + bw * 0.08f, y + bh * 0.99f}};
          c.FillEllipse(cx, cy, rx + edge, ry + edge, rim);
          c.FillPolygon({{tail[0].x - edge, tail[0].y}, {tail[1].x + edge, tail[1].y}, {tail[2].x - 1, tail[2].y + 1}},
                        rim);
          if (golden) c.FillRing(cx, cy, rx + 1, ry + 1, 2.0f, kRigGold);
          c.FillEllipse(cx, cy, rx, ry, fill);
          c.FillPolygon(tail, fill);
          if (golden) {
            c.FillStar(cx + rx * 0.86f, cy - ry * 0.8f, bh * 0.12f, bh * 0.04f, 4, kRigGold);
            c.FillStar(cx - rx * 0.9f, cy - ry * 0.5f, bh * 0.08f, bh * 0.03f, 4, kRigGold);
          }
        }));
    std::vector<RigKey> keys;
    const bool pulse = i >= 2;
    for (int f = 0; f < a.frames; ++f) keys.push_back(b.Key(f, 0, 0, 0, pulse && f % 2 ? 1.06f : 1.0f));
    clip.layers.push_back(keys);
    clips.push_back(clip);
  }
  return clips;
}

void PaintStripes(Canvas& c, float x, float y, float w, float h);

// The hearts meter over a person: five hearts, filled by halves. An
// animation "hearts_<k>" starts on k + 1 halves and ends on k, so that a
// loss played forwards and a gain played backwards (from the animation one
// below) both come to rest on the count the meter holds; "hearts_10" shows
// all ten.
std::vector<RigClip> HeartsMeter(const RigBuilder& b, float pixels, const std::vector<RigAnimation>& animations) {
  const float side = 10 * pixels;
  auto heart = [](int halves) {
    return [halves](Canvas& c, float x, float y, float w, float h) {
      auto shape = [&](uint32_t colour, float left, float right) {
        const float r = w * 0.27f, cy = y + h * 0.36f;
        c.Fill(std::max(x, left), y, std::min(x + w, right), y + h, [&](float px, float py) {
          const float a = px - (x + w * 0.3f), bb = px - (x + w * 0.7f), dy = py - cy;
          const bool lobes = a * a + dy * dy <= r * r || bb * bb + dy * dy <= r * r;
          const float half = (py - cy) / (h * 0.6f);
          const bool point = py >= cy && std::fabs(px - (x + w / 2)) <= w * 0.48f * (1 - half);
          return lobes || point;
        }, colour);
      };
      shape(0xFF3A1A20u, x, x + w);
      if (halves > 0) shape(0xFFE03050u, x, halves >= 2 ? x + w : x + w / 2);
    };
  };
  const std::vector<RigPicture> pictures = {b.Picture("heart_empty", side, side, side / 2, side / 2, heart(0)),
                                            b.Picture("heart_half", side, side, side / 2, side / 2, heart(1)),
                                            b.Picture("heart_full", side, side, side / 2, side / 2, heart(2))};
  std::vector<RigClip> clips;
  for (const RigAnimation& a : animations) {
    const int k = std::atoi(a.name.c_str() + std::min<size_t>(a.name.size(), 7));
    RigClip clip = ClipOf(a, pictures);
    for (int i = 0; i < 5; ++i) {
      std::vector<RigKey> keys;
      for (int f = 0; f < a.frames; ++f) {
        const int halves = std::min(10, f == 0 && a.frames > 1 ? k + 1 : k);
        const int own = std::clamp(halves - 2 * i, 0, 2);
        keys.push_back(b.Key(f, own, (float(i) - 2.0f) * side, 0));
      }
      clip.layers.push_back(keys);
    }
    clips.push_back(clip);
  }
  return clips;
}

// A small clapperboard over an actor whose scene the monitor shows.
std::vector<RigClip> Clapper(const RigBuilder& b, float pixels, const std::vector<RigAnimation>& animations) {
  const float w = 25 * pixels, h = 20 * pixels;
  std::vector<RigClip> clips;
  for (const RigAnimation& a : animations) {
    RigClip clip = ClipOf(a);
    for (int open = 0; open < 2; ++open) {
      // Registered so that it stands beside the actor it is drawn for, at
      // the left hand (the game draws it above the head, where it would
      // read as a hat and hide what the lessons point at there).
      clip.pictures.push_back(b.Picture(open ? "clapper_open" : "clapper_shut", w, h, w / 2 + 29 * pixels, h / 2 - 77 * pixels,
                                        [open](Canvas& c, float x, float y, float cw, float ch) {
                                          c.FillRect(x, y + ch * 0.38f, x + cw, y + ch, 0xFF1C1C20u);
                                          c.FillRect(x + cw * 0.1f, y + ch * 0.55f, x + cw * 0.9f, y + ch * 0.6f, 0xFFE8E8E8u);
                                          c.FillRect(x + cw * 0.1f, y + ch * 0.75f, x + cw * 0.9f, y + ch * 0.8f, 0xFFE8E8E8u);
                                          const float lift = open ? ch * 0.12f : 0;
                                          PaintStripes(c, x, y + ch * 0.08f - lift, cw, ch * 0.26f);
                                        }));
    }
    std::vector<RigKey> keys;
    for (int f = 0; f < a.frames; ++f) keys.push_back(b.Key(f, f % 2, 0, 0));
    clip.layers.push_back(keys);
    clips.push_back(clip);
  }
  return clips;
}

// The star actor's sign: a gold star over the head of the actor it is
// drawn for (the game draws it at the figure's middle), rimmed dark so that
// it reads on any floor, swelling and turning a little with a glint.
std::vector<RigClip> StarMarker(const RigBuilder& b, float pixels, const std::vector<RigAnimation>& animations) {
  const float size = 30 * pixels / 1.2f;
  // Over the head of a figure 120 pixels tall, clear of its hair.
  const float overHead = -78 * pixels / 1.2f;
  std::vector<RigClip> clips;
  for (const RigAnimation& a : animations) {
    RigClip clip = ClipOf(a);
    clip.pictures.push_back(b.Picture("star_sign", size, size, size / 2, size / 2,
                                      [](Canvas& c, float x, float y, float w, float h) {
                                        const float cx = x + w / 2, cy = y + h * 0.53f, r = std::min(w, h) * 0.48f;
                                        c.FillStar(cx, cy, r, r * 0.45f, 5, 0xFF5A4210u);
                                        c.FillStar(cx, cy, r * 0.84f, r * 0.36f, 5, 0xFFFFC81Eu);
                                        c.FillStar(cx - r * 0.08f, cy - r * 0.1f, r * 0.42f, r * 0.18f, 5, 0xFFFFF0A0u);
                                      }));
    clip.pictures.push_back(b.Picture("star_glint", size * 0.4f, size * 0.4f, size * 0.2f, size * 0.2f,
                                      [](Canvas& c, float x, float y, float w, float h) {
                                        c.FillStar(x + w / 2, y + h / 2, w / 2, w * 0.1f, 4, 0xFFFFFFFFu);
                                      }));
    std::vector<RigKey> star, glint;
    for (int f = 0; f < a.frames; ++f) {
      const float swell = 1.0f + 0.1f * std::sin(6.2831853f * float(f) / float(std::max(1, a.frames)));
      RigKey key = b.Key(f, 0, 0, overHead, swell);
      key.angle = f % 2 ? 8.0f : -8.0f;
      star.push_back(key);
      glint.push_back(b.Key(f, 1, size * (f % 2 ? 0.3f : -0.25f), overHead - size * 0.3f, 1, f % 2 ? 255 : 160));
    }
    clip.layers.push_back(star);
    clip.layers.push_back(glint);
    clips.push_back(clip);
  }
  return clips;
}

// A clapperboard: its slate (a chalk-ruled board under a striped stick)
// and its arm, striped, hinged at its left end.
void PaintStripes(Canvas& c, float x, float y, float w, float h) {
  c.FillRect(x, y, x + w, y + h, 0xFF1C1C20u);
  const float step = h * 1.1f;
  for (float sx = x - h; sx < x + w; sx += step * 2) {
    c.Fill(x, y, x + w, y + h,
           [&](float px, float py) {
             const float t = px - sx - (y + h - py);
             return t >= 0 && t < step && px >= x + 2 && px < x + w - 2 && py >= y + 2 && py < y + h - 2;
           },
           0xFFF2F2EEu);
  }
}

void PaintSlateBody(Canvas& c, float x, float y, float w, float h) {
  const float stick = h * 0.16f, u = std::min(w, h) / 100;
  PaintStripes(c, x, y, w, stick);
  c.FillRoundRect(x, y + stick, x + w, y + h, u * 3, 0xFF8A6A40u);
  c.FillRoundRect(x + u * 2, y + stick + u * 2, x + w - u * 2, y + h - u * 2, u * 2, 0xFF2B2B30u);
  const uint32_t chalk = 0xC8EDEDE6u;
  const float top = y + stick + u * 2, mid = top + (y + h - top) * 0.42f, low = top + (y + h - top) * 0.72f;
  c.FillRect(x + u * 5, mid, x + w - u * 5, mid + u * 0.9f, chalk);
  c.FillRect(x + u * 5, low, x + w - u * 5, low + u * 0.9f, chalk);
  c.FillRect(x + w / 3, mid, x + w / 3 + u * 0.9f, y + h - u * 5, chalk);
  c.FillRect(x + w * 2 / 3, mid, x + w * 2 / 3 + u * 0.9f, y + h - u * 5, chalk);
  c.FillEllipse(x + u * 6, y + stick * 0.5f, u * 3, u * 3, 0xFFB0B0B8u);
}

void PaintSlateArm(Canvas& c, float x, float y, float w, float h) {
  PaintStripes(c, x, y, w, h);
  c.FillEllipse(x + h * 0.5f, y + h * 0.5f, h * 0.3f, h * 0.3f, 0xFFB0B0B8u);
}

// The transitions' clapperboard: it drops over the whole screen and claps
// ("Animation_1"), then opens and lifts away ("Animation_2").
std::vector<RigClip> Slate(const RigBuilder& b, const std::vector<RigAnimation>& animations) {
  constexpr float kScale = 2.0f, kW = 480, kH = 330, kArmH = 70;
  const std::vector<RigPicture> pictures = {
      b.Picture("slate", kW, kH, kW / 2, kH / 2, PaintSlateBody),
      b.Picture("arm", kW, kArmH, kArmH / 2, kArmH / 2, PaintSlateArm),
  };
  // The slate's middle and the arm's hinge, closed over the screen.
  const float bodyY = 720 - kH * kScale / 2 - kPointY, hingeX = -kPointX + kArmH / 2 * kScale;
  const float hingeY = 720 - kH * kScale - kArmH / 2 * kScale + 8 - kPointY;
  std::vector<RigClip> clips;
  for (const RigAnimation& a : animations) {
    RigClip clip = ClipOf(a, pictures);
    const bool closing = a.name == "Animation_1";
    // Heights above the closed place, and the arm's opening, frame by frame.
    std::vector<std::pair<float, float>> poses;
    const int last = a.frames - 1;
    for (int f = 0; f <= last; ++f) {
      const float t = last > 0 ? float(f) / float(last) : 1.0f;
      if (closing) {
        const float drop = std::min(1.0f, t / 0.67f);
        poses.emplace_back(-900 * (1 - drop) * (1 - drop), t < 0.99f ? -16.0f : 0.0f);
      } else {
        const float lift = std::max(0.0f, (t - 0.25f) / 0.75f);
        poses.emplace_back(-900 * lift * lift, t > 0.01f ? -16.0f : 0.0f);
      }
    }
    std::vector<RigKey> body, arm;
    for (int f = 0; f <= last; ++f) {
      body.push_back(b.Key(f, 0, 0, bodyY + poses[size_t(f)].first, kScale));
      RigKey k = b.Key(f, 1, hingeX, hingeY + poses[size_t(f)].first, kScale);
      k.angle = poses[size_t(f)].second;
      arm.push_back(k);
    }
    clip.layers = {body, arm};
    clips.push_back(clip);
  }
  return clips;
}

// The finale's filming sign over the set: a clapperboard with a red light,
// which pops up, claps in a loop while the scene is filmed, and goes.
std::vector<RigClip> FilmingSign(const RigBuilder& b, const std::vector<RigAnimation>& animations) {
  constexpr float kW = 180, kH = 124, kArmH = 28;
  const std::vector<RigPicture> pictures = {
      b.Picture("slate", kW, kH, kW / 2, kH / 2, PaintSlateBody),
      b.Picture("arm", kW, kArmH, kArmH / 2, kArmH / 2, PaintSlateArm),
      b.Picture("light", 30, 30, 15, 15, [](Canvas& c, float x, float y, float w, float h) {
        c.FillEllipse(x + w / 2, y + h / 2, w / 2, h / 2, 0x60FF3030u);
        c.FillEllipse(x + w / 2, y + h / 2, w * 0.34f, h * 0.34f, 0xFFE02020u);
        c.FillEllipse(x + w * 0.42f, y + h * 0.4f, w * 0.1f, h * 0.1f, 0xFFFFC0C0u);
      }),
  };
  const float cy = 288 - kPointY, hingeX = -kW / 2 + kArmH / 2, hingeY = cy - kH / 2 - kArmH / 2 + 3;
  const float lightX = kW / 2 + 26, lightY = cy - kH / 2 + 10;
  std::vector<RigClip> clips;
  for (const RigAnimation& a : animations) {
    RigClip clip = ClipOf(a, pictures);
    const int last = a.frames - 1;
    std::vector<RigKey> body, arm, light;
    for (int f = 0; f <= last; ++f) {
      const float t = last > 0 ? float(f) / float(last) : 1.0f;
      float scale = 1, open = -20;
      int alpha = 255;
      if (a.name.find("intro") != std::string::npos) {
        scale = t < 0.7f ? 0.2f + t / 0.7f * 0.95f : 1.15f - (t - 0.7f) / 0.3f * 0.15f;
        alpha = std::min(255, int(255 * t * 2));
      } else if (a.name.find("end") != std::string::npos) {
        open = t < 0.3f ? -20 * (1 - t / 0.3f) : 0;
        scale = t < 0.5f ? 1 : 1 - (t - 0.5f) / 0.5f * 0.8f;
        alpha = t < 0.5f ? 255 : int(255 * (1 - (t - 0.5f) / 0.5f));
      } else {
        open = f % 2 == 0 ? -20 : 0;
      }
      // The pieces keep their places about the sign's middle as it scales.
      body.push_back(b.Key(f, 0, 0, cy, scale, alpha));
      RigKey k = b.Key(f, 1, hingeX * scale, cy + (hingeY - cy) * scale, scale, alpha);
      k.angle = open;
      arm.push_back(k);
      light.push_back(b.Key(f, 2, lightX * scale, cy + (lightY - cy) * scale, scale, f % 2 == 0 ? alpha : alpha / 4));
    }
    clip.layers = {body, arm, light};
    clips.push_back(clip);
  }
  return clips;
}

// ---- The special features' floor things

// The drink maker as a barrel of fresh juice on a stand (a special
// feature): staves and hoops, a tap with a drop that falls and comes back,
// oranges on the lid; the upgrades ("barrel02", "barrel03") a bigger
// barrel with more fruit. Its "_glow" animations ring it in light, its
// "_store" ones show it as the store offers it: the same barrel. It is
// centred on its point, as the drink maker it stands in for: the floor
// takes a touch on a maker around its point.
std::vector<RigClip> JuiceBarrel(const RigBuilder& b, float pixels, const std::vector<RigAnimation>& animations) {
  const float w = 55 * pixels, h = 80 * pixels;
  std::vector<RigClip> clips;
  for (const RigAnimation& a : animations) {
    const int size = a.name.find("03") != std::string::npos ? 3 : a.name.find("02") != std::string::npos ? 2 : 1;
    const bool glow = a.name.find("_glow") != std::string::npos;
    RigClip clip = ClipOf(a);
    clip.pictures.push_back(b.Picture(
        "barrel" + std::to_string(size) + (glow ? "_glow" : ""), w, h, w / 2, h / 2,
        [size, glow](Canvas& c, float x, float y, float bw, float bh) {
          const float grow = 0.86f + 0.07f * float(size);
          const float cx = x + bw / 2, foot = y + bh, bwid = bw * 0.8f * grow, bhei = bh * 0.62f * grow;
          const float top = foot - bh * 0.16f - bhei;
          if (glow) c.FillRoundRect(cx - bwid / 2 - 4, top - 6, cx + bwid / 2 + 4, foot, bw * 0.2f, 0x90FFF0A0u);
          // The stand.
          c.FillRect(cx - bwid * 0.45f, foot - bh * 0.16f, cx - bwid * 0.35f, foot, 0xFF6A4424u);
          c.FillRect(cx + bwid * 0.35f, foot - bh * 0.16f, cx + bwid * 0.45f, foot, 0xFF6A4424u);
          c.FillRect(cx - bwid * 0.5f, foot - bh * 0.18f, cx + bwid * 0.5f, foot - bh * 0.14f, 0xFF6A4424u);
          // The barrel: bellied staves and three hoops.
          c.FillRoundRect(cx - bwid / 2, top, cx + bwid / 2, top + bhei, bwid * 0.3f, 0xFFB07A40u);
          for (int i = 1; i < 5; ++i) {
            const float sx = cx - bwid / 2 + bwid * float(i) / 5;
            c.Line(sx, top + 3, sx, top + bhei - 3, 1.2f, 0xFF8A5A2Au);
          }
          for (float share : {0.16f, 0.5f, 0.84f}) {
            c.FillRect(cx - bwid / 2 + 1, top + bhei * share - 2, cx + bwid / 2 - 1, top + bhei * share + 2, 0xFF505860u);
          }
          // An orange label on its belly.
          c.FillEllipse(cx, top + bhei * 0.5f, bwid * 0.2f, bwid * 0.2f, 0xFFF08A30u);
          c.FillEllipse(cx + bwid * 0.05f, top + bhei * 0.5f - bwid * 0.19f, bwid * 0.05f, bwid * 0.03f, 0xFF6FA040u);
          // The tap.
          c.FillRect(cx - bwid * 0.06f, top + bhei * 0.74f, cx + bwid * 0.06f, top + bhei * 0.92f, 0xFF9AA0A8u);
          // Fruit on the lid, more for a bigger barrel.
          for (int i = 0; i < size + 1; ++i) {
            c.FillEllipse(cx - bwid * 0.25f + bwid * 0.5f * float(i) / float(size), top - bw * 0.05f, bw * 0.08f,
                          bw * 0.08f, 0xFFF08A30u);
          }
        }));
    clip.pictures.push_back(b.Picture("drop", 6 * pixels, 8 * pixels, 3 * pixels, 0, [](Canvas& c, float x, float y,
                                                                                          float dw, float dh) {
      c.FillEllipse(x + dw / 2, y + dh * 0.6f, dw * 0.4f, dh * 0.4f, 0xFFF4A040u);
    }));
    const float grow = 0.86f + 0.07f * float(size);
    const float tap = h / 2 - h * 0.16f - h * 0.62f * grow * 0.08f;
    std::vector<RigKey> body, drop;
    for (int f = 0; f < a.frames; ++f) {
      body.push_back(b.Key(f, 0, 0, 0));
      drop.push_back(b.Key(f, 1, 0, tap + (f % 2) * 5 * pixels, 1, f % 2 ? 160 : 255));
    }
    clip.layers.push_back(drop);
    clip.layers.push_back(body);
    clips.push_back(clip);
  }
  return clips;
}

// A coffee machine on a little cabinet (a special feature): a chrome
// espresso machine, a cup under its spout and steam rising from the cup,
// puffing up and fading over the clip.
std::vector<RigClip> CoffeeMachine(const RigBuilder& b, float pixels, const std::vector<RigAnimation>& animations) {
  const float w = 50 * pixels, h = 70 * pixels;
  std::vector<RigClip> clips;
  for (const RigAnimation& a : animations) {
    RigClip clip = ClipOf(a);
    clip.pictures.push_back(b.Picture("machine", w, h, w / 2, h, [](Canvas& c, float x, float y, float mw, float mh) {
      // The cabinet.
      c.FillRect(x + mw * 0.08f, y + mh * 0.55f, x + mw * 0.92f, y + mh, 0xFF6A4424u);
      c.FillRect(x + mw * 0.14f, y + mh * 0.62f, x + mw * 0.86f, y + mh * 0.94f, 0xFF8A5A34u);
      c.FillEllipse(x + mw * 0.5f, y + mh * 0.78f, mw * 0.04f, mw * 0.04f, 0xFFD8B040u);
      // The machine: a chrome body, a dark top, a red lamp, the spout.
      c.FillRoundRect(x + mw * 0.14f, y + mh * 0.08f, x + mw * 0.86f, y + mh * 0.55f, 4, 0xFFC8CDD4u);
      c.FillRect(x + mw * 0.14f, y + mh * 0.08f, x + mw * 0.86f, y + mh * 0.18f, 0xFF3A3440u);
      c.FillRect(x + mw * 0.2f, y + mh * 0.22f, x + mw * 0.8f, y + mh * 0.26f, 0xFF9AA0A8u);
      c.FillEllipse(x + mw * 0.26f, y + mh * 0.13f, mw * 0.04f, mw * 0.04f, 0xFFE04040u);
      c.FillRect(x + mw * 0.44f, y + mh * 0.28f, x + mw * 0.56f, y + mh * 0.36f, 0xFF3A3440u);
      // The cup under the spout.
      PaintCoffeeCup(c, x + mw * 0.5f, y + mh * 0.47f, mw * 0.26f);
    }));
    clip.pictures.push_back(b.Picture("steam", 16 * pixels, 12 * pixels, 8 * pixels, 12 * pixels,
                                      [](Canvas& c, float x, float y, float sw, float sh) {
                                        c.FillEllipse(x + sw * 0.35f, y + sh * 0.6f, sw * 0.28f, sh * 0.35f, 0xD0FFFFFFu);
                                        c.FillEllipse(x + sw * 0.62f, y + sh * 0.4f, sw * 0.3f, sh * 0.38f, 0xC0FFFFFFu);
                                      }));
    std::vector<RigKey> body, steam;
    for (int f = 0; f < a.frames; ++f) {
      const float share = a.frames > 1 ? float(f) / float(a.frames - 1) : 0;
      body.push_back(b.Key(f, 0, 0, 0));
      steam.push_back(b.Key(f, 1, 0, -h * 0.4f - share * 14 * pixels, 0.8f + 0.4f * share, int(230 - 150 * share)));
    }
    clip.layers.push_back(steam);
    clip.layers.push_back(body);
    clips.push_back(clip);
  }
  return clips;
}

// A bonus level's time bar, frame k of n filled k / (n - 1): a trough with
// a clock at its left end, the time used filling it from the left. The
// screen puts its point low on the floor (505, 560 game units), over the
// chairs where the player drops actors; it is drawn from there up in the
// top bar, where the bonus level hides the scene slates.
std::vector<RigClip> TimeBar(const RigBuilder& b, const std::vector<RigAnimation>& animations) {
  // The screen's point of the bar in pixels, and where the bar lies.
  constexpr float kPointX = 606, kPointY = 672, kLeft = 380, kTop = 18, kW = 300, kH = 28;
  std::vector<RigClip> clips;
  for (const RigAnimation& a : animations) {
    RigClip clip = ClipOf(a);
    clip.pictures.push_back(b.Picture("trough", kW + kH, kH, 0, 0, [](Canvas& c, float x, float y, float w, float h) {
      const float r = h / 2;
      c.FillEllipse(x + r, y + r, r, r, 0xFFF4F0E6u);
      c.FillRing(x + r, y + r, r * 0.8f, r * 0.8f, r * 0.12f, 0xFF2A2230u);
      c.Line(x + r, y + r, x + r, y + r * 0.45f, r * 0.14f, 0xFF2A2230u);
      c.Line(x + r, y + r, x + r * 1.4f, y + r * 1.15f, r * 0.14f, 0xFF2A2230u);
      c.FillRoundRect(x + h + 2, y + 2, x + w, y + h - 2, r - 2, 0xFF2A2230u);
      c.FillRoundRect(x + h + 5, y + 5, x + w - 3, y + h - 5, r - 5, 0xFF585068u);
    }));
    clip.pictures.push_back(b.Picture("used", kW - 8, kH - 10, 0, 0, [](Canvas& c, float x, float y, float w, float h) {
      c.FillRoundRect(x, y, x + w, y + h, h / 2, 0xFF40C0E0u);
      c.FillRoundRect(x + 2, y + 2, x + w - 2, y + h * 0.4f, h / 4, 0xFF9CE4F4u);
    }));
    std::vector<RigKey> trough, used;
    for (int f = 0; f < a.frames; ++f) {
      const float share = a.frames > 1 ? float(f) / float(a.frames - 1) : 1.0f;
      trough.push_back(b.Key(f, 0, kLeft - kPointX, kTop - kPointY));
      RigKey fill = b.Key(f, 1, kLeft + kH + 5 - kPointX, kTop + 5 - kPointY, 1, f == 0 ? 0 : 255);
      fill.sx = std::max(0.01f, share);
      used.push_back(fill);
    }
    clip.layers.push_back(trough);
    clip.layers.push_back(used);
    clips.push_back(clip);
  }
  return clips;
}

// A station breaking: sparks flash from it and a little dust puffs up and
// clears, so that the broken station itself is what stays in view.
std::vector<RigClip> StationBreaks(const RigBuilder& b, float pixels, const std::vector<RigAnimation>& animations) {
  const float s = 60 * pixels;
  std::vector<RigClip> clips;
  for (const RigAnimation& a : animations) {
    RigClip clip = ClipOf(a);
    clip.pictures.push_back(b.Picture("sparks", s, s, s / 2, s / 2, [](Canvas& c, float x, float y, float w, float h) {
      const float cx = x + w / 2, cy = y + h / 2;
      c.FillStar(cx, cy, w * 0.48f, w * 0.1f, 8, 0xFFFFE14Au);
      c.FillStar(cx, cy, w * 0.3f, w * 0.08f, 8, 0xFFFFFFFFu);
      for (int i = 0; i < 6; ++i) {
        const float t = 1.0471976f * float(i) + 0.3f;
        c.Line(cx + std::cos(t) * w * 0.2f, cy + std::sin(t) * h * 0.2f, cx + std::cos(t) * w * 0.46f,
               cy + std::sin(t) * h * 0.46f, w * 0.03f, 0xFFFF8A20u);
      }
    }));
    clip.pictures.push_back(b.Picture("dust", s, s * 0.5f, s / 2, s * 0.5f, [](Canvas& c, float x, float y, float w, float h) {
      c.FillEllipse(x + w * 0.3f, y + h * 0.62f, w * 0.18f, h * 0.3f, 0xA0B8B0A8u);
      c.FillEllipse(x + w * 0.55f, y + h * 0.5f, w * 0.2f, h * 0.38f, 0xA0C8C0B8u);
      c.FillEllipse(x + w * 0.75f, y + h * 0.66f, w * 0.15f, h * 0.26f, 0xA0B0A8A0u);
    }));
    std::vector<RigKey> sparks, dust;
    for (int f = 0; f < a.frames; ++f) {
      const float t = a.frames > 1 ? float(f) / float(a.frames - 1) : 1.0f;
      // Gone before the last frame, where a played-out effect rests.
      const float fade = std::max(0.0f, 1.0f - t * 1.25f);
      sparks.push_back(b.Key(f, 0, 0, -10 * pixels, 0.6f + 0.6f * t, int(255 * std::max(0.0f, 1.0f - t * 2.5f))));
      dust.push_back(b.Key(f, 1, 0, 20 * pixels - 18 * pixels * t, 0.5f + 0.7f * t, int(220 * fade)));
    }
    clip.layers.push_back(dust);
    clip.layers.push_back(sparks);
    clips.push_back(clip);
  }
  return clips;
}

// The studio pigeon (a special feature) in flight: grey body, dark head
// with a green neck, its wings beating up and down.
std::vector<RigClip> Pigeon(const RigBuilder& b, float pixels, const std::vector<RigAnimation>& animations) {
  const float w = 40 * pixels, h = 25 * pixels;
  std::vector<RigClip> clips;
  for (const RigAnimation& a : animations) {
    RigClip clip = ClipOf(a);
    for (int up = 0; up < 2; ++up) {
      clip.pictures.push_back(b.Picture(up ? "wings_up" : "wings_down", w, h, w / 2, h / 2,
                                        [up](Canvas& c, float x, float y, float pw, float ph) {
        const float cx = x + pw * 0.5f, cy = y + ph * 0.6f;
        // The wing behind the body.
        if (up) {
          c.FillPolygon({{cx - pw * 0.1f, cy - ph * 0.1f}, {cx + pw * 0.12f, cy - ph * 0.1f}, {cx - pw * 0.2f, y}}, 0xFF8A8E98u);
        } else {
          c.FillPolygon({{cx - pw * 0.1f, cy}, {cx + pw * 0.12f, cy}, {cx - pw * 0.18f, y + ph}}, 0xFF8A8E98u);
        }
        c.FillEllipse(cx, cy, pw * 0.3f, ph * 0.22f, 0xFFA8ACB4u);
        c.FillPolygon({{cx - pw * 0.26f, cy}, {cx - pw * 0.48f, cy - ph * 0.12f}, {cx - pw * 0.48f, cy + ph * 0.14f}},
                      0xFF6A6E78u);
        c.FillEllipse(cx + pw * 0.28f, cy - ph * 0.14f, pw * 0.11f, ph * 0.16f, 0xFF5A8A6Au);
        c.FillEllipse(cx + pw * 0.34f, cy - ph * 0.26f, pw * 0.09f, ph * 0.14f, 0xFF505460u);
        c.FillPolygon({{cx + pw * 0.42f, cy - ph * 0.28f}, {cx + pw * 0.5f, cy - ph * 0.22f}, {cx + pw * 0.42f, cy - ph * 0.2f}},
                      0xFFE0A040u);
        c.FillEllipse(cx + pw * 0.36f, cy - ph * 0.29f, pw * 0.015f, pw * 0.015f, 0xFFF0F0F0u);
        // The near wing over the body.
        if (up) {
          c.FillPolygon({{cx - pw * 0.05f, cy - ph * 0.05f}, {cx + pw * 0.16f, cy - ph * 0.05f}, {cx + pw * 0.02f, y}},
                        0xFF989CA6u);
        } else {
          c.FillPolygon({{cx - pw * 0.05f, cy + ph * 0.02f}, {cx + pw * 0.16f, cy + ph * 0.02f}, {cx + pw * 0.04f, y + ph}},
                        0xFF989CA6u);
        }
      }));
    }
    std::vector<RigKey> keys;
    for (int f = 0; f < a.frames; ++f) keys.push_back(b.Key(f, f % 2, 0, 0));
    clip.layers.push_back(keys);
    clips.push_back(clip);
  }
  return clips;
}

// The new trophy's picture: the cup grows in with a turn and settles
// ("trophy_appear"), and shrinks away ("trophy_dessapear").
std::vector<RigClip> TrophyPop(const RigBuilder& b, uint32_t colour, const std::vector<RigAnimation>& animations) {
  constexpr float kSize = 150;
  std::vector<RigClip> clips;
  for (const RigAnimation& a : animations) {
    RigClip clip = ClipOf(a);
    // Standing on the figure's point (the popup's top edge), as the
    // popup's picture did, and growing from its foot.
    clip.pictures.push_back(b.Picture("trophy_cup", kSize, kSize, kSize / 2, kSize,
                                      [colour](Canvas& c, float x, float y, float w, float h) {
                                        PaintTrophyCup(c, x, y, w, h, colour);
                                      }));
    const bool leaving = a.name.find("dessapear") != std::string::npos;
    RigKey from = b.Key(0, 0, 0, 0, leaving ? 1.0f : 0.2f, leaving ? 255 : 0, true);
    RigKey to = b.Key(a.frames - 1, 0, 0, 0, leaving ? 0.2f : 1.0f, leaving ? 0 : 255);
    if (!leaving) from.angle = -20;
    clip.layers.push_back({from, to});
    clips.push_back(clip);
  }
  return clips;
}

}  // namespace

bool IsFigureLook(const std::string& look) {
  return look == "scorecard" || look == "card_tv" || look == "judges_panel" || look == "banners" ||
         look == "main_menu" || look == "spinner" || look == "slate" || look == "filming_sign" ||
         look == "speech_bubble" || look == "hearts" || look == "clapper" || look == "juice_barrel" ||
         look == "coffee_machine" || look == "pigeon" || look == "trophy" ||
         look == "climax_cast" || look == "station_breaks" || look == "time_bar" || look == "star_sign" ||
         IsTakeMarkLook(look);
}

RigGroups RigLookGroups(const std::string& look) {
  // The bubbles' second look, which a special feature switches to.
  if (look == "speech_bubble") return {"asset_list_1", {"rure_dialogue01", "rure_dialogue02"}};
  return {};
}

std::vector<RigClip> MakeRig(const std::string& look, uint32_t colour, float pixels,
                             const std::vector<RigAnimation>& animations, int variant) {
  const RigBuilder b(pixels);
  if (look == "juice_barrel") return JuiceBarrel(b, pixels, animations);
  if (look == "coffee_machine") return CoffeeMachine(b, pixels, animations);
  if (look == "pigeon") return Pigeon(b, pixels, animations);
  if (look == "scorecard") return ScoreCard(b, animations);
  if (look == "card_tv") return CardTelevision(b, animations);
  if (look == "judges_panel") return JudgesPanel(b, animations);
  if (look == "banners") return Banners(b, animations);
  if (look == "main_menu") return MainMenu(b, colour, animations);
  if (look == "spinner") return Spinner(b, colour, animations);
  if (look == "slate") return Slate(b, animations);
  if (look == "filming_sign") return FilmingSign(b, animations);
  if (look == "speech_bubble") return SpeechBubble(b, pixels, animations, variant);
  if (look == "hearts") return HeartsMeter(b, pixels, animations);
  if (look == "clapper") return Clapper(b, pixels, animations);
  if (look == "star_sign") return StarMarker(b, pixels, animations);
  if (look == "trophy") return TrophyPop(b, colour, animations);
  if (look == "climax_cast") return ClimaxCastRig(pixels, animations);
  if (look == "station_breaks") return StationBreaks(b, pixels, animations);
  if (look == "time_bar") return TimeBar(b, animations);
  if (IsTakeMarkLook(look)) return TakeMarkRig(look, b, pixels, animations);
  return {};
}

}  // namespace zvanim
