// Packed archives (".zvp"): the index reader that registers members in the
// resource map, and TFlatFile, the read-only backend of one member, a window
// on its own stream of the archive file.
//
// Layout, little-endian: "ZVPK", a 32-bit entry count, then per entry a name
// length byte, the name, a 32-bit data offset from the start of the file and
// a 32-bit data length. Member data are stored as they are.
#pragma once

#include <cstdint>

#include "zv/file.h"

namespace QL51 {

class TFlatFile : public TFileData {
 public:
  static const char kMagic[4];

  TFlatFile();
  ~TFlatFile() override;

  // Indexes every file of `folder` whose name contains ".zvp", in byte order.
  static void InitFlatFiles(str folder, TResourceMap& resourceMap);
  // Indexes one archive opened by its virtual name.
  static void ReadFlatFile(TResourceMap& resourceMap, str archiveName);
  // The virtual name of the archive holding a member reference ("@n:o,l"),
  // or empty.
  static str Source(str memberReference);

  bool Open(str memberReference, _eFileMode mode) override;
  void Close() override;
  void Unget() override;
  void Seek(long offset, _eFileSeek origin) override;
  unsigned long Size() override;
  long Tell() override;
  unsigned long Read(void* buffer, unsigned long count) override;
  // Archives are read-only: always 0.
  unsigned long Write(const void* buffer, unsigned long count) override;
  bool AtEOF() override;

 private:
  void SyncArchive();

  TFile mArchive;
  _eFileMode mMode;
  uint32_t mStart;
  uint32_t mLength;
  uint32_t mPosition;
  bool mAtEnd;
};

}  // namespace QL51
