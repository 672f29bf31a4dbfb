// The backend of a memory block registered under a virtual name: built-in
// data that opens like any asset. Read-only; the block is not owned.
#pragma once

#include <cstdint>

#include "zv/file.h"

namespace QL51 {

class TMemoryFile : public TFileData {
 public:
  TMemoryFile();
  ~TMemoryFile() override;

  // Registers `data` under the lower-cased name as "&address,length"; a null
  // block removes the name exactly as passed. The caller holds the
  // resource-map lock.
  static void AddFile(TResourceMap& resourceMap, str name, void* data, unsigned int size);

  // Opens a "&address,length" reference; only for reading.
  bool Open(str reference, _eFileMode mode) override;
  void Close() override;
  void Unget() override;
  void Seek(long offset, _eFileSeek origin) override;
  unsigned long Size() override;
  long Tell() override;
  unsigned long Read(void* buffer, unsigned long count) override;
  unsigned long Write(const void* buffer, unsigned long count) override;
  bool AtEOF() override;

 private:
  const unsigned char* mBase;
  uint32_t mPosition;
  uint32_t mLength;
  _eFileMode mMode;
};

}  // namespace QL51
