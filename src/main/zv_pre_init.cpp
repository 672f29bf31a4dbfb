#include "main/zv_callbacks.h"
#include "zv/platform.h"

namespace {

// The application key this build ships with; "encryptionkey" in the
// bundle's start-up settings replaces it, so the key lives in one place.
const char* const kDefaultApplicationKey = "Qm7tVx2Lp9Rk";

}  // namespace

void zvPreInit() {
  using QL51::TPlatform;
  TPlatform::SetConfig(TPlatform::kGameName, "spindrell");
  TPlatform::SetConfig(TPlatform::kPublisherName, "zorvanite");
  TPlatform::SetConfig(TPlatform::kEncryptionKey, TPlatform::GetConfig(TPlatform::kEncryptionKey, kDefaultApplicationKey));
  TPlatform::SetConfig(TPlatform::kZVGameHandle, "spindrell");
  TPlatform::SetConfig(TPlatform::kSoftwareTextureCulling, "1");
}
