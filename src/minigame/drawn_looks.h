#pragma once
// What the look games compare when they judge a look: the pictures by the
// file the catalogue draws each from (two names of one file draw the very
// same picture), the colours as a player tells them apart. An actor's own
// hair may be drawn exactly as one of the hair station's styles, and her
// own colour nearly as one of its dyes: a player sees that style and that
// dye, and the games count them so.

#include "razu5/application/swt_string.h"
#include "zv/color.h"

class swtAssetManager;

// The option of the own look (style or colour 5) in the games' values.
constexpr int kMgOwnLook = 5;

// The file the catalogue draws the picture of that name from; empty for a
// name it does not know.
swtString mgPictureFile(const swtAssetManager* assets, const swtString& name);

// Whether two names draw the same picture: both the same file, or both
// unknown (nothing drawn).
bool mgSamePicture(const swtAssetManager* assets, const swtString& a, const swtString& b);

// The first of the hair station's `count` styles whose pictures are the
// actor's own hair's: the hair over the face ("minigame_hair_" + actor
// against `frontFormat` filled with the style) and, with a `backFormat`,
// the hair behind the head ("minigame_backhair_" + actor, none where the
// catalogue has none). kMgOwnLook when no style is drawn alike.
int mgStyleOfOwnHair(const swtAssetManager* assets, const swtString& actor, const char* frontFormat,
                     const char* backFormat, int count);

// Whether a player sees two colours as one: no channel more than a tenth
// of its range apart.
bool mgColoursAlike(const QL51::TColor& a, const QL51::TColor& b);
