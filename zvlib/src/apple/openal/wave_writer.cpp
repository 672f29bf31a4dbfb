/*
 * Streams samples to disk with bookkeeping that rests on one pair of values: mFile, which is null
 * whenever no file is open, and mDataBytes, the sample bytes known to be written. Open resets both
 * and writes a header for zero bytes; Append adds samples at the end of the file and then has
 * WriteHeader rewrite the sizes at the front. A failure at either step goes through Fail, which
 * warns and closes, so later appends do nothing. Close needs no last header update.
 */
#include "apple/openal/wave_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "zv/diagnostic.h"
#include "zv/str.h"
#include "zv/str_format.h"

namespace QL51 {

namespace {

// A RIFF file's sizes are 32-bit: the data stops short of 4 GiB.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;

void Put16(unsigned char* at, unsigned value) {
  at[0] = static_cast<unsigned char>(value);
  at[1] = static_cast<unsigned char>(value >> 8);
}

void Put32(unsigned char* at, uint32_t value) {
  Put16(at, value & 0xFFFF);
  Put16(at + 2, value >> 16);
}

}  // namespace

TWaveWriter::~TWaveWriter() { Close(); }

bool TWaveWriter::Open(const std::string& path, unsigned rate, unsigned channels) {
  Close();
  mPath = path;
  mRate = rate;
  mChannels = channels;
  mDataBytes = 0;
  mFile = std::fopen(path.c_str(), "wb");
  if (!mFile) {
    zvWriteWarning(str::getFormatted("the wave file \"%s\" cannot be written (%s); the sound is not kept",
                                     path.c_str(), std::strerror(errno)));
    return false;
  }
  WriteHeader();
  // WriteHeader reports trouble only through Fail, which sets mFile to null, so the pointer is the
  // result.
  return mFile != nullptr;
}

void TWaveWriter::Append(const int16_t* samples, unsigned frames) {
  if (!mFile || frames == 0) return;
  // Widened before multiplying, so a large frame count cannot wrap in 32 bits.
  const uint64_t bytes = uint64_t(frames) * mChannels * 2;
  if (mDataBytes + bytes > kMaxDataBytes) {
    Fail("is full");
    return;
  }
  // Little-endian samples, as the format has them, whatever the machine's order.
  unsigned char out[4096];
  const size_t count = size_t(frames) * mChannels;
  for (size_t done = 0; done < count;) {
    // The buffer holds 2048 samples, so 5000 samples go out as 2048, 2048 and 904.
    const size_t n = std::min(count - done, sizeof out / 2);
    for (size_t i = 0; i < n; ++i) Put16(out + 2 * i, static_cast<uint16_t>(samples[done + i]));
    if (std::fwrite(out, 2, n, mFile) != n) {
      Fail("cannot be written");
      return;
    }
    done += n;
  }
  // Counted only once the whole append is written: after a failure part way, the size in the
  // header still ends at the previous append.
  mDataBytes += bytes;
  WriteHeader();
}

void TWaveWriter::WriteHeader() {
  unsigned char header[44];
  std::memcpy(header, "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
  Put32(header + 4, static_cast<uint32_t>(36 + mDataBytes));
  std::memcpy(header + 8, "WAVEfmt ", 8);
  Put32(header + 16, 16);
  Put16(header + 20, 1);  // PCM
  Put16(header + 22, mChannels);
  Put32(header + 24, mRate);
  // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
  Put32(header + 28, mRate * mChannels * 2);
  Put16(header + 32, mChannels * 2);
  Put16(header + 34, 16);
  std::memcpy(header + 36, "data", 4);
  Put32(header + 40, static_cast<uint32_t>(mDataBytes));
  // The position must return to the end, or the next Append would overwrite the samples from the
  // start.
  const long end = static_cast<long>(44 + mDataBytes);
  if (std::fseek(mFile, 0, SEEK_SET) != 0 || std::fwrite(header, 1, sizeof header, mFile) != sizeof header ||
      std::fseek(mFile, end, SEEK_SET) != 0 || std::fflush(mFile) != 0) {
    Fail("cannot be written");
  }
}

void TWaveWriter::Fail(const char* what) {
  zvWriteWarning(str::getFormatted("the wave file \"%s\" %s; the sound after %.3f s is not kept", mPath.c_str(),
                                   what, double(mDataBytes) / (double(mRate) * mChannels * 2)));
  std::fclose(mFile);
  mFile = nullptr;
}

void TWaveWriter::Close() {
  if (!mFile) return;
  std::fclose(mFile);
  mFile = nullptr;
}

}  // namespace QL51
