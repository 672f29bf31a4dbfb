#include <cstdlib>

#include "main/zv_callbacks.h"
#include "zv/color.h"
#include "zv/platform.h"
#include "zv/screen.h"
#include "zv/window_manager.h"

namespace {

// "backgroundcolor" of the start-up settings, as 0xAARRGGBB.
QL51::TColor BackgroundColor() {
  const QL51::str text = QL51::TPlatform::GetConfig("backgroundcolor", "0xFF000000");
  const unsigned long packed = std::strtoul(text.get_utf8(), nullptr, 16);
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
}
