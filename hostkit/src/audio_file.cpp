/*
 * Reads CAF audio with constant-size packets through the caller's callbacks. OpenWithCallbacks
 * checks the file header, walks the chunks up to the audio data, and works out format, data
 * offset, packet count and duration. ReadPackets then turns packet numbers into byte positions and
 * reads through the same callback. The client pointer and callback are kept, so both must stay
 * usable for as long as packets are read.
 */
#include "hostkit/audio_file.h"

#include <cmath>
#include <cstring>

namespace hostkit {

namespace {

constexpr uint32_t kDescChunk = 0x64657363;  // 'desc'
constexpr uint32_t kDataChunk = 0x64617461;  // 'data'
constexpr uint32_t kPaktChunk = 0x70616B74;  // 'pakt'
constexpr int64_t kDescSize = 32;
constexpr int64_t kPaktHeaderSize = 24;
// Larger packets are not constant-size codec packets.
constexpr uint32_t kMaxBytesPerPacket = 1 << 20;

// Each byte is widened before its shift, since a high byte shifted by 24 would not fit a signed
// int. The bytes 64 65 73 63 (hex) give 0x64657363, 'desc'.
uint32_t BigEndian32(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint64_t BigEndian64(const unsigned char* p) {
  return uint64_t(BigEndian32(p)) << 32 | BigEndian32(p + 4);
}

// Reads exactly `count` bytes, or fails.
bool ReadExactly(AudioFile::ReadProc read, void* client, int64_t position, uint32_t count, void* buffer) {
  // A short read counts as a failure even when the callback reports success, so callers never
  // parse a half-filled buffer.
  uint32_t actual = 0;
  return read(client, position, count, buffer, &actual) == 0 && actual == count;
}

}  // namespace

// Returns 0 and fills *file on success. *file is emptied first and set only at the very end, so a
// failed open leaves it null. A type hint of 0 means the caller does not know the type.
int AudioFile::OpenWithCallbacks(void* client, ReadProc read, GetSizeProc getSize, uint32_t typeHint,
                                 std::unique_ptr<AudioFile>* file) {
  if (!file) return kInvalidFile;
  file->reset();
  if (!read || !getSize || (typeHint != 0 && typeHint != kCafType)) return kUnsupportedFileType;
  const int64_t fileSize = getSize(client);

  unsigned char header[8];
  if (fileSize < 8 || !ReadExactly(read, client, 0, 8, header)) return kUnsupportedFileType;
  // Bytes 4 and 5 hold the version, which must be 1; the flags in bytes 6 and 7 are not looked at.
  if (BigEndian32(header) != kCafType || (header[4] << 8 | header[5]) != 1) return kUnsupportedFileType;

  std::unique_ptr<AudioFile> result(new AudioFile());
  result->mClient = client;
  result->mRead = read;
  bool haveDesc = false;
  bool haveData = false;
  bool havePakt = false;
  int64_t dataBytes = 0;
  uint64_t paktPackets = 0;
  int64_t paktFrames = 0;

  int64_t position = 8;
  // Stops at the data chunk, so a 'pakt' chunk is taken into account only when it comes before the
  // audio data.
  while (position < fileSize && !haveData) {
    unsigned char chunk[12];
    if (fileSize - position < 12 || !ReadExactly(read, client, position, 12, chunk)) return kInvalidChunk;
    const uint32_t type = BigEndian32(chunk);
    int64_t size = static_cast<int64_t>(BigEndian64(chunk + 4));
    position += 12;
    const int64_t left = fileSize - position;
    // CAF allows a data chunk of size -1, meaning that it runs to the end of the file.
    if (type == kDataChunk && size == -1) size = left;
    // Keeps position within the file, so the step to the next chunk cannot overflow. A stored size
    // of 2^63 or more has turned negative in the cast and is refused here too.
    if (size < 0 || size > left) return kInvalidChunk;
    // The format comes first: nothing else can be read without it.
    if (!haveDesc && type != kDescChunk) return kInvalidFile;

    if (type == kDescChunk) {
      unsigned char desc[kDescSize];
      if (haveDesc || size != kDescSize || !ReadExactly(read, client, position, kDescSize, desc)) {
        return kInvalidChunk;
      }
      AudioStreamFormat& f = result->mFormat;
      const uint64_t rateBits = BigEndian64(desc);
      // The rate is stored as a big-endian double: its bits are put in order as an integer, then
      // copied, because a plain conversion would change the value.
      std::memcpy(&f.sampleRate, &rateBits, sizeof f.sampleRate);
      f.formatId = BigEndian32(desc + 8);
      f.formatFlags = BigEndian32(desc + 12);
      f.bytesPerPacket = BigEndian32(desc + 16);
      f.framesPerPacket = BigEndian32(desc + 20);
      f.channelsPerFrame = BigEndian32(desc + 24);
      f.bitsPerChannel = BigEndian32(desc + 28);
      if (!std::isfinite(f.sampleRate) || f.sampleRate <= 0 || f.channelsPerFrame == 0) {
        return kUnsupportedDataFormat;
      }
      // CAF uses 0 for sizes that vary from packet to packet. Packet positions here are plain
      // multiples of bytesPerPacket, which is also a divisor below, so 0 cannot be let through.
      if (f.bytesPerPacket == 0 || f.framesPerPacket == 0 || f.bytesPerPacket > kMaxBytesPerPacket) {
        return kUnsupportedDataFormat;
      }
      haveDesc = true;
    } else if (type == kPaktChunk) {
      unsigned char pakt[kPaktHeaderSize];
      if (size < kPaktHeaderSize || !ReadExactly(read, client, position, kPaktHeaderSize, pakt)) {
        return kInvalidChunk;
      }
      const int64_t packets = static_cast<int64_t>(BigEndian64(pakt));
      paktFrames = static_cast<int64_t>(BigEndian64(pakt + 8));
      if (packets < 0 || paktFrames < 0) return kInvalidChunk;
      paktPackets = static_cast<uint64_t>(packets);
      havePakt = true;
    } else if (type == kDataChunk) {
      // The edit count comes before the audio data.
      if (size < 4) return kInvalidChunk;
      result->mDataOffset = position + 4;
      dataBytes = size - 4;
      haveData = true;
    }
    position += size;
  }
  if (!haveDesc || !haveData) return kInvalidFile;

  const AudioStreamFormat& f = result->mFormat;
  // A trailing partial packet is dropped. A data chunk of 1004 bytes holds 1000 bytes of audio;
  // with 34 bytes per packet that makes 29 packets. At 64 frames each and 8000 Hz, without a
  // 'pakt' chunk, the duration is 1856 / 8000 = 0.232 s.
  uint64_t packets = static_cast<uint64_t>(dataBytes) / f.bytesPerPacket;
  // The packet table can lower the count but not raise it, so no packet number leads past the
  // data.
  if (havePakt && paktPackets < packets) packets = paktPackets;
  result->mPacketCount = packets;
  const double frames = havePakt ? double(paktFrames) : double(packets) * f.framesPerPacket;
  result->mDuration = frames / f.sampleRate;
  *file = std::move(result);
  return 0;
}

// *numPackets holds the packets wanted on entry and the packets read on return. The buffer must
// have room for the number asked for. A start at or past the end is no error: it returns 0 with no
// packets.
int AudioFile::ReadPackets(int64_t startPacket, uint32_t* numPackets, void* buffer) {
  if (!numPackets) return kInvalidFile;
  if (!mRead) {
    *numPackets = 0;
    return kNotOpen;
  }
  uint64_t wanted = *numPackets;
  *numPackets = 0;
  if (startPacket < 0 || uint64_t(startPacket) >= mPacketCount || wanted == 0) return 0;
  // Written as a subtraction from the count, since start plus wanted could overflow for a huge
  // start.
  if (wanted > mPacketCount - uint64_t(startPacket)) wanted = mPacketCount - uint64_t(startPacket);
  const uint64_t bytes = wanted * mFormat.bytesPerPacket;
  if (bytes > UINT32_MAX) {
    // The callback takes a 32-bit byte count, so a larger request is cut to whole packets: at 34
    // bytes each, at most 126322567. The caller sees the lower count and can ask again for the
    // rest.
    wanted = UINT32_MAX / mFormat.bytesPerPacket;
  }
  uint32_t actual = 0;
  const int status = mRead(mClient, mDataOffset + startPacket * int64_t(mFormat.bytesPerPacket),
                           uint32_t(wanted * mFormat.bytesPerPacket), buffer, &actual);
  if (status != 0) return status;
  *numPackets = actual / mFormat.bytesPerPacket;
  return 0;
}

}  // namespace hostkit
