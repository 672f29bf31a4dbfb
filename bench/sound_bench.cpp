// Sound decoding and streaming costs, each against a reference doing the
// same work:
// - 60 s of Ogg Vorbis decoded through the engine's data source (virtual
//   file system callbacks, 128 KB reads as a voice makes them) against a
//   plain ov_read loop over the same file through stdio;
// - 60 s of IMA4 decoded through the engine's source (the ".caf" reader, the
//   decoder, 128 KB reads) against a reference decoder written from the IMA
//   ADPCM tables reading the same file's packets through stdio;
// - the CPU time of the streaming thread per second while two music voices
//   stream (on the null audio device).
// The sounds are made at start-up by sox, oggenc and tools/ima4_encode in a
// scratch folder. Run with --benchmark_repetitions=9 and compare medians.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "zv/file.h"
#include "zv/ima4_data_source.h"
#include "zv/ogg_data_source.h"
#include "zv/sound.h"
#include "zv/sound_instance.h"
#include "zv/sound_manager.h"

namespace {

constexpr unsigned kReadBytes = 131072;

std::string ExeDir() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  path[n] = 0;
  std::string dir = path;
  return dir.substr(0, dir.rfind('/'));
}

// Two 60 s sounds in a scratch folder that is the working folder.
class BenchSounds {
 public:
  BenchSounds() {
    mDir = zvbench::RequireScratchDir();
    const std::string tool = ExeDir() + "/../tools/ima4_encode";
    const std::string commands =
        "cd " + mDir + " && mkdir res && sox -r 44100 -n -r 44100 -c 2 -b 16 music.wav synth 60 sine 300-900 sine 440 "
        "vol 0.4 && oggenc -Q -o res/music.ogg music.wav && sox -r 22050 -n -r 22050 -c 1 -b 16 voice.wav synth 60 "
        "pinknoise vol 0.5 && " + tool + " voice.wav res/voice.caf && rm music.wav voice.wav";
    if (std::system(commands.c_str()) != 0) {
      std::fprintf(stderr, "could not make the benchmark sounds (sox, oggenc, %s)\n", tool.c_str());
      std::exit(1);
    }
    if (chdir(mDir.c_str()) != 0) std::exit(1);
    QL51::TFile::ScanFolderForResources("res", "");
    QL51::TOggDataSource::Register();
    QL51::TIma4DataSource::Register();
  }
  ~BenchSounds() { std::system(("rm -rf " + mDir).c_str()); }
  std::string Path(const char* name) const { return mDir + "/res/" + name; }

 private:
  std::string mDir;
};

const BenchSounds& Sounds() {
  static BenchSounds sounds;
  return sounds;
}

// Reads the whole source as the spooler does.
uint64_t ReadThrough(QL51::TSoundDataSource& source, std::vector<char>& buffer) {
  uint64_t total = 0;
  for (unsigned position = 0;;) {
    const unsigned got = source.Read(buffer.data(), position, kReadBytes);
    total += got;
    position += got;
    if (got < kReadBytes) return total;
  }
}

void BM_EngineOggDecode(benchmark::State& state) {
  Sounds();
  std::vector<char> buffer(kReadBytes);
  for (auto _ : state) {
    QL51::TOggDataSource source;
    if (!source.InitFromFile("music.ogg", true)) {
      state.SkipWithError("open failed");
      break;
    }
    benchmark::DoNotOptimize(ReadThrough(source, buffer));
  }
}
BENCHMARK(BM_EngineOggDecode)->Unit(benchmark::kMillisecond);

void BM_PlainOvRead(benchmark::State& state) {
  const std::string path = Sounds().Path("music.ogg");
  std::vector<char> buffer(kReadBytes);
  for (auto _ : state) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
      state.SkipWithError("open failed");
      break;
    }
    uint64_t total = 0;
    int section = 0;
    for (;;) {
      // The same 128 KB requests, filled by repeated ov_read calls.
      unsigned filled = 0;
      long got = 1;
      while (filled < kReadBytes && (got = ov_read(&vf, buffer.data() + filled, int(kReadBytes - filled), 0, 2, 1,
                                                   &section)) > 0) {
        filled += unsigned(got);
      }
      total += filled;
      if (filled < kReadBytes) break;
    }
    benchmark::DoNotOptimize(total);
    ov_clear(&vf);
  }
}
BENCHMARK(BM_PlainOvRead)->Unit(benchmark::kMillisecond);

void BM_EngineIma4Decode(benchmark::State& state) {
  Sounds();
  std::vector<char> buffer(kReadBytes);
  for (auto _ : state) {
    QL51::TIma4DataSource source;
    if (!source.InitFromFile("voice.caf", true)) {
      state.SkipWithError("open failed");
      break;
    }
    benchmark::DoNotOptimize(ReadThrough(source, buffer));
  }
}
BENCHMARK(BM_EngineIma4Decode)->Unit(benchmark::kMillisecond);

const int kSteps[89] = {7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
                        25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
                        88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
                        307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
                        1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
                        3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
                        12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
const int kIndexShift[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

// The reference: the file's 'data' chunk found with stdio, then 1,024
// packets (128 KB of PCM) read and decoded at a time.
uint64_t ReferenceIma4(const std::string& path, std::vector<char>& out) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return 0;
  unsigned char header[12];
  std::fseek(file, 8, SEEK_SET);
  while (std::fread(header, 1, 12, file) == 12) {
    int64_t size = 0;
    for (int i = 4; i < 12; ++i) size = size << 8 | header[i];
    if (std::memcmp(header, "data", 4) == 0) break;
    std::fseek(file, long(size), SEEK_CUR);
  }
  std::fseek(file, 4, SEEK_CUR);
  std::vector<unsigned char> packets(1024 * 34);
  uint64_t total = 0;
  size_t got;
  while ((got = std::fread(packets.data(), 34, 1024, file)) > 0) {
    int16_t* pcm = reinterpret_cast<int16_t*>(out.data());
    for (size_t p = 0; p < got; ++p) {
      const unsigned char* packet = &packets[p * 34];
      int sample = int16_t((packet[0] << 8 | packet[1]) & 0xFF80);
      int index = std::min(packet[1] & 0x7F, 88);
      for (int n = 0; n < 64; ++n) {
        const int nibble = n % 2 ? packet[2 + n / 2] >> 4 : packet[2 + n / 2] & 15;
        const int step = kSteps[index];
        int delta = step >> 3;
        for (int bit = 0; bit < 3; ++bit) {
          if (nibble & (4 >> bit)) delta += step >> bit;
        }
        sample = std::max(-32768, std::min(32767, sample + ((nibble & 8) ? -delta : delta)));
        index = std::max(0, std::min(88, index + kIndexShift[nibble & 7]));
        *pcm++ = int16_t(sample);
      }
    }
    total += got * 128;
  }
  std::fclose(file);
  return total;
}

void BM_ReferenceIma4Decode(benchmark::State& state) {
  const std::string path = Sounds().Path("voice.caf");
  std::vector<char> buffer(kReadBytes);
  for (auto _ : state) benchmark::DoNotOptimize(ReferenceIma4(path, buffer));
}
BENCHMARK(BM_ReferenceIma4Decode)->Unit(benchmark::kMillisecond);

// CPU seconds (user and system) of the process's threads, by thread id.
std::vector<std::pair<int, double>> ThreadTimes() {
  std::vector<std::pair<int, double>> times;
  DIR* dir = opendir("/proc/self/task");
  if (!dir) return times;
  const double tick = double(sysconf(_SC_CLK_TCK));
  while (dirent* entry = readdir(dir)) {
    const int tid = std::atoi(entry->d_name);
    if (tid <= 0) continue;
    std::ifstream stat("/proc/self/task/" + std::string(entry->d_name) + "/stat");
    std::string line;
    std::getline(stat, line);
    // Fields after the name in parentheses; utime and stime are 14 and 15.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::vector<std::string> fields;
    size_t at = close + 2;
    while (at < line.size()) {
      const size_t space = line.find(' ', at);
      fields.push_back(line.substr(at, space - at));
      if (space == std::string::npos) break;
      at = space + 1;
    }
    if (fields.size() < 13) continue;
    times.push_back({tid, (std::atof(fields[11].c_str()) + std::atof(fields[12].c_str())) / tick});
  }
  closedir(dir);
  return times;
}

std::string ThreadName(int tid) {
  std::ifstream comm("/proc/self/task/" + std::to_string(tid) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

// Not a timed benchmark: reports streaming-thread CPU per second of two
// voices on the null device, over 20 s.
double StreamingCpuPerSecond() {
  Sounds();
  setenv("ALSOFT_DRIVERS", "null", 1);
  std::set<int> before;
  for (auto& t : ThreadTimes()) before.insert(t.first);
  std::unique_ptr<QL51::TSoundManager> manager(new QL51::TSoundManager());
  boost::shared_ptr<QL51::TSound> music = QL51::TSound::Get("music", true);
  boost::shared_ptr<QL51::TSound> voice = QL51::TSound::Get("voice", true);
  if (!music || !voice) return -1;
  boost::shared_ptr<QL51::TSoundInstance> a = music->Play(true, 0);
  boost::shared_ptr<QL51::TSoundInstance> b = voice->Play(true, 0);
  // The thread the manager started that is not the audio library's.
  auto streaming = [&]() {
    double cpu = 0;
    for (auto& t : ThreadTimes()) {
      if (!before.count(t.first) && ThreadName(t.first).rfind("alsoft", 0) != 0) cpu += t.second;
    }
    return cpu;
  };
  const double start = streaming();
  const int seconds = 20;
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const double used = streaming() - start;
  manager.reset();
  return used / seconds;
}

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(
      argc, argv,
      {{"engine Ogg source / plain ov_read loop, 60 s", "BM_EngineOggDecode", "BM_PlainOvRead", false, 3},
       {"engine IMA4 source / reference decoder, 60 s", "BM_EngineIma4Decode", "BM_ReferenceIma4Decode", false, 3}},
      [](const zvbench::RatioReporter&) {
        std::printf("streaming thread CPU per second, two music voices: %.2f ms\n", StreamingCpuPerSecond() * 1000);
      });
}
