/*
 * Makes the most recently constructed manager the singleton; destroying an older one leaves the
 * newer one's pointer in place.
 */
#include "zv/metrics_manager.h"

namespace QL51 {

TMetricsManager* TMetricsManager::sInstance = nullptr;

TMetricsManager::TMetricsManager(const str& queueFile) : mQueueFile(queueFile), mIdleCalls(0) {
  sInstance = this;
}

TMetricsManager::~TMetricsManager() {
  if (sInstance == this) sInstance = nullptr;
}

TMetricsManager* TMetricsManager::GetInstance() { return sInstance; }

}  // namespace QL51
