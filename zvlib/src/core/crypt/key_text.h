// Turns an application key text into the text the cipher is keyed from.
// Stored data depends on these rules staying exactly as they are.
#pragma once

#include <string>

namespace QL51 {

// As given when asGiven is set. Otherwise a text with a byte of 128 or more
// becomes twelve "A"; then any text not 12 bytes long is filled with "A" or
// cut to 12; then its last three characters become "AAA". A text that would
// give no key bytes falls back to twelve "A" in both modes.
std::string zvPrepareKeyText(const std::string& key, bool asGiven);

}  // namespace QL51
