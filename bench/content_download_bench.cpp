// The content downloader fetching 200 files of 64 KB with their digests,
// its Update called in a loop, against plain libcurl easy downloads of the
// same files from the same loopback server (tests/support/http_recorder.py),
// each followed by an MD5 of the file written. Set ZV_BENCH_DIR to measure
// on a particular file system.
//
// The downloader's transfers run on hostkit's loading thread while Update
// only looks at where they stand, and the reference does all its work on
// its own thread: the CPU times are the whole process's (the server is a
// process of its own), and the loop waits a moment between two looks, as
// the game's frames do, rather than spinning through the server's time: a
// spinning loop's CPU is its share of the machine while it waits, which
// follows the machine's load, not the downloader's work. The wall time
// counts up to that moment per file against the reference.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "recording_server.h"
#include "system/file_list_downloader.h"
#include "zv/file.h"

namespace {

const int kFiles = 200;
const size_t kBytes = size_t(64) << 10;
// Between two looks of the downloader's loop: a sixteenth of a frame, so
// that a finished file is seen sooner than a game's frame would see it,
// without a look costing more than the wait it saves.
const std::chrono::microseconds kLook(1000);

// The tests' recording server serving "/f0" to "/f199".
class Server {
 public:
  Server() : mDir(zvbench::ScratchDir()) {
    std::mt19937 random(7);
    std::string answers = "{";
    for (int i = 0; i < kFiles; ++i) {
      std::string bytes(kBytes, '\0');
      for (char& c : bytes) c = static_cast<char>(random());
      const std::string path = mDir + "/served" + std::to_string(i);
      std::ofstream(path, std::ios::binary) << bytes;
      mDigests.push_back(TMd5Checksum::Of(bytes.data(), bytes.size()));
      answers += std::string(i ? "," : "") + "\"/f" + std::to_string(i) + "\": {\"body_file\": \"" + path + "\"}";
    }
    std::ofstream(mDir + "/answers.json") << answers << "}";
    std::filesystem::create_directories(mDir + "/user/dl");
    std::filesystem::create_directories(mDir + "/user/curl");
    mServer.reset(new zvbench::RecordingServer(mDir));
    QL51::TFile::SetUserDataDirs((mDir + "/user").c_str(), "", "");
  }
  ~Server() {
    mServer.reset();
    std::filesystem::remove_all(mDir);
  }
  std::string Url(int i) const { return mServer->Site() + "/f" + std::to_string(i); }
  const std::string& Dir() const { return mDir; }
  const TMd5Checksum& Digest(int i) const { return mDigests[i]; }

 private:
  std::string mDir;
  std::vector<TMd5Checksum> mDigests;
  std::unique_ptr<zvbench::RecordingServer> mServer;
};

Server* gServer = nullptr;

void BM_ContentDownloader(benchmark::State& state) {
  TFileListDownloader downloader;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < kFiles; ++i) std::filesystem::remove(gServer->Dir() + "/user/dl/f" + std::to_string(i));
    downloader.Clear();
    state.ResumeTiming();
    for (int i = 0; i < kFiles; ++i) {
      downloader.AddFile(gServer->Url(i).c_str(), ("user:dl/f" + std::to_string(i)).c_str(), 0, gServer->Digest(i));
    }
    downloader.SetPaused(false);
    while (!downloader.IsPaused()) {
      downloader.Update();
      std::this_thread::sleep_for(kLook);
    }
    if (downloader.GetDone().size() != size_t(kFiles)) state.SkipWithError("the list did not complete");
  }
}
BENCHMARK(BM_ContentDownloader)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Repetitions(5);

size_t WriteToFile(char* data, size_t size, size_t count, void* file) {
  return std::fwrite(data, size, count, static_cast<FILE*>(file)) * size;
}

void BM_CurlEasyDownloads(benchmark::State& state) {
  for (auto _ : state) {
    for (int i = 0; i < kFiles; ++i) {
      const std::string path = gServer->Dir() + "/user/curl/f" + std::to_string(i);
      CURL* easy = curl_easy_init();
      FILE* file = std::fopen(path.c_str(), "wb");
      curl_easy_setopt(easy, CURLOPT_URL, gServer->Url(i).c_str());
      curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteToFile);
      curl_easy_setopt(easy, CURLOPT_WRITEDATA, file);
      const CURLcode result = curl_easy_perform(easy);
      std::fclose(file);
      curl_easy_cleanup(easy);
      TMd5Checksum digest;
      if (result != CURLE_OK || !CalculateMD5Checksum(("user:curl/f" + std::to_string(i)).c_str(), &digest) ||
          digest != gServer->Digest(i)) {
        state.SkipWithError("download failed");
      }
    }
  }
}
BENCHMARK(BM_CurlEasyDownloads)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  return zvbench::Main(argc, argv, gServer,
                       {{"Content downloader, 200 files of 64 KB with digests / libcurl easy downloads and MD5",
                         "BM_ContentDownloader", "BM_CurlEasyDownloads"}});
}
