// Cost of the preference store's operations on a real file: a read (memory only), a set (written
// into the open transaction) and a set followed by a flush (a committed, synced transaction, as
// every named setter of the game does).
//
//   build/release/bench/PrefStoreBench [--benchmark_filter=...]
//   LANESPLIT_BENCH_DIR=/some/disk/dir picks where the file goes (default: the temp folder)

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/storage/PrefStore.h"

namespace {

std::filesystem::path BenchDir() {
    const char* env = std::getenv("LANESPLIT_BENCH_DIR");
    std::filesystem::path base = env && *env ? env : std::filesystem::temp_directory_path();
    return base / ("lanesplit-prefbench-" + std::to_string(::getpid()));
}

struct StoreFile {
    std::filesystem::path dir = BenchDir();
    std::unique_ptr<engine::PrefStore> store;
    StoreFile() {
        std::filesystem::remove_all(dir);
        store = engine::PrefStore::Open(dir);
        for (int i = 0; i < 64; ++i) store->SetInt("bike_" + std::to_string(i), i % 2);
        store->Flush();
    }
    ~StoreFile() {
        store.reset();
        std::filesystem::remove_all(dir);
    }
};

void Read(benchmark::State& state) {
    StoreFile f;
    int sum = 0;
    for (auto _ : state) benchmark::DoNotOptimize(sum += f.store->GetInt("bike_17", 0));
}
BENCHMARK(Read);

void Set(benchmark::State& state) {
    StoreFile f;
    int i = 0;
    for (auto _ : state) f.store->SetInt("numOfCoins", ++i);
    f.store->Flush();
}
BENCHMARK(Set);

void SetAndFlush(benchmark::State& state) {
    StoreFile f;
    int i = 0;
    for (auto _ : state) {
        f.store->SetInt("numOfCoins", ++i);
        f.store->Flush();
    }
}
BENCHMARK(SetAndFlush)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
