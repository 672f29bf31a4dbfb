/*
 * Picks the key-text mode from the platform's "encryption" setting and delegates to the
 * two-argument constructor.
 */
#include "zv/encrypt.h"
#include "zv/platform.h"

namespace QL51 {

namespace {

const char kEncryptionMode[] = "encryption";
const char kKeyAsGiven[] = "morethan12";

}  // namespace

TEncrypt::TEncrypt(const str& key)
    : TEncrypt(key, TPlatform::GetConfig(kEncryptionMode, "") == str(kKeyAsGiven)) {}

}  // namespace QL51
