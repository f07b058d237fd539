// Reads come from the in-memory cache and happen during fights; writes are one committed
// SQLite transaction each. These show how far apart the two are, and what a flush costs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/pref_store.h"

namespace {

// A scratch store file with a realistic number of keys, removed afterwards.
class BenchStore {
 public:
  explicit BenchStore(bool onDisk) {
    if (onDisk) {
      std::string pattern = (std::filesystem::temp_directory_path() / "cc-prefs-bench-XXXXXX");
      dir_ = ::mkdtemp(pattern.data());
      store_ = cc::PrefStore::Open((dir_ / "prefs.sqlite3").string());
    } else {
      store_ = cc::PrefStore::Open(":memory:");
    }
    for (int i = 0; i < 200; ++i) store_->SetInt("level" + std::to_string(i), i % 2);
    store_->SetFloat("CameraMovement", 1.f);
    store_->SetString("enemySpawned", "3;1;4;1;5;9;2;6");
  }
  ~BenchStore() {
    store_.reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  cc::PrefStore& operator*() { return *store_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<cc::PrefStore> store_;
};

void BM_GetIntHit(benchmark::State& state) {
  BenchStore store(true);
  for (auto _ : state) benchmark::DoNotOptimize((*store).GetInt("level150"));
}
BENCHMARK(BM_GetIntHit);

void BM_GetFloatAbsent(benchmark::State& state) {
  BenchStore store(true);
  for (auto _ : state) benchmark::DoNotOptimize((*store).GetFloat("pageShop", 1.f));
}
BENCHMARK(BM_GetFloatAbsent);

void BM_GetString(benchmark::State& state) {
  BenchStore store(true);
  for (auto _ : state) benchmark::DoNotOptimize((*store).GetString("enemySpawned"));
}
BENCHMARK(BM_GetString);

void BM_SetIntMemory(benchmark::State& state) {
  BenchStore store(false);
  int i = 0;
  for (auto _ : state) (*store).SetInt("topCombo", ++i);
}
BENCHMARK(BM_SetIntMemory);

void BM_SetIntFile(benchmark::State& state) {
  BenchStore store(true);
  int i = 0;
  for (auto _ : state) (*store).SetInt("topCombo", ++i);
}
BENCHMARK(BM_SetIntFile);

void BM_SetFloatAndFlushFile(benchmark::State& state) {
  BenchStore store(true);
  float v = 0.f;
  for (auto _ : state) {
    (*store).SetFloat("SFXVolumeSetting", v += 0.01f);
    (*store).Flush();
  }
}
BENCHMARK(BM_SetFloatAndFlushFile)->Unit(benchmark::kMicrosecond);

}  // namespace
