/*
 * Passes the frame's seconds to the application object while one exists.
 */
#include "main/zv_callbacks.h"
#include "razu5/application/swt_application.h"

void zvUpdate(float seconds) {
  if (swtApplication* application = swtApplication::mInstance) application->onUpdate(seconds);
}
