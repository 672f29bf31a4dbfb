// The sample art's description as read from its text: one entry for each
// picture, figure, animated texture or particle file, and the names and
// scale an entry gives what is made of it (its sheets' catalogue names, the
// pixels a length of its file makes, its animations' rates).
//
// The description is plain text, one entry a line ("#" starts a comment):
//   image     <name> <w> <h> <shape> <RRGGBB> [at=<x>,<y>,<w>,<h>] [plain] [glow] [look=<look>]
//   figure    <file.anibin> <w> <h> <shape> <RRGGBB> <animation>[:<frames>[@<fps>]],...
//             [<list>=<group>|<group>|...]... [mask=<list>|<list>|...] [look=<look>]
//   animtex   <name> <w> <h> <shape> <RRGGBB> <frames>
//   particles <file.xml> <RRGGBB> <count>
// A blank in an animation's name is written "+" ("very+very+angry"); an
// animation plays at 8 frames a second unless "@<fps>" says otherwise.
// A figure stands on the point it is drawn at, unless "anchor=centre"
// centres it there or "anchor=<dx>,<dy>" centres it that far (in the file's
// lengths) from the point (where a screen draws it at a fixed point but its
// picture belongs elsewhere on the screen's art).
// A figure's "person=<who>" draws its frames as that person (anim/
// art_people.h) posed by each animation's name, and its lists as the
// person's layers, instead of a flat silhouette.
// A figure's "look=" draws it as a few pictures its key frames move (see
// anim/art_rigs.h) instead of a cell for each frame; it keeps the line's
// animations, frames and sheets, and takes no lists; but the finale's look
// ("look=finale", see anim/art_finale.h) paints the groups of its lists.
// A figure's sheet is "<file stem>_sheet" in the catalogue unless "sheet="
// names it (where that name would hold another's or be held by one).
// "sheets=clip" gives each of its animations a sheet of its own
// ("<file stem>_<animation>_sheet"), each cut by a list of its own ("body_01"
// for the first animation); it takes no lists, masks, captions or sheet name.
// A figure's "frames=timer" draws each frame of its body as a round timer
// (anim/art_floor_things.h) filled as far as the frame is into its
// animation; "frames=audience" draws its frames and parts as a member of
// the audience seen from behind.
// A figure's "mask=" names the lists ("body" for its frames) drawn in mask
// layers: the game tints those with its colours, so their parts are drawn
// white for the tint to show as given. Its "captions=" names the lists whose
// entries are not groups but the images of the list's one group, all drawn
// at once, one above the other: boxes the game writes texts into by image
// name.
// An image's "at=" draws its shape in that part of the picture, the rest
// left clear (the layers of a face share one size and corner); "plain"
// leaves its name off even where names are written; "look=" draws it in a
// look of anim/art_looks.h. An image whose name holds "_mask" is a colour
// layer, which the game tints and lays over its thing: white only on a band
// of the shape; one whose name ends "_outline" is the outline of a place to
// fill. "glow" adds the picture "<name>_glow", the glow the floor draws over
// the thing while it is lit (see anim/art_shapes.h).
// Shapes: person, wide, box, round, tall, pair (two ovals side by side) for
// things and people; screen (a backdrop edge to edge), panel (a rounded card),
// button (a rounded key), disc (a round key), up and down (keys marked
// with an arrow) for the screens' pieces. A
// colour of eight digits (AARRGGBB) is translucent, as a dimmer's backdrop
// is. Sizes are the lengths the file
// holds: a figure under a folder whose lengths the reader takes as game
// units ("animfx/", "endgame/", "loader/", "gpx/hud/hearts",
// "gpx/hud/dialog_bubble") is drawn 1.2 pixels per unit, as the game shows
// it on a double-resolution screen; any other at one pixel per length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "anim/art_shapes.h"

namespace zvanim {

struct ArtEntry {
  enum Kind { Image, Figure, AnimatedTexture, Particles } kind = Image;
  // The catalogue name (images, animated textures) or the file (figures,
  // particle systems), relative to the bundle's "assets" folder.
  std::string name;
  int width = 0, height = 0;
  ArtShape shape = ArtShape::Box;
  uint32_t colour = 0xFF808080u;
  // Figures: the animations and their frame counts, in order (with their
  // rates, frames a second, in `fps`), and the
  // asset lists beyond the body with their groups (each a small marked
  // part drawn over the body, in a layer named as the list).
  std::vector<std::pair<std::string, int>> animations;
  std::vector<int> fps;
  std::vector<std::pair<std::string, std::vector<std::string>>> lists;
  // Figures: the lists drawn in mask layers, and the caption lists.
  std::vector<std::string> maskLists;
  std::vector<std::string> captionLists;
  // Figures: the sheet's catalogue name, when not the file's own, and
  // whether the figure is drawn around its point rather than on it.
  std::string sheet;
  // Figures: a sheet for each animation ("sheets=clip"), for a figure whose
  // screens play one or two of its animations at a time: only the sheets
  // drawn are decoded.
  bool sheetPerClip = false;
  bool centred = false;
  int anchorX = 0, anchorY = 0;
  // Figures: the person its frames show ("person=<who>", see
  // anim/art_people.h): a character of the floor by name, one of the cast,
  // or "actor"/"actress" for the layered actors, whose lists are drawn as
  // that person's face, hair, clothes and the rest.
  std::string person;
  // Figures: what each frame of the body shows in place of the shape
  // ("frames=timer", "frames=audience").
  std::string frames;
  // Animated textures: frames; particle systems: particles.
  int count = 1;
  // Images: where in the picture the shape lies (x, y, w, h; w 0 for all of
  // it), and whether the name is left off.
  int at[4] = {0, 0, 0, 0};
  bool plain = false;
  // Images: whether it has a glow picture. Images and figures: the look it
  // is drawn in, when not its plain shape.
  bool glow = false;
  std::string look;
};

struct ArtDescription {
  std::vector<ArtEntry> entries;
};

// Reads the description; a line it cannot read is named in *error and
// nothing is returned.
bool ReadArtDescription(const std::string& text, ArtDescription* out, std::string* error);

// The catalogue name of a figure's sheet; of the sheet of one of its
// animations ("sheets=clip"); of all its sheets.
std::string SheetName(const ArtEntry& figure);
std::string ClipSheetName(const ArtEntry& figure, const std::string& animation);
std::vector<std::string> FigureSheetNames(const ArtEntry& figure);

// How many pixels of a double-resolution screen one length written into
// that ".anibin" makes, by the reader's folder rule.
float AnibinPixelsPerLength(const std::string& file);

// The rate of the figure's animation at `index`: as the description gives
// it, 8 frames a second unless it says.
int AnimationFps(const ArtEntry& figure, size_t index);

// Pieces of the names made from an entry: a number of at least two digits
// ("07"), a file's name without its extension, and without its folder.
std::string TwoDigits(int n);
std::string Stem(const std::string& file);
std::string BaseName(const std::string& file);

}  // namespace zvanim
