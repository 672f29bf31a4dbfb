#include "zv/prefs.h"

namespace QL51 {

TPrefsBase::~TPrefsBase() = default;

}  // namespace QL51
