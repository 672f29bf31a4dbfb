// A vertex buffer object: static or dynamic geometry kept in GL memory. Its
// GL side lives in the device layer's TVboData.
#pragma once

#include "zv/vertex_set.h"

namespace QL51 {

class TVboData;

class TVbo {
 public:
  enum EVboType { kStatic = 0, kDynamic = 1 };

  TVbo(EVboType type, unsigned int byteSize);
  ~TVbo();
  TVbo(const TVbo&) = delete;
  TVbo& operator=(const TVbo&) = delete;

  // Make the buffer the array buffer of the next draw, or none.
  void BindVbo();
  void UnbindVbo();
  // Replaces byteSize bytes at the byte offset.
  void AssignRange(unsigned int offset, const TVboVertex2d* data, unsigned int byteSize);
  unsigned int GetSize() const { return mSize; }
  // 0 when GL could not make the buffer; such a buffer draws nothing.
  unsigned int GetName() const;

 private:
  TVboData* mData;
  unsigned int mSize;
};

}  // namespace QL51
