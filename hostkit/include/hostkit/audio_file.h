// The audio-file service for reading Core Audio Format (".caf") files with
// constant-size packets, such as IMA4 ADPCM: the stream format, the packet
// count, the estimated duration and raw packets. The file is reached only
// through the caller's callbacks, so it can live anywhere (an archive
// member, a memory block). Nothing is decoded here and nothing is written.
#pragma once

#include <cstdint>
#include <memory>

namespace hostkit {

// The 'dfmt' property: the stream format from the 'desc' chunk.
struct AudioStreamFormat {
  double sampleRate = 0;
  uint32_t formatId = 0;
  uint32_t formatFlags = 0;
  uint32_t bytesPerPacket = 0;
  uint32_t framesPerPacket = 0;
  uint32_t bytesPerFrame = 0;
  uint32_t channelsPerFrame = 0;
  uint32_t bitsPerChannel = 0;
  uint32_t reserved = 0;
};

class AudioFile {
 public:
  // Status codes (0 is success).
  static constexpr int kUnsupportedFileType = 0x7479703F;  // 'typ?'
  static constexpr int kUnsupportedDataFormat = 0x666D743F;  // 'fmt?'
  static constexpr int kInvalidFile = 0x64746121;  // 'dta!'
  static constexpr int kInvalidChunk = 0x63686B3F;  // 'chk?'
  static constexpr int kNotOpen = -38;
  static constexpr int kReadError = -36;
  // The only file type read: 'caff'.
  static constexpr uint32_t kCafType = 0x63616666;
  // Apple IMA4 ADPCM: 'ima4'.
  static constexpr uint32_t kIma4Format = 0x696D6134;

  // Reads `count` bytes at `position` from the start of the file; stores how
  // many came in `actual`. Non-zero is a read error.
  typedef int (*ReadProc)(void* client, int64_t position, uint32_t count, void* buffer,
                          uint32_t* actual);
  // The file's size in bytes.
  typedef int64_t (*GetSizeProc)(void* client);

  // Parses the file's header and chunks. On success `file` holds the open
  // file; on failure it is left empty and the status says why: not a ".caf"
  // file (or another type hint than 'caff'), a format without constant-size
  // packets, a missing or damaged 'desc' or 'data' chunk, or a chunk that
  // runs past the end of the file. A 'data' size of -1 runs to the end of
  // the file; a 'pakt' chunk limits the packet count and gives the exact
  // frame count; other chunks are skipped.
  static int OpenWithCallbacks(void* client, ReadProc read, GetSizeProc getSize, uint32_t typeHint,
                               std::unique_ptr<AudioFile>* file);

  const AudioStreamFormat& DataFormat() const { return mFormat; }
  // Whole packets of audio data.
  uint64_t AudioDataPacketCount() const { return mPacketCount; }
  // Seconds of audio.
  double EstimatedDuration() const { return mDuration; }

  // Reads up to `*numPackets` whole packets from `startPacket` into the
  // buffer (bytes per packet each) and stores the count actually read in
  // `*numPackets`: fewer at the end of the data or when the file delivers
  // fewer bytes. A read error of the callback is returned.
  int ReadPackets(int64_t startPacket, uint32_t* numPackets, void* buffer);

 private:
  AudioFile() = default;

  void* mClient = nullptr;
  ReadProc mRead = nullptr;
  AudioStreamFormat mFormat;
  int64_t mDataOffset = 0;
  uint64_t mPacketCount = 0;
  double mDuration = 0;
};

}  // namespace hostkit
