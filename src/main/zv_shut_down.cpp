#include "main/zv_callbacks.h"
#include "razu5/application/swt_application.h"

// The application object ends the game and releases the framework's
// managers, before the engine destroys its services.
void zvShutDown() { swtApplication::free(); }
