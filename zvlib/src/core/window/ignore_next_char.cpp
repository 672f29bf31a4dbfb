#include "zv/modal_window.h"

namespace QL51 {

bool gIgnoreNextChar = false;

}  // namespace QL51
