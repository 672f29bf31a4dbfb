#include "zv/tls.h"

#include <atomic>

#include "apple/tls_data.h"

namespace QL51 {

TZvTLS::TZvTLS() : mData(new TZvTLSData) {}

TZvTLS::~TZvTLS() { delete mData; }

int TZvTLS::GetValue() const { return mData->GetValue(); }

void TZvTLS::SetValue(int value) { mData->SetValue(value); }

namespace {

// Atomic although workers are started one at a time: a second worker started
// early must not share a number with the first.
std::atomic<int> sNextThreadId{0};

}  // namespace

// Never destroyed: a worker still running while the process exits (the
// sound thread on a fatal start-up) asks for its number after the static
// destructors have begun.
TZvTLS& zvGetThreadIdTLS() {
  static TZvTLS* sThreadIds = new TZvTLS();
  return *sThreadIds;
}

void zvSetThreadId() { zvGetThreadIdTLS().SetValue(sNextThreadId.fetch_add(1)); }

int zvThreadId() { return zvGetThreadIdTLS().GetValue(); }

}  // namespace QL51
