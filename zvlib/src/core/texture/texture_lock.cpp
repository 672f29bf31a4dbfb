#include "core/texture/texture_lock.h"

#include "zv/mutex.h"

namespace QL51 {

namespace {

// Made on first use and kept to process exit, since textures may outlive
// every other engine object.
TMutex& RendererMutex() {
  static TMutex* mutex = new TMutex();
  return *mutex;
}

}  // namespace

void TTextureLock::Acquire() { RendererMutex().Lock(-1); }
void TTextureLock::Give() { RendererMutex().Unlock(); }

}  // namespace QL51
