// 10,000 reads and writes of progress values through the player profile
// (the key made from its name and indices, then the settings' get or set of
// the current profile, each write committed), against the framework
// settings' own get and set of the same keys, already made, in the same
// order. One profile, current. Set ZV_BENCH_DIR to measure on a particular
// file system (default: the system's temporary folder).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench_support.h"
#include "game/profile/cls_player.h"
#include "razu5/application/swt_settings.h"
#include "user_folder.h"

namespace {

// Five thousand writes, each followed by a read of the same key: scores of
// 5 locations x 10 levels and the money spent in the store before them.
const int kPairs = 5000;
const int kLocations = 5, kLevels = 10;

void BM_PlayerProfile(benchmark::State& state) {
  zvbench::UserFolder folder;
  if (!folder.Made()) return state.SkipWithError("no scratch folder");
  swtSettings settings;
  settings.createNewUser("Ann");
  clsPlayer player(nullptr, &settings);
  long sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < kPairs; ++i) {
      const int location = i % kLocations, level = (i / kLocations) % kLevels;
      if (i % 2 == 0) {
        player.setMoneySpendStore(location, level, i);
        sum += player.getMoneySpendStore(location, level);
      } else {
        player.setDorovLevel(location, level, i);
        sum += player.getDorovLevel(location, level);
      }
    }
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_PlayerProfile)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SettingsGetAndSet(benchmark::State& state) {
  zvbench::UserFolder folder;
  if (!folder.Made()) return state.SkipWithError("no scratch folder");
  swtSettings settings;
  settings.createNewUser("Ann");
  std::vector<swtString> keys;
  for (int i = 0; i < kPairs; ++i) {
    const int location = i % kLocations, level = (i / kLocations) % kLevels;
    keys.push_back(swtString::getFormatted(i % 2 == 0 ? "SETTING_MONEY_SPEND_STORE_%i_%i" : "SETTING_DOROV_%i_%i",
                                           location, level));
  }
  long sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < kPairs; ++i) {
      settings.setCurrentUserInt(keys[i], i);
      sum += settings.getCurrentUserInt(keys[i], 0);
    }
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SettingsGetAndSet)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  return zvbench::Main(
      argc, argv, {{"profile reads and writes / settings get and set", "BM_PlayerProfile", "BM_SettingsGetAndSet"}},
      [](const zvbench::RatioReporter& reporter) {
        std::printf("10,000 through the profile: %.1f ms (CPU %.1f); through the settings: %.1f ms (CPU %.1f)\n",
                    reporter.Time("BM_PlayerProfile"), reporter.CpuTime("BM_PlayerProfile"),
                    reporter.Time("BM_SettingsGetAndSet"), reporter.CpuTime("BM_SettingsGetAndSet"));
      });
}
