/*
 * Tells elapsed real milliseconds, from an installed source if there is one.
 */
#include "core/http/transfer_clock.h"

#include <atomic>
#include <chrono>

namespace QL51 {

namespace {

std::atomic<TTransferMsSource> sSource{nullptr};

}  // namespace

unsigned zvTransferMsSinceStart() {
  // Loaded once, so the pointer tested is the one called even if another thread swaps it.
  if (const TTransferMsSource source = sSource.load()) return source();
  static const std::chrono::steady_clock::time_point sStart = std::chrono::steady_clock::now();
  return static_cast<unsigned>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sStart).count());
}

void zvSetTransferMsSource(TTransferMsSource source) { sSource.store(source); }

}  // namespace QL51
