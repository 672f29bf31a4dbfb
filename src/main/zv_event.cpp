#include "main/zv_callbacks.h"
#include "razu5/application/swt_application.h"
#include "razu5/application/swt_event.h"
#include "razu5/game/swt_game.h"

// Becoming inactive pauses the running level and becoming active resumes
// it; the menus have nothing to pause. Every event then goes on to the
// application object.
bool zvEvent(const QL51::TEvent& event) {
  swtApplication* application = swtApplication::mInstance;
  if (!application) return false;
  if (static_cast<int32_t>(event.mType) == swtEvent::EVENT_ACTIVATE) {
    swtGame* game = application->getGame();
    if (game && game->level) game->onPause(event.mParam != 1);
  }
  return application->onEvent(event);
}
