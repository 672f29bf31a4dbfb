// The GL side of a vertex buffer: one GL buffer name.
#pragma once

#include <cstdint>

#include "zv/vbo.h"

namespace QL51 {

class TVboData {
 public:
  TVboData(TVbo::EVboType type, unsigned int byteSize);
  TVboData(const TVboData&) = delete;
  TVboData& operator=(const TVboData&) = delete;

  void BindVbo();
  void UnbindVbo();
  void AssignRange(unsigned int offset, const void* data, unsigned int byteSize);
  uint32_t GetName() const { return mName; }

 private:
  uint32_t mName = 0;
};

}  // namespace QL51
