/*
 * Resolves a Lua global's name to a font file, using the default face also when no application
 * exists yet.
 */
#include "game/game_fonts.h"

#include "razu5/application/swt_application.h"

namespace {

// The face the bundle always carries.
const char kDefaultFace[] = "fonts/default.mvec";

}  // namespace

swtString gmGameFont(const char* global) {
  swtApplication* application = swtApplication::mInstance;
  const swtString named = application ? application->getGlobalString(swtString(global)) : swtString();
  return named.empty() ? swtString(kDefaultFace) : named;
}
