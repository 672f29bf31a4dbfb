/*
 * Passes two requests on to hostkit's bundle: setting its default main path and reading the
 * interface orientation.
 */
#include "zv/app_bundle.h"

#include "hostkit/bundle.h"

namespace QL51 {

void zvSetDefaultBundlePath(const char* path) { hostkit::Bundle::SetDefaultMainPath(path); }

std::string zvBundleInterfaceOrientation() { return hostkit::Bundle::Main().InterfaceOrientation(); }

}  // namespace QL51
