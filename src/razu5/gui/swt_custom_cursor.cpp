/*
 * Keeps a catalogue sprite at the last pointer position reported by the mouse handlers. A move
 * stores the point and clears the outside mark, a leave sets that mark, and Draw reads both before
 * rendering. SetCursorSprite swaps the owned sprite and shows the system cursor only while there
 * is none.
 */
#include "razu5/gui/swt_custom_cursor.h"

#include "razu5/application/swt_application.h"
#include "razu5/display/swt_catalogue_lookup.h"
#include "razu5/display/swt_sprite.h"
#include "zv/modal_window.h"
#include "zv/renderer.h"
#include "zv/screen.h"
#include "zv/window_manager.h"

swtCustomCursor::swtCustomCursor() {
  if (QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance()) manager->AdoptOverlayWindow(this);
}

swtCustomCursor::~swtCustomCursor() {
  delete mSprite;
  mSprite = nullptr;
  if (QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance()) manager->OrphanOverlayWindow(this);
}

bool swtCustomCursor::OnNewParent() {
  QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance();
  QL51::TScreen* screen = manager ? manager->GetScreen() : nullptr;
  if (screen) {
    const QL51::TRect& rect = screen->GetRect();
    SetWindowSize(unsigned(rect.right - rect.left), unsigned(rect.bottom - rect.top));
  }
  return true;
}

bool swtCustomCursor::OnMouseMove(QL51::TPoint point) {
  QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance();
  // The listener goes on whichever modal window is top at this move, so listening follows the
  // stack as dialogs open and close.
  if (QL51::TModalWindow* top = manager ? manager->GetTopModalWindow() : nullptr) top->AddMouseListener(this);
  mPointerX = point.x;
  mPointerY = point.y;
  mPointerOutside = false;
  return false;
}

bool swtCustomCursor::OnMouseLeave() {
  QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance();
  if (!manager) return false;
  if (QL51::TModalWindow* top = manager->GetTopModalWindow()) top->RemoveMouseListener(this);
  mPointerOutside = true;
  manager->InvalidateScreen();
  return false;
}

void swtCustomCursor::forceDraw() {
  QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance();
  if (!manager) return;
  mPointerOutside = false;
  manager->InvalidateScreen();
}

void swtCustomCursor::SetCursorSprite(const swtString& name, QL51::TPoint hotSpot) {
  delete mSprite;
  mSprite = nullptr;
  if (swtCatalogueHas(name)) {
    // For a 32 by 32 sprite at scale 1 with hot spot (4, 6) the centre becomes (-12, 10), so the
    // picture's middle lies 12 right of and 10 below the pointer and its top-left corner 4 left
    // and 6 above.
    mSprite = new swtSprite(name);
    // The picture is drawn centred on its position moved by (-centre x,
    // +centre y): this puts the hot spot's pixel on the pointer.
    mSprite->setCenter(float(hotSpot.x) - mSprite->getWidth() * mSprite->getScaleX() * 0.5f,
                       mSprite->getHeight() * mSprite->getScaleY() * 0.5f - float(hotSpot.y));
  }
  if (swtApplication* application = swtApplication::mInstance) application->showCursor(mSprite == nullptr, false);
}

void swtCustomCursor::Draw() {
  if (mPointerOutside || !mSprite || mHidden) return;
  QL51::TRenderer* renderer = QL51::TRenderer::GetInstance();
  const bool opened = renderer->Begin2d();
  mSprite->setPosition(float(mPointerX), float(mPointerY));
  mSprite->render();
  // Ends the 2D pass only if this call opened it; one already open stays open for its owner.
  if (opened) renderer->End2d();
}
