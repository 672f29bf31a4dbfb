// 1,000 progress values stored through the framework settings
// (setCurrentUserInt, which finds the current profile and commits at once),
// against the same 1,000 writes and commits through the preferences
// database directly, on a database holding one current profile. Set
// ZV_BENCH_DIR to measure on a particular file system (default: the system's
// temporary folder).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_support.h"
#include "razu5/application/swt_settings.h"
#include "user_folder.h"
#include "zv/prefs_db.h"

namespace {

const int kWrites = 1000;

using zvbench::UserFolder;

void BM_SettingsSetCurrentUserInt(benchmark::State& state) {
  UserFolder folder;
  if (!folder.Made()) return state.SkipWithError("no scratch folder");
  swtSettings settings;
  settings.createNewUser("Ann");
  int value = 0;
  for (auto _ : state) {
    for (int i = 0; i < kWrites; ++i) settings.setCurrentUserInt("progress", ++value);
  }
}
BENCHMARK(BM_SettingsSetCurrentUserInt)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same database state (one profile, current), the same key and values,
// and the same commit after every write.
void BM_PrefsDBSetIntThenCommit(benchmark::State& state) {
  UserFolder folder;
  if (!folder.Made()) return state.SkipWithError("no scratch folder");
  QL51::TPrefsDB prefs(true);
  prefs.SetStr("swtName", "Ann", 0, true);
  prefs.SetInt("sawemailpopup", 1, 0, true);
  prefs.SetInt("swtUser", 0, -1, true);
  int value = 0;
  for (auto _ : state) {
    for (int i = 0; i < kWrites; ++i) {
      prefs.SetInt("progress", ++value, 0, false);
      prefs.Commit();
    }
  }
}
BENCHMARK(BM_PrefsDBSetIntThenCommit)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(
      argc, argv,
      {{"settings writes / direct database writes", "BM_SettingsSetCurrentUserInt", "BM_PrefsDBSetIntThenCommit"}},
      [](const zvbench::RatioReporter& reporter) {
        std::printf("1,000 setCurrentUserInt: %.1f ms; 1,000 SetInt + Commit: %.1f ms\n",
                    reporter.Time("BM_SettingsSetCurrentUserInt"), reporter.Time("BM_PrefsDBSetIntThenCommit"));
      });
}
