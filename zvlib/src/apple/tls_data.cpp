/*
 * Stores an int for each thread in the pointer slot of a pthread key, so nothing is allocated and
 * the key needs no destructor.
 */
#include "apple/tls_data.h"

#include <cstdint>
#include <cstdio>

#include "zv/diagnostic.h"

namespace QL51 {

namespace {

void WriteKeyError(const char* what, int error) {
  char line[96];
  std::snprintf(line, sizeof line, "TZvTLS failed %s.  error code = %d", what, error);
  zvWriteError(line);
}

}  // namespace

TZvTLSData::TZvTLSData() : mKey(), mHasKey(false) {
  const int error = pthread_key_create(&mKey, nullptr);
  if (error != 0) {
    WriteKeyError("pthread_key_create", error);
    return;
  }
  mHasKey = true;
}

TZvTLSData::~TZvTLSData() {
  if (!mHasKey) return;
  const int error = pthread_key_delete(mKey);
  if (error != 0) WriteKeyError("pthread_key_delete", error);
}

int TZvTLSData::GetValue() const {
  if (!mHasKey) return 0;
  // A thread that has set no value reads null, which comes out as 0 and cannot be told from a
  // stored 0.
  return static_cast<int>(reinterpret_cast<intptr_t>(pthread_getspecific(mKey)));
}

void TZvTLSData::SetValue(int value) {
  if (!mHasKey) return;
  pthread_setspecific(mKey, reinterpret_cast<void*>(static_cast<intptr_t>(value)));
}

}  // namespace QL51
