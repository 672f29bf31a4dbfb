// The IMA4 ADPCM sound decoder as far as start-up needs it: registering its
// data-source builder by extension. The audio subsystem's decoder replaces it.
#pragma once

namespace QL51 {

class TIma4DataSource {
 public:
  static void Register();
};

}  // namespace QL51
