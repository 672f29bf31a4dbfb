// The cursor: the system cursor, or the sprite cursor window drawn in its
// place when the player's custom-cursor setting is on.
#include "razu5/application/swt_application.h"
#include "razu5/application/swt_settings.h"
#include "razu5/gui/swt_custom_cursor.h"
#include "zv/platform.h"
#include "zv/texture.h"

void swtApplication::createCursor() {
  if (!mCursor) mCursor = new swtCustomCursor();
}

void swtApplication::destroyCursor() {
  delete mCursor;
  mCursor = nullptr;
}

void swtApplication::showCursor(bool show, bool force) {
  if (show == mCursorShown && !force) return;
  mCursorShown = show;
  if (QL51::TPlatform* platform = QL51::TPlatform::GetInstance()) {
    platform->ShowCursor(show);
    platform->SetCursor(boost::shared_ptr<QL51::TTexture>(), QL51::TPoint(0, 0));
  }
}

void swtApplication::setCursor(const swtString& name, int x, int y) {
  mCursorName = name;
  mCursorX = x;
  mCursorY = y;
  if (!mSettings) return;
  if (mSettings->getGameSetting(swtSettings::SETTING_CUSTOM_CURSOR) != 1) {
    showCursor(true, true);
    return;
  }
  createCursor();
  mCursor->SetCursorSprite(name, QL51::TPoint(x, y));
  mCursor->forceDraw();
  mCursor->setHide(false);
  // A name the catalogue does not know leaves the window without a sprite:
  // the system cursor then stays, or the player would have no cursor at all.
  showCursor(mCursor->getSprite() == nullptr, true);
}

void swtApplication::setCursor() { setCursor(mCursorName, mCursorX, mCursorY); }

void swtApplication::useDefaultCursor() {
  showCursor(true, false);
  if (mCursor) mCursor->setHide(true);
}
