// The metrics queue as far as the application shell needs it: made by the
// bootstrapper on its queue file, idled once per frame step, owned by the
// platform data. It queues and posts nothing; the online services' manager
// (JSON records, batched posts) replaces it.
#pragma once

#include "zv/str.h"

namespace QL51 {

class TMetricsManager {
 public:
  explicit TMetricsManager(const str& queueFile);
  virtual ~TMetricsManager();
  TMetricsManager(const TMetricsManager&) = delete;
  TMetricsManager& operator=(const TMetricsManager&) = delete;

  static TMetricsManager* GetInstance();

  // Would poll a running post and start a requested one.
  void Idle() { ++mIdleCalls; }
  unsigned GetIdleCalls() const { return mIdleCalls; }
  const str& GetQueueFile() const { return mQueueFile; }

 private:
  str mQueueFile;
  unsigned mIdleCalls;
  static TMetricsManager* sInstance;
};

}  // namespace QL51
