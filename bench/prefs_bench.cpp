// Commits per second of the preferences database for the framework's usual
// write (one value, committed at once), against a raw SQLite loop of
// single-row INSERT OR REPLACE + COMMIT under the same journal settings
// (write-ahead log, synchronous=FULL). Set ZV_BENCH_DIR to measure on a
// particular file system (default: the system's temporary folder).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "zv/file.h"
#include "zv/platform.h"
#include "zv/prefs_db.h"

namespace {

void BM_PrefsDBSetIntCommit(benchmark::State& state) {
  const std::string dir = zvbench::ScratchDir();
  QL51::TFile::SetUserDataDirs(dir.c_str(), "", "");
  QL51::TPlatform::SetConfig("encryptionkey", "bench-key");
  {
    QL51::TPrefsDB prefs(true);
    prefs.SetStr("name", "Dorov", 0, true);
    int progress = 0;
    for (auto _ : state) prefs.SetInt("progress", ++progress, 0, true);
  }
  state.SetItemsProcessed(state.iterations());
  QL51::TFile::ShutDownFileSystem();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsDBSetIntCommit)->MinTime(2.0);

void BM_RawSqliteInsertCommit(benchmark::State& state) {
  const std::string dir = zvbench::ScratchDir();
  sqlite3* db = nullptr;
  sqlite3_open((dir + "/raw.db").c_str(), &db);
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
               "CREATE TABLE kv(owner INTEGER NOT NULL, key TEXT NOT NULL, value BLOB NOT NULL,"
               " PRIMARY KEY(owner, key)) WITHOUT ROWID;",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(owner, key, value) VALUES(1, 'progress', ?1)", -1, &insert,
                     nullptr);
  const std::vector<unsigned char> value(8, 0x5A);  // one cipher block, as a small integer takes
  for (auto _ : state) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_bind_blob(insert, 1, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    sqlite3_step(insert);
    sqlite3_reset(insert);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) state.SkipWithError("commit failed");
  }
  state.SetItemsProcessed(state.iterations());
  sqlite3_finalize(insert);
  sqlite3_close(db);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RawSqliteInsertCommit)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(
      argc, argv,
      {{"TPrefsDB commit time / raw SQLite commit time", "BM_PrefsDBSetIntCommit", "BM_RawSqliteInsertCommit"}},
      [](const zvbench::RatioReporter& reporter) {
        // The benchmarks report in nanoseconds.
        std::printf(
            "TPrefsDB SetInt + commit: %.0f commits/s; raw SQLite INSERT OR REPLACE + "
            "COMMIT: %.0f commits/s\n",
            1e9 / reporter.Time("BM_PrefsDBSetIntCommit"), 1e9 / reporter.Time("BM_RawSqliteInsertCommit"));
      });
}
