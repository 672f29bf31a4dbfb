// The metrics queue's file: 10,000 records of 200 bytes queued with a flush
// after every 100, then loaded by a new queue, against a plain loop that
// appends the same length-prefixed records to a file with the same syncing
// (one fsync per 100) and reads them back. Set ZV_BENCH_DIR to measure on a
// particular file system (default: the system's temporary folder).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "zv/file.h"
#include "zv/metrics_manager.h"

namespace {

const int kRecords = 10000;
// Divides kRecords evenly, giving 100 flushes. The plain loop writes its pending bytes only on a
// flush, so a remainder would never reach the file and its count check would fail.
const int kFlushEvery = 100;
const size_t kRecordBytes = 200;

std::vector<std::string> Records() {
  std::vector<std::string> records;
  for (int i = 0; i < kRecords; ++i) {
    std::string text = "{ id:\"click\", time=1299333729, name=\"Record" + std::to_string(i) + "\", {\"v\":\"";
    // Pads to exactly kRecordBytes, the 3 being the closing quote and braces. Record 0 has 53
    // bytes before the padding and gets 144 x's; record 9999 has 56 and gets 141. The text before
    // the padding must stay within 197 bytes, as the subtraction is unsigned and would wrap.
    text += std::string(kRecordBytes - 3 - text.size(), 'x') + "\"}}";
    records.push_back(text);
  }
  return records;
}

void BM_MetricsQueueFlushAndLoad(benchmark::State& state) {
  const std::string dir = zvbench::ScratchDir();
  QL51::TFile::SetUserDataDirs(dir.c_str(), "", "");
  std::vector<QL51::str> records;
  // Converted before the timed loop, so building the strings is not measured.
  for (const std::string& text : Records()) records.emplace_back(text.c_str(), text.size());
  for (auto _ : state) {
    // Each iteration starts without a file; records left from the one before would add to the
    // count checked below.
    std::filesystem::remove(dir + "/queue.dat");
    {
      // The inner scope destroys this queue before the next one opens the same file, so the
      // records counted there come from disk.
      QL51::TMetricsManager queue("user:queue.dat");
      for (int i = 0; i < kRecords; ++i) {
        queue.PushBack(records[i]);
        if ((i + 1) % kFlushEvery == 0) queue.Flush();
      }
    }
    QL51::TMetricsManager loaded("user:queue.dat");
    if (loaded.GetQueue().size() != static_cast<size_t>(kRecords)) state.SkipWithError("records lost");
    benchmark::DoNotOptimize(loaded.GetQueue().back());
  }
  QL51::TFile::ShutDownFileSystem();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MetricsQueueFlushAndLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PlainAppendAndReadBack(benchmark::State& state) {
  const std::string dir = zvbench::ScratchDir();
  const std::string path = dir + "/plain.dat";
  const std::vector<std::string> records = Records();
  for (auto _ : state) {
    std::filesystem::remove(path);
    std::deque<std::string> queue;
    std::string pending;
    for (int i = 0; i < kRecords; ++i) {
      queue.push_back(records[i]);
      const uint32_t length = static_cast<uint32_t>(records[i].size());
      // The length goes out lowest byte first: 200 becomes C8 00 00 00. A record thus takes 204
      // bytes and a batch of 100 takes 20,400.
      for (int shift = 0; shift < 32; shift += 8) pending += static_cast<char>((length >> shift) & 0xFF);
      pending += records[i];
      if ((i + 1) % kFlushEvery == 0) {
        // Reopened for every batch; O_APPEND puts each one after the last.
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (write(fd, pending.data(), pending.size()) != static_cast<ssize_t>(pending.size())) {
          state.SkipWithError("write failed");
        }
        fsync(fd);
        close(fd);
        pending.clear();
      }
    }
    std::deque<std::string> loaded;
    FILE* file = std::fopen(path.c_str(), "rb");
    unsigned char prefix[4];
    while (std::fread(prefix, 1, 4, file) == 4) {
      // The top byte is widened to unsigned first, since shifting a promoted int by 24 could reach
      // its sign bit.
      const uint32_t length = prefix[0] | prefix[1] << 8 | prefix[2] << 16 | uint32_t(prefix[3]) << 24;
      std::string text(length, '\0');
      // A record cut short ends the reading, and the count check then reports it.
      if (std::fread(&text[0], 1, length, file) != length) break;
      loaded.push_back(std::move(text));
    }
    std::fclose(file);
    if (loaded.size() != static_cast<size_t>(kRecords)) state.SkipWithError("records lost");
    benchmark::DoNotOptimize(loaded.back());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PlainAppendAndReadBack)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(argc, argv,
                       {{"metrics queue flushes and load / plain appends and read-back", "BM_MetricsQueueFlushAndLoad",
                         "BM_PlainAppendAndReadBack"}});
}
