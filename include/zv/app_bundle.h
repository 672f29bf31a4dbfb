// The application bundle as far as the game's entry needs it: which bundle
// to run when none is named, and how the bundle asks the interface to stand.
#pragma once

#include <string>

namespace QL51 {

// The bundle used when the environment names none (HOSTKIT_BUNDLE). Call
// before anything reads the bundle.
void zvSetDefaultBundlePath(const char* path);

// The bundle's interface orientation key as written in its settings (for
// example "UIInterfaceOrientationPortrait"); empty when it names none.
std::string zvBundleInterfaceOrientation();

}  // namespace QL51
