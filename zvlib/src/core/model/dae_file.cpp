#include "core/model/dae_file.h"

namespace QL51 {

ZV_IMPLEMENT_WIDE_IDENTITY(TDaeFile, TContainerFileImpl, ZV_OWN_CLASS_ID(TDaeFile))

TDaeFile::~TDaeFile() { Release(); }

}  // namespace QL51
