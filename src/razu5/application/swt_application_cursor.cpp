// INTERIM until the cursor window lands.
#include "razu5/application/swt_application.h"
#include "razu5/application/swt_settings.h"
#include "zv/platform.h"
#include "zv/texture.h"

void swtApplication::createCursor() {}
void swtApplication::destroyCursor() {}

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
  showCursor(true, true);
}

void swtApplication::setCursor() { setCursor(mCursorName, mCursorX, mCursorY); }

void swtApplication::useDefaultCursor() { showCursor(true, false); }
