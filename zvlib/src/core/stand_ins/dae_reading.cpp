#include "core/model/dae_file.h"

#include "zv/diagnostic.h"

namespace QL51 {

// Least form: a scene-interchange document is not read; it fails with one
// line naming it, and its container stays empty.
bool TDaeFile::Process() {
  zvWriteError(str::getFormatted("TDaeFile: %s was not read: scene-interchange documents are not read yet", GetName()));
  mLoadState = kFailed;
  return false;
}

}  // namespace QL51
