#include "main/zv_callbacks.h"
#include "razu5/application/swt_application.h"

bool zvEvent(const QL51::TEvent& event) {
  swtApplication* application = swtApplication::mInstance;
  return application && application->onEvent(event);
}
