#include "core/texture/texture_lock.h"

#include "core/render/renderer_data.h"
#include "zv/mutex.h"
#include "zv/renderer.h"

namespace QL51 {

namespace {

// Without a renderer (before the first, after the last) nothing draws, so
// pixel access only has to be serialised with itself.
TMutex& NoRendererMutex() {
  static TMutex* mutex = new TMutex();
  return *mutex;
}

TMutex& Mutex() {
  return TRenderer::Exists() ? TRenderer::GetInstance()->GetData()->mMutex : NoRendererMutex();
}

}  // namespace

TMutex* TTextureLock::Acquire() {
  TMutex* mutex = &Mutex();
  mutex->Lock(-1);
  return mutex;
}

void TTextureLock::Give(TMutex* mutex) {
  if (mutex) mutex->Unlock();
}

}  // namespace QL51
