#include "zv/debug.h"
#include "zv/prefs_file.h"

namespace QL51 {

bool TPrefs::LoadXMLPrefs() {
  zvWriteDbg("ERROR: TPrefs: the XML form of \"user:prefs.dat\" cannot be read yet");
  return false;
}

}  // namespace QL51
