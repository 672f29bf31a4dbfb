// The picture of an alert over the application's frames: a card in the
// middle of the screen holding its title, its message broken into lines and,
// below a rule, its button, in the system's lettering (pixel_font.h). Laid
// out for the drawable's size, in its pixels; painted as plain rectangles
// (Screen::OverlayRect).
#pragma once

#include <cstdint>
#include <vector>

#include "hostkit/alert_view.h"
#include "hostkit/screen.h"

namespace hostkit {

// The button's colour while no finger holds it, and while one does.
constexpr uint32_t kAlertButtonColour = 0x2D6CDF, kAlertButtonHeldColour = 0x1D4FA8;

// The button of the alert laid out for the drawable, in its pixels.
Rect AlertButtonFrame(const AlertView::Record& alert, Size drawable);
// The rectangles that paint the alert over a frame of the drawable, in order.
std::vector<Screen::OverlayRect> PaintAlert(const AlertView::Record& alert, Size drawable, bool buttonHeld);

}  // namespace hostkit
