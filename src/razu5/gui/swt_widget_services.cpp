/*
 * Passes two widget requests on to the engine, setting a script global and showing or hiding a
 * window, and quietly does nothing when the target is missing.
 */
#include "razu5/gui/swt_widget_services.h"

#include "zv/window.h"
#include "zv/window_manager.h"

void swtWidgetSetGlobalString(const char* name, const swtString& value) {
  QL51::TWindowManager* manager = QL51::TWindowManager::GetInstance();
  if (QL51::TWindowScript* script = manager ? manager->GetScript() : nullptr) script->SetGlobalString(name, value);
}

void swtWidgetShowWindow(QL51::TWindow* window, bool show) {
  if (!window) return;
  window->SetFlag(QL51::TWindow::kVisible | QL51::TWindow::kEnabled, show);
  if (!show) window->OnMouseLeave();
}
