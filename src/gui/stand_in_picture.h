#pragma once
// A picture a screen shows (an earned trophy, a studio's banner) that its
// file does not give, missing or damaged: said with the window's name, and
// a stand-in picture of the bundle shown in its place, so that what the
// picture stands for does not vanish.

#include "razu5/application/swt_string.h"

namespace QL51 {
class TImage;
}

// Whether the image has a picture to draw; when not, writes a warning
// naming the image and what stands in, and gives it the stand-in picture
// (a file of the bundle, "gpx/art/..."). `screen` names the screen in the
// line.
bool wndStandInForMissingPicture(QL51::TImage* image, const char* screen, const swtString& standIn);
