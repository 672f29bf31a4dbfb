// The backend of "buffer:": a growable in-memory text, for writing text
// without touching the disk. Its bytes are lost when the handle closes.
#pragma once

#include <cstdint>

#include "zv/file.h"

namespace QL51 {

class TStringFileData : public TFileData {
 public:
  TStringFileData();
  ~TStringFileData() override;
  // The name is not used; always succeeds.
  bool Open(str name, _eFileMode mode) override;
  void Close() override;
  void Unget() override;
  void Seek(long offset, _eFileSeek origin) override;
  unsigned long Size() override;
  long Tell() override;
  unsigned long Read(void* buffer, unsigned long count) override;
  unsigned long Write(const void* buffer, unsigned long count) override;
  bool AtEOF() override;
  // The bytes written, without terminator; null before the first write.
  unsigned char* GetBase() override;

 private:
  _eFileMode mMode;
  unsigned char* mBuffer;
  uint32_t mCapacity;
  uint32_t mSize;
  uint32_t mPosition;
  bool mAtEnd;
};

}  // namespace QL51
