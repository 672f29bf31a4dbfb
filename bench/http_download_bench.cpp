// A 64 MB download to a file through the engine's HTTP client against a
// plain libcurl easy download of the same file from the same loopback server
// (tests/support/http_recorder.py) into a file. The client is polled
// continuously (argument 0, as a caller that waits for it), and once per
// frame of 16 ms (argument 16000, as the game polls). Set ZV_BENCH_DIR to
// measure on a particular file system.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "bench_support.h"
#include "recording_server.h"
#include "zv/file.h"
#include "zv/simple_http.h"

namespace {

const size_t kBytes = size_t(64) << 20;

// The tests' recording server, serving one large file at "/big".
class Server {
 public:
  Server() : mDir(zvbench::ScratchDir()) {
    std::mt19937 random(11);
    std::string bytes(kBytes, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    // On the disk before any timing, so that its write-back does not fall
    // into the first benchmark.
    FILE* file = std::fopen((mDir + "/big.bin").c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fflush(file);
    fsync(fileno(file));
    std::fclose(file);
    std::ofstream(mDir + "/answers.json") << "{\"/big\": {\"body_file\": \"" << mDir << "/big.bin\"}}";
    mServer.reset(new zvbench::RecordingServer(mDir));
  }
  ~Server() {
    mServer.reset();
    std::filesystem::remove_all(mDir);
  }
  std::string Url() const { return mServer->Site() + "/big"; }
  const std::string& Dir() const { return mDir; }

 private:
  std::string mDir;
  std::unique_ptr<zvbench::RecordingServer> mServer;
};

Server* gServer = nullptr;

void BM_SimpleHttpDownload(benchmark::State& state) {
  QL51::TFile::SetUserDataDirs(gServer->Dir().c_str(), "", "");
  QL51::TSimpleHttp http;
  for (auto _ : state) {
    http.Init(gServer->Url().c_str(), false, "user:simple.bin");
    http.DoRequest(0);
    int status = QL51::TSimpleHttp::kRunning;
    while ((status = http.GetStatus()) == QL51::TSimpleHttp::kRunning) {
      if (state.range(0) > 0) std::this_thread::sleep_for(std::chrono::microseconds(state.range(0)));
    }
    if (status != QL51::TSimpleHttp::kFinished || std::filesystem::file_size(gServer->Dir() + "/simple.bin") != kBytes) {
      state.SkipWithError("download failed");
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_SimpleHttpDownload)->Arg(0)->Arg(16000)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

size_t WriteToFile(char* data, size_t size, size_t count, void* file) {
  return std::fwrite(data, size, count, static_cast<FILE*>(file)) * size;
}

void BM_CurlEasyDownload(benchmark::State& state) {
  const std::string path = gServer->Dir() + "/curl.bin";
  CURL* easy = curl_easy_init();
  for (auto _ : state) {
    FILE* file = std::fopen(path.c_str(), "wb");
    curl_easy_setopt(easy, CURLOPT_URL, gServer->Url().c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteToFile);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, file);
    const CURLcode result = curl_easy_perform(easy);
    std::fclose(file);
    if (result != CURLE_OK || std::filesystem::file_size(path) != kBytes) state.SkipWithError("download failed");
  }
  curl_easy_cleanup(easy);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_CurlEasyDownload)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  return zvbench::Main(argc, argv, gServer,
                       {{"TSimpleHttp 64 MB download, polled continuously / libcurl easy download",
                         "BM_SimpleHttpDownload/0", "BM_CurlEasyDownload"},
                        {"TSimpleHttp 64 MB download, polled once per 16 ms frame / libcurl easy download",
                         "BM_SimpleHttpDownload/16000", "BM_CurlEasyDownload"}});
}
