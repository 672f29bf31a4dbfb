// Things of a studio and of its dramas, drawn for the pictures that show a
// scene (the comics' pages, the studios' sets and backdrops, the finale):
// each stands on (cx, foot) or fills its box, `size` its height unless said.
#pragma once

#include <cstdint>

#include "anim/art_canvas.h"

namespace zvanim {

// A film camera on its tripod, its lens towards -x when `left`.
void PaintFilmCamera(Canvas& canvas, float cx, float foot, float size, bool left);
// A clapperboard held up, its striped arm open by `open` (0 shut, 1 wide).
void PaintClapper(Canvas& canvas, float cx, float cy, float size, float open);
// A hospital bed seen from the side, its head on the left: `size` its length.
void PaintHospitalBed(Canvas& canvas, float cx, float foot, float size);
// A red cross on a white disc.
void PaintRedCross(Canvas& canvas, float cx, float cy, float size);
// A judge's bench: a tall wooden desk with a raised front panel.
void PaintJudgeBench(Canvas& canvas, float cx, float foot, float width, float height);
// A gavel lying on its block, `size` long.
void PaintGavel(Canvas& canvas, float cx, float cy, float size, float angle);
// Scales of justice hanging from their post.
void PaintScales(Canvas& canvas, float cx, float cy, float size, uint32_t colour);
// A space ship's control desk with screens and lit buttons.
void PaintConsole(Canvas& canvas, float cx, float foot, float width, float height);
// Stars scattered over the box, the same for every run (`seed` varies them).
void PaintStars(Canvas& canvas, float x0, float y0, float x1, float y1, int count, unsigned seed);
// A ringed planet.
void PaintPlanet(Canvas& canvas, float cx, float cy, float r, uint32_t colour);
// A round window onto space with its rim.
void PaintPorthole(Canvas& canvas, float cx, float cy, float r, unsigned seed);
// A saloon's swinging doors.
void PaintSaloonDoors(Canvas& canvas, float cx, float foot, float width, float height);
// A cactus with two arms.
void PaintCactus(Canvas& canvas, float cx, float foot, float size);
// A stage's red curtains drawn to the sides of the box, with a pelmet.
void PaintCurtains(Canvas& canvas, float x0, float y0, float x1, float y1, float open);
// A cone of light from (x, top) widening to `spread` at `foot`, and its pool.
void PaintSpotlight(Canvas& canvas, float x, float top, float foot, float spread, uint32_t light);
// A television on its stand, its screen's colour `screen`.
void PaintTvOnStand(Canvas& canvas, float cx, float foot, float width, uint32_t screen);
// A sofa.
void PaintSofa(Canvas& canvas, float cx, float foot, float width, uint32_t colour);
// A steaming cup of coffee.
void PaintCoffeeCup(Canvas& canvas, float cx, float cy, float size);
// A script: stapled pages with a coloured cover band.
void PaintScriptPages(Canvas& canvas, float cx, float cy, float size, uint32_t band);
// A hand mirror.
void PaintHandMirror(Canvas& canvas, float cx, float cy, float size, float angle);
// A studio building: a hangar with big double doors, open by `open`, and a
// film reel sign over them; `night` dims its walls, its windows unlit.
void PaintStudioBuilding(Canvas& canvas, float x0, float y0, float x1, float y1, float open, bool night);
// The sun with its rays; the moon, a crescent.
void PaintSun(Canvas& canvas, float cx, float cy, float r);
void PaintMoon(Canvas& canvas, float cx, float cy, float r);
// A padlock.
void PaintPadlock(Canvas& canvas, float cx, float cy, float size);
// A layered cake with candles.
void PaintCake(Canvas& canvas, float cx, float foot, float width);
// Confetti over the box.
void PaintConfetti(Canvas& canvas, float x0, float y0, float x1, float y1, int count, unsigned seed);
// A bunch of flowers in a vase.
void PaintVaseOfFlowers(Canvas& canvas, float cx, float foot, float size);
// A bunch of flowers thrown, its stems towards -x.
void PaintBouquet(Canvas& canvas, float cx, float cy, float size);
// A notepad and a pencil held up.
void PaintNotepad(Canvas& canvas, float cx, float cy, float size);
// A director's folding chair.
void PaintDirectorChair(Canvas& canvas, float cx, float foot, float size, uint32_t cloth);
// A standing lamp with its shade lit or out.
void PaintFloorLamp(Canvas& canvas, float cx, float foot, float size, bool lit);
// A potted plant.
void PaintPottedPlant(Canvas& canvas, float cx, float foot, float size);
// An armchair.
void PaintArmchair(Canvas& canvas, float cx, float foot, float size, uint32_t colour);
// A drip stand with its bag.
void PaintDripStand(Canvas& canvas, float cx, float foot, float size);
// A toy robot.
void PaintRobot(Canvas& canvas, float cx, float foot, float size);
// A megaphone lying on its side.
void PaintMegaphone(Canvas& canvas, float cx, float cy, float size);

}  // namespace zvanim
