// The POSIX side of TZvTLS: one thread-specific key.
#pragma once

#include <pthread.h>

namespace QL51 {

class TZvTLSData {
 public:
  TZvTLSData();
  ~TZvTLSData();
  TZvTLSData(const TZvTLSData&) = delete;
  TZvTLSData& operator=(const TZvTLSData&) = delete;

  int GetValue() const;
  void SetValue(int value);

 private:
  pthread_key_t mKey;
  // Without a key every read gives 0 and writes are dropped.
  bool mHasKey;
};

}  // namespace QL51
