#include "zv/vbo.h"

#include "iphone/render/gl_api.h"
#include "iphone/render/gl_state_cache.h"
#include "iphone/render/vbo_data.h"
#include "zv/diagnostic.h"

namespace QL51 {

TVboData::TVboData(TVbo::EVboType type, unsigned int byteSize) {
  GLuint name = 0;
  GlApi().GenBuffers(1, &name);
  mName = name;
  if (!mName) {
    zvWriteError("Vertex buffer is invalid and will not render.");
    return;
  }
  TGlStateCache* cache = TGlStateCache::GetInstance();
  cache->mWantedArrayBuffer = mName;
  cache->SynchronizeQlAndGlStates();
  GlApi().BufferData(GL_ARRAY_BUFFER, GLsizeiptr(byteSize), nullptr,
                     type == TVbo::kStatic ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW);
  cache->mWantedArrayBuffer = 0;
}

void TVboData::BindVbo() { TGlStateCache::GetInstance()->mWantedArrayBuffer = mName; }

void TVboData::UnbindVbo() { TGlStateCache::GetInstance()->mWantedArrayBuffer = 0; }

void TVboData::AssignRange(unsigned int offset, const void* data, unsigned int byteSize) {
  if (!mName) return;
  TGlStateCache* cache = TGlStateCache::GetInstance();
  cache->mWantedArrayBuffer = mName;
  cache->SynchronizeQlAndGlStates();
  GlApi().BufferSubData(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(byteSize), data);
  cache->mWantedArrayBuffer = 0;
}

TVbo::TVbo(EVboType type, unsigned int byteSize) : mData(new TVboData(type, byteSize)), mSize(byteSize) {}

// The GL buffer itself goes with the context.
TVbo::~TVbo() { delete mData; }

void TVbo::BindVbo() { mData->BindVbo(); }
void TVbo::UnbindVbo() { mData->UnbindVbo(); }

void TVbo::AssignRange(unsigned int offset, const TVboVertex2d* data, unsigned int byteSize) {
  mData->AssignRange(offset, data, byteSize);
}

unsigned int TVbo::GetName() const { return mData->GetName(); }

}  // namespace QL51
