// Arbitrary bytes as the bundle's "flurryevents.xml": the analytics handler
// is made only for a game id, its declared events come from named elements
// only, and a block sent through it finds its declaration (or none) without
// reading outside the names.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "hostkit/analytics.h"
#include "zv/bootstrapper.h"
#include "zv/game_state.h"
#include "zv/metrics_handlers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zvfuzz::QuietDiagnostics quiet;
  {
    zvfuzz::MemoryInput input("flurryevents.xml", data, size);
    if (QL51::TFlurryGameStateHandler* handler = QL51::TBootstrapper::RegisterAnalyticsEvents("flurryevents.xml")) {
      for (const auto& descriptor : handler->GetEventDescriptors()) {
        handler->SetState("begin-status", descriptor.first.get_utf8());
        handler->SetState("add-value", "1");
        handler->SetState("end-status", "");
      }
      handler->SetState("begin-status", "Progress-15");
      handler->SetState("end-status", "");
    }
  }
  QL51::TGameState::Delete();
  hostkit::Analytics::Clear();
  return 0;
}
