#include "main/zv_callbacks.h"
#include "razu5/application/swt_application.h"
#include "razu5/math/units.h"
#include "zv/platform.h"

namespace {

// The application key this build ships with; "encryptionkey" in the
// bundle's start-up settings replaces it, so the key lives in one place.
const char* const kDefaultApplicationKey = "Qm7tVx2Lp9Rk";

}  // namespace

// The application object, for a logical screen of 800 x 600 game units, and
// the game's configuration entries. Nothing but the configuration exists yet.
void zvPreInit() {
  using QL51::TPlatform;
  swtApplication::create(TGameUnit(800), TGameUnit(600));
  const QL51::str key = TPlatform::GetConfig(TPlatform::kEncryptionKey, kDefaultApplicationKey);
  swtApplication::mInstance->preInit("spindrell", "zorvanite", key.get_utf8(), "spindrell");
}
