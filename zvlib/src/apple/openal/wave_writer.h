// A wave file of 16-bit PCM written as it grows: its header is brought up to
// date after every append, so the file is whole whenever the process ends,
// with or without closing it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace QL51 {

class TWaveWriter {
 public:
  TWaveWriter() = default;
  ~TWaveWriter();
  TWaveWriter(const TWaveWriter&) = delete;
  TWaveWriter& operator=(const TWaveWriter&) = delete;

  // Starts the file afresh, replacing one already there; false, with a
  // warning line, when it cannot be written.
  bool Open(const std::string& path, unsigned rate, unsigned channels);
  // Interleaved frames of `channels` samples each. A write that fails ends
  // the file where it was, with a warning line.
  void Append(const int16_t* samples, unsigned frames);
  void Close();
  bool IsOpen() const { return mFile != nullptr; }

 private:
  void WriteHeader();
  void Fail(const char* what);

  std::FILE* mFile = nullptr;
  std::string mPath;
  unsigned mRate = 0;
  unsigned mChannels = 0;
  uint64_t mDataBytes = 0;
};

}  // namespace QL51
