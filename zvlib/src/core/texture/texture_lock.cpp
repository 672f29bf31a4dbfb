#include "core/texture/texture_lock.h"

#include "core/render/renderer_data.h"
#include "zv/renderer.h"

namespace QL51 {

void TTextureLock::Acquire() { TRenderer::GetInstance()->GetData()->mMutex.Lock(-1); }
void TTextureLock::Give() { TRenderer::GetInstance()->GetData()->mMutex.Unlock(); }

}  // namespace QL51
