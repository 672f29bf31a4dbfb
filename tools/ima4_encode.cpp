// Encodes a mono 16-bit PCM ".wav" file into an IMA4 ADPCM ".caf" file, for
// the sound tests and the sample bundle. Each packet holds 64 samples after a
// two-byte header (the top nine bits of the predictor and the step index);
// the encoder restarts from that header as a decoder would, so both stay in
// step. The last packet is padded with silence and a 'pakt' chunk gives the
// exact frame count.
//
//   ima4_encode [--no-pakt] [--open-data] [--extra-chunk] in.wav out.caf
//     --no-pakt      leave out the 'pakt' chunk
//     --open-data    write the 'data' size as -1 (runs to the end of file)
//     --extra-chunk  put an unknown chunk before 'data' (readers skip it)
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "iphone/sound/ima4_tables.h"

namespace {

using QL51::kImaIndexTable;
using QL51::kImaStepTable;

constexpr int kFramesPerPacket = 64;
constexpr int kBytesPerPacket = 34;

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

uint32_t Le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

void Be32(std::string* out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out->push_back(char(v >> s));
}
void Be64(std::string* out, uint64_t v) {
  Be32(out, uint32_t(v >> 32));
  Be32(out, uint32_t(v));
}
void Chunk(std::string* out, const char* type, int64_t size) {
  out->append(type, 4);
  Be64(out, uint64_t(size));
}

bool ReadWav(const std::string& path, std::vector<int16_t>* samples, uint32_t* rate) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return false;
  bool haveFormat = false;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint32_t size = Le32(p + at + 4);
    const size_t body = at + 8;
    if (size > bytes.size() - body) return false;
    if (std::memcmp(p + at, "fmt ", 4) == 0 && size >= 16) {
      if (Le16(p + body) != 1 || Le16(p + body + 2) != 1 || Le16(p + body + 14) != 16) return false;
      *rate = Le32(p + body + 4);
      haveFormat = true;
    } else if (std::memcmp(p + at, "data", 4) == 0 && haveFormat) {
      samples->resize(size / 2);
      for (size_t i = 0; i < samples->size(); ++i) (*samples)[i] = int16_t(Le16(p + body + 2 * i));
      return true;
    }
    at = body + size + (size & 1);
  }
  return false;
}

// Encodes one packet from `state` (predictor, index), which it updates.
void EncodePacket(const int16_t* samples, int* predictor, int* index, std::string* out) {
  // The header keeps the top nine bits; decoding restarts from them.
  *predictor = int16_t(*predictor & 0xFF80);
  const int header = (*predictor & 0xFF80) | *index;
  out->push_back(char(header >> 8));
  out->push_back(char(header & 0xFF));
  for (int i = 0; i < kFramesPerPacket; i += 2) {
    int codes[2];
    for (int h = 0; h < 2; ++h) {
      const int step = kImaStepTable[*index];
      int diff = samples[i + h] - *predictor;
      int code = 0;
      if (diff < 0) {
        code = 8;
        diff = -diff;
      }
      if (diff >= step) {
        code |= 4;
        diff -= step;
      }
      if (diff >= step >> 1) {
        code |= 2;
        diff -= step >> 1;
      }
      if (diff >= step >> 2) code |= 1;
      // Track exactly what the decoder will reconstruct.
      int delta = step >> 3;
      if (code & 4) delta += step;
      if (code & 2) delta += step >> 1;
      if (code & 1) delta += step >> 2;
      if (code & 8) delta = -delta;
      *predictor = Clamp(*predictor + delta, -32768, 32767);
      *index = Clamp(*index + kImaIndexTable[code], 0, 88);
      codes[h] = code;
    }
    out->push_back(char(codes[0] | codes[1] << 4));
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool pakt = true;
  bool openData = false;
  bool extraChunk = false;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--no-pakt") {
      pakt = false;
    } else if (arg == "--open-data") {
      openData = true;
    } else if (arg == "--extra-chunk") {
      extraChunk = true;
    } else {
      paths.push_back(arg);
    }
  }
  if (paths.size() != 2) {
    std::cerr << "usage: ima4_encode [--no-pakt] [--open-data] [--extra-chunk] in.wav out.caf\n";
    return 2;
  }
  std::vector<int16_t> samples;
  uint32_t rate = 0;
  if (!ReadWav(paths[0], &samples, &rate)) {
    std::cerr << "ima4_encode: " << paths[0] << " is not a mono 16-bit PCM wave file\n";
    return 1;
  }
  const size_t frames = samples.size();
  const size_t packets = (frames + kFramesPerPacket - 1) / kFramesPerPacket;
  samples.resize(packets * kFramesPerPacket, 0);

  std::string data;
  int predictor = samples.empty() ? 0 : samples[0];
  int index = 0;
  for (size_t p = 0; p < packets; ++p) EncodePacket(&samples[p * kFramesPerPacket], &predictor, &index, &data);

  std::string file = "caff";
  file += std::string("\x00\x01\x00\x00", 4);
  Chunk(&file, "desc", 32);
  double rateValue = rate;
  uint64_t rateBits;
  std::memcpy(&rateBits, &rateValue, sizeof rateBits);
  Be64(&file, rateBits);
  file += "ima4";
  Be32(&file, 0);
  Be32(&file, kBytesPerPacket);
  Be32(&file, kFramesPerPacket);
  Be32(&file, 1);
  Be32(&file, 0);
  if (pakt) {
    Chunk(&file, "pakt", 24);
    Be64(&file, packets);
    Be64(&file, frames);
    Be32(&file, 0);
    Be32(&file, uint32_t(packets * kFramesPerPacket - frames));
  }
  if (extraChunk) {
    Chunk(&file, "free", 5);
    file += "spare";
  }
  Chunk(&file, "data", openData ? -1 : int64_t(data.size() + 4));
  Be32(&file, 0);
  file += data;

  std::ofstream out(paths[1], std::ios::binary);
  out.write(file.data(), std::streamsize(file.size()));
  return out ? 0 : 1;
}
