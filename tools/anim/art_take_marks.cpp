/*
 * Draws small animated marks and still floor pictures, each picked by a look's name. For an
 * animated look, TakeMarkRig hands the builder, the pixel scale and the animations to one rig
 * function, which makes one clip per animation in the order given. Such a function adds pictures
 * to the clip with painters that draw inside the box they are handed, then fills lists of keys
 * frame by frame and sets them as the clip's layers, the rear one first. A key names its picture
 * by its index in the clip, so the order in which pictures are added and the indices in the keys
 * must change together. PaintFloorMark and PaintMatchBadge need no rig and draw straight onto a
 * canvas, scaled to its size.
 */
#include "anim/art_take_marks.h"

#include <algorithm>
#include <cmath>

#include "anim/art_people.h"

namespace zvanim {

namespace {

// Colours are 0xAARRGGBB. The kMark prefix keeps these names apart from those in other files'
// unnamed namespaces, which come together when the tools are built in unity batches; a new helper
// here needs an equally distinct name.
constexpr uint32_t kMarkInk = 0xFF1C1C20u, kMarkChalk = 0xFFF2F2EEu, kMarkWood = 0xFF8A6A40u;
constexpr uint32_t kMarkGreen = 0xFF2FA84Au, kMarkRed = 0xFFD42A2Au, kMarkGold = 0xFFFFC81Eu;
constexpr float kMarkPi = 3.1415927f;

// How far frame f is into its clip, 0 to 1.
float MarkShare(const RigAnimation& a, int f) { return a.frames > 1 ? float(f) / float(a.frames - 1) : 1.0f; }

// A stick of black and white stripes, as on a clapperboard.
void MarkStripes(Canvas& c, float x, float y, float w, float h) {
  // The whole stick is laid in ink first; the chalk stripes then go on top and leave the dark gaps
  // between them.
  c.FillRoundRect(x, y, x + w, y + h, h * 0.2f, kMarkInk);
  const float step = h * 1.1f;
  // A stripe leans right by the stick's full height between its bottom and its top, so the first
  // one starts h left of the stick to reach its lower left part. h must be above zero, since the
  // loop advances by 2.2 * h.
  for (float sx = x - h; sx < x + w; sx += step * 2) {
    c.Fill(x, y, x + w, y + h,
           [&](float px, float py) {
             // The distance right of the stripe's slanted left edge: at the bottom row the edge is
             // at sx, at the top row at sx + h. The 2 pixel margin is not scaled and keeps an ink
             // border, so a stick 13 high has 9 rows of chalk and one of 4 or less has none.
             const float t = px - sx - (y + h - py);
             return t >= 0 && t < step && px >= x + 2 && px < x + w - 2 && py >= y + 2 && py < y + h - 2;
           },
           kMarkChalk);
  }
}

// A clapperboard's board under its fixed stick: chalk lines for the take.
void MarkBoard(Canvas& c, float x, float y, float w, float h) {
  // u is the board's unit for margins and line widths, about 1 pixel on a board 100 x 62, where
  // the stick takes the top 12.4.
  const float stick = h * 0.2f, u = std::min(w, h) / 60;
  MarkStripes(c, x, y, w, stick);
  c.FillRoundRect(x, y + stick, x + w, y + h, u * 3, kMarkWood);
  // Inset by 2 units over the wood, which stays visible as the frame.
  c.FillRoundRect(x + u * 2, y + stick + u * 2, x + w - u * 2, y + h - u * 2, u * 2, 0xFF2B2B30u);
  const uint32_t chalk = 0xD0EDEDE6u;
  // The dividing line lies 45% of the way down the slate, measured below the stick; the scrawls
  // hang from top and mid, so they move with it.
  const float top = y + stick + u * 2, mid = top + (y + h - top) * 0.45f;
  c.FillRect(x + u * 5, mid, x + w - u * 5, mid + u, chalk);
  c.FillRect(x + w / 2, mid, x + w / 2 + u, y + h - u * 5, chalk);
  // Scrawls for the scene and the take.
  c.Line(x + u * 8, top + u * 5, x + w * 0.45f, top + u * 5, u * 1.2f, chalk);
  c.Line(x + u * 8, mid + u * 6, x + w * 0.4f, mid + u * 6, u * 1.2f, chalk);
  c.Line(x + w * 0.6f, mid + u * 6, x + w - u * 8, mid + u * 6, u * 1.2f, chalk);
}

// The clapperboard's arm, hinged at its left end.
void MarkArm(Canvas& c, float x, float y, float w, float h) {
  MarkStripes(c, x, y, w, h);
  // The rivet sits at (h / 2, h / 2), the same point TakeDone gives as the arm's pivot, so it
  // stays put while the arm swings. Moving one means moving the other.
  c.FillEllipse(x + h * 0.5f, y + h * 0.5f, h * 0.3f, h * 0.3f, 0xFFB0B0B8u);
}

// A round stamp rimmed white: a tick for a finished take, a cross for a
// lost one.
void MarkStamp(Canvas& c, float x, float y, float w, float h, bool tick) {
  const float cx = x + w / 2, cy = y + h / 2, r = std::min(w, h) * 0.48f;
  // Painted from the back forwards: the shadow, shifted down by 6% of the radius, then the white
  // disc, then the coloured one at 84%, which leaves the white rim. At a size of 46 the radius is
  // 22 and the rim about 3.5.
  c.FillEllipse(cx, cy + r * 0.06f, r, r, 0x60000000u);
  c.FillEllipse(cx, cy, r, r, 0xFFFFFFFFu);
  c.FillEllipse(cx, cy, r * 0.84f, r * 0.84f, tick ? kMarkGreen : kMarkRed);
  const float t = r * 0.24f;
  if (tick) {
    c.Line(cx - r * 0.42f, cy + r * 0.02f, cx - r * 0.1f, cy + r * 0.34f, t, 0xFFFFFFFFu);
    c.Line(cx - r * 0.1f, cy + r * 0.34f, cx + r * 0.45f, cy - r * 0.36f, t, 0xFFFFFFFFu);
  } else {
    c.Line(cx - r * 0.36f, cy - r * 0.36f, cx + r * 0.36f, cy + r * 0.36f, t, 0xFFFFFFFFu);
    c.Line(cx + r * 0.36f, cy - r * 0.36f, cx - r * 0.36f, cy + r * 0.36f, t, 0xFFFFFFFFu);
  }
}

// After a scene: the set's clapperboard claps shut and a green tick is
// stamped on it ("finish_scene"), or it falls askew, its arm hanging
// loose, under a red cross ("lose_scene"). The last frame stays until the
// next scene.
std::vector<RigClip> TakeDone(const RigBuilder& b, float pixels, const std::vector<RigAnimation>& animations) {
  const float bw = 100 * pixels, bh = 62 * pixels, armH = 13 * pixels, stamp = 46 * pixels;
  std::vector<RigClip> clips;
  for (const RigAnimation& a : animations) {
    // Any name without "lose" in it gets the tick and the level board.
    const bool lost = a.name.find("lose") != std::string::npos;
    RigClip clip = ClipOf(a);
    // Picture 0, with its pivot at the middle of its bottom edge, so a lost take's board tips
    // about the point it stands on. The arm is picture 1 and the stamp picture 2.
    clip.pictures.push_back(b.Picture("board", bw, bh, bw / 2, bh, MarkBoard));
    clip.pictures.push_back(b.Picture("arm", bw, armH, armH / 2, armH / 2, MarkArm));
    clip.pictures.push_back(b.Picture(lost ? "cross" : "tick", stamp, stamp, stamp / 2, stamp / 2,
                                      [lost](Canvas& c, float x, float y, float w, float h) {
                                        MarkStamp(c, x, y, w, h, !lost);
                                      }));
    std::vector<RigKey> board, arm, mark;
    for (int f = 0; f < a.frames; ++f) {
      const float t = MarkShare(a, f);
      // The board and the arm finish moving halfway through the clip and hold still from there on.
      const float settle = std::min(1.0f, t / 0.5f);
      RigKey k = b.Key(f, 0, 0, 0);
      // A lost take's board tips over as it lands.
      k.angle = lost ? 9.0f * settle : 0.0f;
      board.push_back(k);
      // The arm is a layer of its own and does not turn with the board, so its hinge is worked out
      // from the board's angle. With pixels at 1 it starts at (-43.5, -68.5), the board's upper
      // left; at the full 9 degrees that end has risen by 50 * sin(9), about 7.8, and the hinge
      // rises with it. k.angle has to be set before this.
      RigKey hinge = b.Key(f, 1, (-bw / 2 + armH / 2) * std::cos(k.angle * kMarkPi / 180),
                           -bh - armH / 2 + (lost ? -bw / 2 * std::sin(k.angle * kMarkPi / 180) : 0));
      // A finished take's arm closes from -28 degrees to 0, flat on the board; a lost one's swings
      // from -30 past level to 40 and hangs there.
      hinge.angle = lost ? -30.0f + 70.0f * settle : -28.0f * (1 - settle);
      arm.push_back(hinge);
      // The stamp comes down once the board is still.
      const float stampShare = std::max(0.0f, (t - 0.4f) / 0.6f);
      // The stamp shrinks from 1.8 to its own size while it fades in. At t = 0.7 the share is 0.5,
      // so it is already opaque at a scale of 1.24; it reaches 1.0 at about t = 0.83 and stays so
      // to the end.
      const float scale = stampShare <= 0 ? 1.8f : 1.8f - 0.8f * std::min(1.0f, stampShare * 1.4f);
      mark.push_back(b.Key(f, 2, lost ? 0 : bw * 0.32f, lost ? -bh * 0.5f : -bh * 0.3f, scale,
                           int(255 * std::min(1.0f, stampShare * 2.0f))));
    }
    // The stamp comes last so that it lies over both the board and the arm.
    clip.layers = {board, arm, mark};
    clips.push_back(clip);
  }
  return clips;
}

// A film reel turning on the camera man's camera while he films, its film
// running down to the camera.
std::vector<RigClip> FilmReel(const RigBuilder& b, float pixels, const std::vector<RigAnimation>& animations) {
  const float r = 13 * pixels;
  std::vector<RigClip> clips;
  for (const RigAnimation& a : animations) {
    RigClip clip = ClipOf(a);
    clip.pictures.push_back(b.Picture("reel", 2 * r, 2 * r, r, r, [](Canvas& c, float x, float y, float w, float h) {
      const float cx = x + w / 2, cy = y + h / 2, rr = std::min(w, h) * 0.48f;
      c.FillEllipse(cx, cy, rr, rr, 0xFF303036u);
      c.FillEllipse(cx, cy, rr * 0.86f, rr * 0.86f, 0xFF8E8E98u);
      // Five holes make the reel look the same after a turn of 72 degrees, which the keys below
      // rely on: another number of holes needs 360 divided by it there.
      for (int i = 0; i < 5; ++i) {
        const float ang = 2 * kMarkPi * float(i) / 5 - kMarkPi / 2;
        c.FillEllipse(cx + std::cos(ang) * rr * 0.5f, cy + std::sin(ang) * rr * 0.5f, rr * 0.2f, rr * 0.2f, 0xFF303036u);
      }
      c.FillEllipse(cx, cy, rr * 0.16f, rr * 0.16f, 0xFFE0E0E6u);
    }));
    // Two drawings of the same strip, pictures 1 and 2, whose holes are half a step apart.
    // Swapping them makes the film seem to run although its key never moves. The pivot is at the
    // strip's right end, near its top edge.
    for (int k = 0; k < 2; ++k) {
      clip.pictures.push_back(b.Picture(k ? "film_b" : "film_a", 2.2f * r, 0.75f * r, 2.2f * r, 0.1f * r,
                                        [k](Canvas& c, float x, float y, float w, float h) {
                                          c.FillRect(x, y, x + w, y + h, 0xFF3A2A1Au);
                                          const float hole = h * 0.18f, step = h * 0.6f;
                                          // The second strip starts half a step later: at r = 13
                                          // the strip is 9.75 high, the step 5.85 and the shift
                                          // about 2.9.
                                          for (float hx = x + hole + (k ? step / 2 : 0); hx < x + w - hole; hx += step) {
                                            c.FillRect(hx, y + hole * 0.5f, hx + hole, y + hole * 1.5f, 0xFFE8D8B0u);
                                            c.FillRect(hx, y + h - hole * 1.5f, hx + hole, y + h - hole * 0.5f,
                                                       0xFFE8D8B0u);
                                          }
                                          c.FillRect(x + 2, y + h * 0.32f, x + w - 2, y + h * 0.68f, 0xFFB88A4Au);
                                        }));
    }
    std::vector<RigKey> reel, film;
    for (int f = 0; f < a.frames; ++f) {
      // Turns a fifth of the way round each cycle, so that the spokes loop.
      RigKey k = b.Key(f, 0, 0, -r * 1.6f);
      // Divides by the number of frames, not by one less, so the last frame stops a step short of
      // 72 degrees and the first follows on evenly: 6 frames give 0, 12, 24 up to 60.
      k.angle = 72.0f * float(f) / float(std::max(1, a.frames));
      reel.push_back(k);
      // Even frames show film_a, odd ones film_b. An even number of frames keeps them alternating
      // across the loop; with an odd number, two film_a frames meet there.
      RigKey strip = b.Key(f, 1 + f % 2, 0, -r * 1.6f);
      strip.angle = -35.0f;
      film.push_back(strip);
    }
    // The film is pinned at the reel's centre, so the reel goes over it to cover that end.
    clip.layers = {film, reel};
    clips.push_back(clip);
  }
  return clips;
}

// The star's place under the star chair: a red carpet rimmed gold with a
// gold star on it, glinting in turn at its edge.
std::vector<RigClip> StarPlace(const RigBuilder& b, float pixels, const std::vector<RigAnimation>& animations) {
  const float w = 76 * pixels, h = 24 * pixels, g = 9 * pixels;
  std::vector<RigClip> clips;
  for (const RigAnimation& a : animations) {
    RigClip clip = ClipOf(a);
    // The pivot is at the middle of the bottom edge, so the carpet reaches from -h up to 0, and
    // the glints' heights below are negative shares of h.
    clip.pictures.push_back(b.Picture("carpet", w, h, w / 2, h, [](Canvas& c, float x, float y, float pw, float ph) {
      const float cx = x + pw / 2, cy = y + ph / 2;
      c.FillEllipse(cx, cy, pw * 0.5f, ph * 0.5f, 0xFFB8861Au);
      c.FillEllipse(cx, cy, pw * 0.46f, ph * 0.4f, 0xFFB01E32u);
      c.FillEllipse(cx, cy, pw * 0.4f, ph * 0.32f, 0xFFC8283Cu);
      // The star lies flat on the carpet: drawn round, then squeezed.
      const float s = ph * 0.44f;
      // A canvas of its own, with a pixel to spare round the star: at ph = 24, s is 10.56 and the
      // canvas 24 x 24.
      Canvas star(int(std::ceil(s * 2)) + 2, int(std::ceil(s * 2)) + 2);
      star.FillStar(s + 1, s + 1, s, s * 0.45f, 5, 0xFF6A4A10u);
      star.FillStar(s + 1, s + 1, s * 0.82f, s * 0.36f, 5, kMarkGold);
      for (int sy = 0; sy < star.height; ++sy) {
        // Columns are read twice and rows once, so the star comes out twice as wide as high: 24
        // columns cover 48 pixels of carpet. That is what makes it look flat.
        for (int sx = 0; sx < star.width * 2; ++sx) {
          const uint32_t p = star.At(sx / 2, sy);
          // Empty pixels are skipped and the carpet shows there. For the others the star's own
          // alpha becomes the blending share, so a pixel of alpha 128 mixes in at about a half.
          if (p >> 24) c.Blend(int(cx - s * 2 - 1) + sx, int(cy - s - 1) + sy, p | 0xFF000000u, float(p >> 24) / 255.0f);
        }
      }
    }));
    clip.pictures.push_back(b.Picture("glint", g, g, g / 2, g / 2, [](Canvas& c, float x, float y, float pw, float ph) {
      c.FillStar(x + pw / 2, y + ph / 2, pw / 2, pw * 0.1f, 4, 0xFFFFF6C0u);
    }));
    std::vector<RigKey> carpet, glint;
    // Shares of the carpet's width and height, measured from its bottom middle; the four points
    // lie inside its oval. At a width of 76 and a height of 24 the first is (-27.4, -13.2).
    static const float kSpots[][2] = {{-0.36f, -0.55f}, {0.3f, -0.75f}, {0.42f, -0.3f}, {-0.2f, -0.2f}};
    for (int f = 0; f < a.frames; ++f) {
      carpet.push_back(b.Key(f, 0, 0, 0));
      const float* spot = kSpots[f % 4];
      // The glint moves to the next spot at each frame and alternates between 0.8 and 1.2 in
      // scale. The round of spots closes without a jump when the number of frames is a multiple of
      // 4.
      glint.push_back(b.Key(f, 1, spot[0] * w, spot[1] * h, 0.8f + 0.4f * float(f % 2)));
    }
    clip.layers = {carpet, glint};
    clips.push_back(clip);
  }
  return clips;
}

// A heart a look game wins an actor: a red heart with a plus beside it,
// rising over the actor's head and fading (the game hides it when played).
std::vector<RigClip> HeartBonus(const RigBuilder& b, float pixels, const std::vector<RigAnimation>& animations) {
  const float s = 30 * pixels;
  std::vector<RigClip> clips;
  for (const RigAnimation& a : animations) {
    RigClip clip = ClipOf(a);
    clip.pictures.push_back(b.Picture("heart", s, s, s / 2, s / 2, [](Canvas& c, float x, float y, float w, float h) {
      const float cx = x + w * 0.42f, cy = y + h * 0.56f;
      // The dark heart is larger than the red one laid over it, which leaves a rim; the plus gets
      // its outline the same way, with thick dark lines under thin white ones. Both dark lines
      // must come before the white ones, or they would cut across the plus.
      c.FillHeart(cx, cy, w * 0.8f, 0xFF7A1010u);
      c.FillHeart(cx, cy - h * 0.02f, w * 0.68f, 0xFFE8303Cu);
      c.FillEllipse(cx - w * 0.16f, cy - h * 0.14f, w * 0.08f, h * 0.06f, 0xFFFFB0B8u);
      // The plus at its shoulder.
      const float px = x + w * 0.84f, py = y + h * 0.2f, arm = w * 0.13f;
      c.Line(px - arm, py, px + arm, py, w * 0.12f, 0xFF7A1010u);
      c.Line(px, py - arm, px, py + arm, w * 0.12f, 0xFF7A1010u);
      c.Line(px - arm, py, px + arm, py, w * 0.07f, 0xFFFFFFFFu);
      c.Line(px, py - arm, px, py + arm, w * 0.07f, 0xFFFFFFFFu);
    }));
    std::vector<RigKey> heart;
    for (int f = 0; f < a.frames; ++f) {
      const float t = MarkShare(a, f);
      // Opaque for the first 70% of the clip, then fading to about a fifth (alpha 51 or so) at the
      // last frame. It does not reach zero, so the heart is still faintly there until it is
      // hidden.
      const int alpha = t < 0.7f ? 255 : int(255 * (1 - (t - 0.7f) / 0.3f * 0.8f));
      // Rises from -62 to -96 over the clip and grows from 0.7 to 1.1 in its first half.
      heart.push_back(b.Key(f, 0, 20, -62 - 34 * t, 0.7f + 0.4f * std::min(1.0f, t * 2), alpha));
    }
    clip.layers = {heart};
    clips.push_back(clip);
  }
  return clips;
}

// A look game's end over the face: a gold star bursting round a green
// tick for a match ("right"), a red cross that shakes for a miss
// ("wrong").
std::vector<RigClip> LookResult(const RigBuilder& b, float pixels, const std::vector<RigAnimation>& animations) {
  const float s = 150 * pixels;
  std::vector<RigClip> clips;
  for (const RigAnimation& a : animations) {
    // The name has to match exactly; any other name gets the cross.
    const bool right = a.name == "right";
    RigClip clip = ClipOf(a);
    if (right) {
      // The mark, star or cross, is picture 0 in both cases, so the keys below can share it. The
      // rays are picture 1 and exist only in a "right" clip.
      clip.pictures.push_back(b.Picture("star", s, s, s / 2, s / 2, [](Canvas& c, float x, float y, float w, float h) {
        const float cx = x + w / 2, cy = y + h * 0.53f, r = std::min(w, h) * 0.48f;
        c.FillStar(cx, cy, r, r * 0.48f, 5, 0xFF8A6410u);
        c.FillStar(cx, cy, r * 0.88f, r * 0.4f, 5, kMarkGold);
        c.FillEllipse(cx, cy + r * 0.06f, r * 0.36f, r * 0.36f, kMarkGreen);
        const float t = r * 0.1f;
        c.Line(cx - r * 0.18f, cy + r * 0.06f, cx - r * 0.04f, cy + r * 0.2f, t, 0xFFFFFFFFu);
        c.Line(cx - r * 0.04f, cy + r * 0.2f, cx + r * 0.2f, cy - r * 0.1f, t, 0xFFFFFFFFu);
      }));
      clip.pictures.push_back(b.Picture("rays", s * 1.4f, s * 1.4f, s * 0.7f, s * 0.7f,
                                        [](Canvas& c, float x, float y, float w, float h) {
                                          const float cx = x + w / 2, cy = y + h / 2;
                                          for (int i = 0; i < 10; ++i) {
                                            const float ang = 2 * kMarkPi * float(i) / 10 + 0.3f;
                                            // The rays run from 0.36 to 0.48 of their picture's
                                            // width. For s = 150 that is about 76 to 101 from the
                                            // centre, just clear of the star's points at 72 when
                                            // both are at scale 1.
                                            c.Line(cx + std::cos(ang) * w * 0.36f, cy + std::sin(ang) * h * 0.36f,
                                                   cx + std::cos(ang) * w * 0.48f, cy + std::sin(ang) * h * 0.48f,
                                                   w * 0.025f, 0xFFFFF0A0u);
                                          }
                                        }));
    } else {
      clip.pictures.push_back(b.Picture("cross", s * 0.8f, s * 0.8f, s * 0.4f, s * 0.4f,
                                        [](Canvas& c, float x, float y, float w, float h) {
                                          const float t = w * 0.2f, e = w * 0.14f;
                                          c.Line(x + e, y + e, x + w - e, y + h - e, t * 1.3f, 0xFF5A0A0Au);
                                          c.Line(x + w - e, y + e, x + e, y + h - e, t * 1.3f, 0xFF5A0A0Au);
                                          c.Line(x + e, y + e, x + w - e, y + h - e, t, kMarkRed);
                                          c.Line(x + w - e, y + e, x + e, y + h - e, t, kMarkRed);
                                        }));
    }
    std::vector<RigKey> mark, rays;
    for (int f = 0; f < a.frames; ++f) {
      const float t = MarkShare(a, f);
      // Pops from 0.3 to 1.25 by t = 0.4, then eases back to 1.0 by t = 0.7. The two branches meet
      // at 1.25, so a change to one needs the same in the other to avoid a jump.
      const float pop = t < 0.4f ? 0.3f + 0.95f * t / 0.4f : 1.25f - 0.25f * std::min(1.0f, (t - 0.4f) / 0.3f);
      // The cross jumps 6 to either side on alternate frames, less and less, and the factor 1 - t
      // brings it to rest in the middle on the last frame. The star stays centred and straightens
      // from -12 degrees instead.
      RigKey k = b.Key(f, 0, right ? 0 : (f % 2 ? 6 : -6) * (1 - t), 0, pop);
      if (right) k.angle = -12 * (1 - std::min(1.0f, t / 0.5f));
      mark.push_back(k);
      // Only a match has a second picture for these keys to name. The rays spread from 0.6 to 1.2
      // while their alpha falls from 255 to about 76.
      if (right) rays.push_back(b.Key(f, 1, 0, 0, 0.6f + 0.6f * t, int(255 * (1 - t * 0.7f))));
    }
    // Pushed before the mark so that the rays come out from behind the star.
    if (right) clip.layers.push_back(rays);
    clip.layers.push_back(mark);
    clips.push_back(clip);
  }
  return clips;
}

// A look game's clock running short: a ring round the face that pulses,
// with a stopwatch at its shoulder; orange at half the time ("alert_01"),
// red and quicker at a quarter ("alert_02").
std::vector<RigClip> TimeAlert(const RigBuilder& b, float pixels, const std::vector<RigAnimation>& animations) {
  const float s = 190 * pixels, watch = 44 * pixels;
  std::vector<RigClip> clips;
  for (const RigAnimation& a : animations) {
    const bool late = a.name.find("02") != std::string::npos;
    const uint32_t colour = late ? 0xFFE02828u : 0xFFF08A1Cu;
    RigClip clip = ClipOf(a);
    // The ring and the watch have different names for the late clip, since their colour differs
    // from the early one's.
    clip.pictures.push_back(b.Picture(late ? "ring_late" : "ring", s, s, s / 2, s / 2,
                                      [colour](Canvas& c, float x, float y, float w, float h) {
                                        const float cx = x + w / 2, cy = y + h / 2;
                                        c.FillRing(cx, cy, w * 0.48f, h * 0.48f, w * 0.05f, WithAlpha(colour, 200));
                                        c.FillRing(cx, cy, w * 0.42f, h * 0.42f, w * 0.015f, WithAlpha(colour, 120));
                                      }));
    clip.pictures.push_back(b.Picture(late ? "watch_late" : "watch", watch, watch, watch / 2, watch / 2,
                                      [colour](Canvas& c, float x, float y, float w, float h) {
                                        const float cx = x + w / 2, cy = y + h * 0.56f, r = w * 0.4f;
                                        c.FillRect(cx - w * 0.08f, y, cx + w * 0.08f, y + h * 0.14f, 0xFF505058u);
                                        c.FillEllipse(cx, cy, r, r, colour);
                                        c.FillEllipse(cx, cy, r * 0.78f, r * 0.78f, 0xFFFFFFFFu);
                                        c.Line(cx, cy, cx, cy - r * 0.6f, w * 0.07f, kMarkInk);
                                        c.Line(cx, cy, cx + r * 0.45f, cy + r * 0.2f, w * 0.07f, kMarkInk);
                                      }));
    std::vector<RigKey> ring, stopwatch;
    for (int f = 0; f < a.frames; ++f) {
      // Dividing by the number of frames makes the pulse join up when the clip repeats. With 8
      // frames the early ring peaks at frame 2; the late one beats twice per clip and peaks at
      // frames 1 and 5.
      const float beat = std::sin(2 * kMarkPi * float(f) / float(std::max(1, a.frames)) * (late ? 2.0f : 1.0f));
      // The beat runs from -1 to 1, so alpha stays between 145 and 255 and does not overflow; a
      // larger swing than 55 would.
      ring.push_back(b.Key(f, 0, 0, 0, 1.0f + 0.05f * beat, int(200 + 55 * beat)));
      RigKey k = b.Key(f, 1, s * 0.36f, -s * 0.36f, 1.0f + 0.1f * beat);
      // The watch rattles by a fixed angle on alternate frames, apart from the pulse: 10 degrees
      // early, 15 late.
      k.angle = (f % 2 ? 10.0f : -10.0f) * (late ? 1.5f : 1.0f);
      stopwatch.push_back(k);
    }
    clip.layers = {ring, stopwatch};
    clips.push_back(clip);
  }
  return clips;
}

// A station at work round the actor it serves: snipped locks and a pair
// of scissors at the hair station, puffs of powder and a brush at the
// make-up station, a hanger and a swirl of cloth at the wardrobe; sparkles
// over an upgraded thing; a burst of sparkles where the finale's prop is
// used.
enum class WorkMark { Hair, Powder, Cloth, Upgrade, Prop };

// Draws one mark in the box, sized by its shorter side u so that it keeps its proportions in a box
// that is not square.
void PaintWorkMark(Canvas& c, float x, float y, float w, float h, WorkMark kind) {
  const float cx = x + w / 2, cy = y + h / 2, u = std::min(w, h);
  switch (kind) {
    case WorkMark::Hair: {
      // Scissors open over two falling locks.
      for (int k = -1; k <= 1; k += 2) {
        // The two passes mirror each other. A blade going up to one side has its handle down on
        // the other, so the halves cross at the middle, where the ink dot below covers the joint.
        c.Line(cx, cy, cx + k * u * 0.34f, cy - u * 0.36f, u * 0.08f, 0xFFB8BCC4u);
        c.FillRing(cx - k * u * 0.2f, cy + u * 0.22f, u * 0.13f, u * 0.13f, u * 0.06f, 0xFFE04040u);
      }
      c.FillEllipse(cx, cy, u * 0.05f, u * 0.05f, kMarkInk);
      break;
    }
    case WorkMark::Powder:
      c.FillEllipse(cx - u * 0.12f, cy + u * 0.05f, u * 0.3f, u * 0.22f, 0xC0FFD0E0u);
      c.FillEllipse(cx + u * 0.16f, cy - u * 0.05f, u * 0.24f, u * 0.2f, 0xC0FFE0EAu);
      c.FillRoundRect(cx - u * 0.05f, cy - u * 0.46f, cx + u * 0.05f, cy - u * 0.05f, u * 0.03f, 0xFF8A5A3Au);
      // The brush's head comes after the handle and hides its lower end.
      c.FillEllipse(cx, cy - u * 0.02f, u * 0.09f, u * 0.12f, 0xFFFF88B0u);
      break;
    case WorkMark::Cloth:
      c.Line(cx - u * 0.36f, cy + u * 0.05f, cx, cy - u * 0.22f, u * 0.06f, 0xFF8B5A2Bu);
      c.Line(cx + u * 0.36f, cy + u * 0.05f, cx, cy - u * 0.22f, u * 0.06f, 0xFF8B5A2Bu);
      c.Line(cx - u * 0.36f, cy + u * 0.05f, cx + u * 0.36f, cy + u * 0.05f, u * 0.06f, 0xFF8B5A2Bu);
      c.FillRing(cx, cy - u * 0.3f, u * 0.08f, u * 0.08f, u * 0.04f, 0xFF8B5A2Bu);
      // The cloth starts just under the hanger's bar and widens downwards, from 0.3 of u to 0.4 on
      // either side.
      c.FillPolygon({{cx - u * 0.3f, cy + u * 0.08f}, {cx + u * 0.3f, cy + u * 0.08f}, {cx + u * 0.4f, cy + u * 0.46f},
                     {cx - u * 0.4f, cy + u * 0.46f}},
                    0xFF9ACD32u);
      break;
    case WorkMark::Upgrade:
    case WorkMark::Prop:
      c.FillStar(cx, cy, u * 0.48f, u * 0.12f, 4, 0xFFFFF0A0u);
      // The two bursts differ only in the colour of this inner star.
      c.FillStar(cx, cy, u * 0.3f, u * 0.1f, 4, kind == WorkMark::Prop ? 0xFFFFE14Au : kMarkGold);
      c.FillEllipse(cx, cy, u * 0.08f, u * 0.08f, 0xFFFFFFFFu);
      break;
  }
}

// Builds both kinds of clip. A station has a rocking tool with three sparkles circling it; a burst
// has no tool, and its sparkles fly outwards from near the middle. At a size of 40 with pixels at
// 1 the tool is 24 wide and a sparkle 16.
std::vector<RigClip> WorkMarks(const RigBuilder& b, float pixels, const std::vector<RigAnimation>& animations,
                              WorkMark kind, float size) {
  const float s = size * pixels, star = s * 0.4f;
  std::vector<RigClip> clips;
  for (const RigAnimation& a : animations) {
    RigClip clip = ClipOf(a);
    const bool burst = kind == WorkMark::Upgrade || kind == WorkMark::Prop;
    if (!burst) {
      clip.pictures.push_back(b.Picture("tool", s * 0.6f, s * 0.6f, s * 0.3f, s * 0.3f,
                                        [kind](Canvas& c, float x, float y, float w, float h) {
                                          PaintWorkMark(c, x, y, w, h, kind);
                                        }));
    }
    clip.pictures.push_back(b.Picture("sparkle", star, star, star / 2, star / 2,
                                      [kind, burst](Canvas& c, float x, float y, float w, float h) {
                                        // A station's own kind would paint its tool again here, so
                                        // its sparkles borrow the upgrade's star.
                                        PaintWorkMark(c, x, y, w, h, burst ? kind : WorkMark::Upgrade);
                                      }));
    // Without a tool the sparkle is the clip's first picture, so its index depends on the kind.
    const int sparkle = burst ? 0 : 1;
    std::vector<RigKey> tool;
    // One list per sparkle, each becoming a layer, since a list holds one key per frame and the
    // three show at once.
    std::vector<std::vector<RigKey>> sparks(3);
    for (int f = 0; f < a.frames; ++f) {
      const float t = MarkShare(a, f);
      if (!burst) {
        RigKey k = b.Key(f, 0, 0, -s * 0.1f, 1.0f);
        k.angle = f % 2 ? 12.0f : -12.0f;
        tool.push_back(k);
      }
      for (int i = 0; i < 3; ++i) {
        // The sparkles stand a third of a turn apart, the first starting straight up. At a station
        // they go half a turn round in the course of the clip; in a burst the angle is fixed.
        const float ang = 2 * kMarkPi * (float(i) / 3 + (burst ? 0 : t * 0.5f)) - kMarkPi / 2;
        // A burst's sparkles move from 0.1 to 0.5 of s: at a size of 60, from 6 to 30. The factor
        // 0.6 on the height below flattens the circle into an oval.
        const float reach = burst ? s * (0.1f + 0.4f * t) : s * 0.42f;
        // A burst fades to about a fifth. At a station exactly one of the three sparkles is dim in
        // any frame, as f + i takes three consecutive values and one of them divides by 3; the dim
        // one changes from frame to frame.
        const int alpha = burst ? int(255 * (1 - t * 0.8f)) : (f + i) % 3 ? 255 : 120;
        sparks[size_t(i)].push_back(
            b.Key(f, sparkle, std::cos(ang) * reach, -s * 0.1f + std::sin(ang) * reach * 0.6f, 0.7f + 0.3f * float((f + i) % 2), alpha));
      }
    }
    if (!burst) clip.layers.push_back(tool);
    for (auto& layer : sparks) clip.layers.push_back(layer);
    clips.push_back(clip);
  }
  return clips;
}

}  // namespace

// These names must stay the same as those TakeMarkRig tests for: a look listed only here would get
// no clips.
bool IsTakeMarkLook(const std::string& look) {
  return look == "take_done" || look == "film_reel" || look == "star_place" || look == "heart_bonus" ||
         look == "look_result" || look == "time_alert" || look == "hair_work" || look == "makeup_work" ||
         look == "wardrobe_work" || look == "upgrade_stars" || look == "prop_used";
}

std::vector<RigClip> TakeMarkRig(const std::string& look, const RigBuilder& b, float pixels,
                                 const std::vector<RigAnimation>& animations) {
  if (look == "take_done") return TakeDone(b, pixels, animations);
  if (look == "film_reel") return FilmReel(b, pixels, animations);
  if (look == "star_place") return StarPlace(b, pixels, animations);
  if (look == "heart_bonus") return HeartBonus(b, pixels, animations);
  if (look == "look_result") return LookResult(b, pixels, animations);
  if (look == "time_alert") return TimeAlert(b, pixels, animations);
  // The last argument is the mark's size before scaling by pixels; the stations share 40, while
  // the upgrade's sparkles are smaller and the prop's burst larger.
  if (look == "hair_work") return WorkMarks(b, pixels, animations, WorkMark::Hair, 40);
  if (look == "makeup_work") return WorkMarks(b, pixels, animations, WorkMark::Powder, 40);
  if (look == "wardrobe_work") return WorkMarks(b, pixels, animations, WorkMark::Cloth, 40);
  if (look == "upgrade_stars") return WorkMarks(b, pixels, animations, WorkMark::Upgrade, 25);
  if (look == "prop_used") return WorkMarks(b, pixels, animations, WorkMark::Prop, 60);
  // An unknown look gives no clips rather than a substitute.
  return {};
}

// Goes with the branches of PaintFloorMark: a name added here needs a branch there, since a look
// it does not know leaves the canvas as it was.
bool IsFloorMarkLook(const std::string& look) {
  return look == "hanger" || look == "queue_tag" || look == "queue_tick" || look == "counter_plate" ||
         look == "silhouette";
}

void PaintFloorMark(const std::string& look, Canvas& c, uint32_t colour) {
  const float w = float(c.width), h = float(c.height), cx = w / 2, u = std::min(w, h);
  // Forces the colour opaque, so that a colour given without alpha still shows.
  colour |= 0xFF000000u;
  if (look == "hanger") {
    // A hook over a wooden bar with sloping shoulders.
    c.FillRing(cx, h * 0.2f, u * 0.14f, u * 0.14f, u * 0.07f, 0xFF9A9AA4u);
    c.Line(cx, h * 0.3f, cx, h * 0.42f, u * 0.08f, 0xFF9A9AA4u);
    c.Line(cx, h * 0.42f, w * 0.06f, h * 0.82f, h * 0.14f, colour);
    c.Line(cx, h * 0.42f, w * 0.94f, h * 0.82f, h * 0.14f, colour);
    // The lower bar is a darker shade of the same colour and is drawn last, over the ends of the
    // shoulders.
    c.Line(w * 0.08f, h * 0.86f, w * 0.92f, h * 0.86f, h * 0.1f, ShadeColour(colour, 0.8f));
  } else if (look == "queue_tag") {
    const float r = u * 0.46f;
    c.FillEllipse(cx, h / 2, r, r, 0xFFFFFFFFu);
    c.FillEllipse(cx, h / 2, r * 0.8f, r * 0.8f, colour);
  } else if (look == "queue_tick") {
    c.FillEllipse(cx, h / 2, u * 0.48f, u * 0.48f, 0xFF2A7A30u);
    // Here the colour given is the tick's; the disc behind it keeps its fixed green.
    c.Line(w * 0.26f, h * 0.52f, w * 0.44f, h * 0.7f, u * 0.14f, colour);
    c.Line(w * 0.44f, h * 0.7f, w * 0.76f, h * 0.3f, u * 0.14f, colour);
  } else if (look == "counter_plate") {
    c.FillRoundRect(0, 0, w, h, h * 0.3f, 0xFFC8A040u);
    // Inset by one pixel at any size, which leaves a thin gold rim.
    c.FillRoundRect(1, 1, w - 1, h - 1, h * 0.25f, colour);
  } else if (look == "silhouette") {
    // Inside this branch the name look means the person's looks and hides the string parameter.
    // Giving all five parts one colour turns the figure into a plain shape, kept 2 pixels clear of
    // the canvas's edges.
    PersonLook look;
    look.skin = look.hair = look.top = look.legs = look.shoes = colour;
    look.hairStyle = HairStyle::Short;
    PaintPersonFigure(c, 2, 2, w - 4, h - 4, look, PersonPose());
  }
}

// Paints from the largest shape to the smallest, each leaving a rim of the one beneath. The white
// disc at 0.74 of the radius under the green one at 0.66 gives the ring between the gold and the
// badge.
void PaintMatchBadge(Canvas& c, uint32_t green) {
  const float w = float(c.width), h = float(c.height), cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.46f;
  // A rosette: a scalloped gold edge round a green badge.
  c.FillStar(cx, cy, r, r * 0.86f, 16, 0xFFB8861Au);
  // Sixteen points whose inner radius is close to the outer one make shallow scallops instead of
  // spikes.
  c.FillStar(cx, cy, r * 0.94f, r * 0.8f, 16, kMarkGold);
  c.FillEllipse(cx, cy, r * 0.74f, r * 0.74f, 0xFFFFFFFFu);
  c.FillEllipse(cx, cy, r * 0.66f, r * 0.66f, green | 0xFF000000u);
  const float t = r * 0.16f;
  c.Line(cx - r * 0.34f, cy + r * 0.02f, cx - r * 0.08f, cy + r * 0.28f, t, 0xFFFFFFFFu);
  c.Line(cx - r * 0.08f, cy + r * 0.28f, cx + r * 0.38f, cy - r * 0.3f, t, 0xFFFFFFFFu);
}

}  // namespace zvanim
