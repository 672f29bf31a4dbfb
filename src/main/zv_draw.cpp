#include <cstdlib>
#include <string>

#include "main/zv_callbacks.h"
#include "utilities/event_manager.h"
#include "zv/color.h"
#include "zv/diagnostic.h"
#include "zv/platform.h"
#include "zv/screen.h"
#include "zv/window_manager.h"

namespace {

// "backgroundcolor" of the start-up settings, as 0xAARRGGBB (the "0x" may be
// left out). Anything else keeps the default, opaque black, with a warning.
QL51::TColor BackgroundColor() {
  const char* const kDefault = "0xFF000000";
  const QL51::str text = QL51::TPlatform::GetConfig("backgroundcolor", kDefault);
  std::string digits = text.get_utf8();
  if (digits.compare(0, 2, "0x") == 0 || digits.compare(0, 2, "0X") == 0) digits.erase(0, 2);
  const bool wellFormed = !digits.empty() && digits.size() <= 8 &&
                          digits.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
  if (!wellFormed) {
    QL51::zvWriteWarning(QL51::str::getFormatted(
        "backgroundcolor \"%s\" is not a colour 0xAARRGGBB; %s is used", text, kDefault));
    digits = kDefault + 2;
  }
  const unsigned long packed = std::strtoul(digits.c_str(), nullptr, 16);
  return QL51::TColor(((packed >> 16) & 255) / 255.0f, ((packed >> 8) & 255) / 255.0f, (packed & 255) / 255.0f,
                      ((packed >> 24) & 255) / 255.0f);
}

}  // namespace

void zvDraw() {
  static const QL51::TColor background = BackgroundColor();
  QL51::TWindowManager* windows = QL51::TWindowManager::GetInstance();
  if (!windows) return;
  // The root screen window fills the screen with the background first.
  if (QL51::TScreen* screen = windows->GetScreen()) screen->SetFillColor(background);
  windows->DrawStack();
  // The online services' frame tick.
  if (TEventManager* bus = TEventManager::GetInstance()) {
    bus->HandleEvent(QL51::TEvent(TEventManager::kFrameTick, 0, QL51::TPoint(0, 0), 0));
  }
}
