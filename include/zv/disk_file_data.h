// The disk backend of a TFile: a C library stream on a translated path. The
// modes that read open only regular files (never a FIFO or a device).
#pragma once

#include <cstdio>

#include "zv/file.h"

namespace QL51 {

class TDiskFileData : public TFileData {
 public:
  TDiskFileData();
  ~TDiskFileData() override;
  bool Open(str path, _eFileMode mode) override;
  void Close() override;
  // Pushes back the byte read last, once.
  void Unget() override;
  void Seek(long offset, _eFileSeek origin) override;
  unsigned long Size() override;
  long Tell() override;
  unsigned long Read(void* buffer, unsigned long count) override;
  unsigned long Write(const void* buffer, unsigned long count) override;
  bool AtEOF() override;

 private:
  FILE* mFile;
  int mLastByte;  // -1 when there is none to push back
};

}  // namespace QL51
