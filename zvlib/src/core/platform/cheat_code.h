// How a developer cheat code is judged: the code for a device is the first
// 16 hexadecimal digits of the MD5 digest of the application key, a colon
// and the device's computer id. So a code works on one device only, and
// only someone who holds the key can make one; the key itself is never
// written anywhere.
#pragma once

#include "zv/str.h"

namespace QL51 {

// Empty when the key or the computer id is empty.
str zvDeveloperCheatCode(const str& applicationKey, const str& computerId);
// Whether `code` (hexadecimal digits in either case) is that code.
bool zvIsValidCheatCode(const str& code, const str& applicationKey, const str& computerId);

}  // namespace QL51
