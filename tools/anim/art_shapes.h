// The flat shapes of the sample art: silhouettes of things and people,
// the screens' pieces (backdrops, panels, keys), and what the floor lays
// over a thing: its colour layer, the outline of a place to fill, its glow.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "anim/art_canvas.h"

namespace zvanim {

enum class ArtShape { Person, Wide, Box, Round, Tall, Pair, Screen, Panel, Button, Disc, Up, Down };

// Whether the point (u, v) of a unit cell (0..1 each, v down) lies in the
// silhouette.
bool ShapeCovers(ArtShape shape, float u, float v);

// Whether the shape is a piece of a screen (a backdrop, a panel, a key):
// those carry no name, since the player reads what lies on them.
bool IsScreenPiece(ArtShape shape);

// The shape in the cell at (x0, y0) of w x h: a silhouette in its colour
// with a darker edge, or a screen's piece. `labels` are written small from
// its top left (for people debugging the art; empty in the bundle).
void DrawCell(Canvas& canvas, int x0, int y0, int w, int h, ArtShape shape, uint32_t colour,
              const std::vector<std::string>& labels);

// A colour layer, which the game tints and lays over the thing: white only
// on a band of the silhouette (a seat, a cover, a trim), its edge left out,
// so that the tint marks the thing and the thing shows around it.
void DrawColourLayer(Canvas& canvas, int w, int h, ArtShape shape);

// The outline of a place the thing is to fill (a prop's place on the set):
// a white rim along the silhouette over a faint white inside.
void DrawOutline(Canvas& canvas, int w, int h, ArtShape shape);

// How far a glow reaches beyond the silhouette, in pixels on each side: a
// glow picture is that much larger than its thing, drawn centred over it.
constexpr int kGlowReach = 6;

// The glow of a thing's picture (its silhouette the pixels it draws), into
// a canvas kGlowReach larger on each side: a warm halo around the
// silhouette fading outwards, a bright rim along its edge and a faint light
// over it.
void DrawGlow(Canvas& canvas, const Canvas& thing);

}  // namespace zvanim
