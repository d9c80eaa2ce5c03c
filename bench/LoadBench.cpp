// Loading: the game's AssetStore::LoadAll on a pack against the serial floor, the same files
// handed one by one to SFML's own loaders. Wall-clock time is what the player waits; CPU time of
// the whole process is reported beside it.
// Usage: vaelmoor-bench-load --pack=DIR [benchmark flags]   (DIR holds Assets/)

#include <benchmark/benchmark.h>
#include <SFML/Window/Context.hpp>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/HugePageHeap.hpp"
#include "assets/AssetStore.hpp"
#include "bench/Floor.hpp"
#include "bench/PackArgument.hpp"
#include "content/Settings.hpp"

namespace fs = std::filesystem;

namespace {

fs::path gPack;

void LoadOurs(benchmark::State& state) {
    Settings settings = DefaultSettings();
    settings["ExecLocation"] = (gPack / "x").string();
    for (auto _ : state) {
        auto store = std::make_unique<AssetStore>();
        store->LoadAll(settings);
        state.PauseTiming();  // tearing down is not part of the wait
        store.reset();
        state.ResumeTiming();
    }
}

void LoadFloor(benchmark::State& state) {
    const std::vector<PackFile> files = ListPack(gPack / "Assets");
    for (auto _ : state) {
        auto store = std::make_unique<FloorStore>();
        LoadSerially(files, *store);
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    gPack = PackArgument(argc, argv, "vaelmoor-bench-load");
    if (gPack.empty()) {
        return 2;
    }
    // The game's allocator policy, as its main sets it.
    UseHugePagesForTextures();
    // Textures need a GL context; made here, outside every timing.
    sf::Context context;
    WarmFileCache(ListPack(gPack / "Assets"));
    for (auto [name, function] : {std::pair{"load/ours", &LoadOurs}, {"load/floor", &LoadFloor}}) {
        benchmark::RegisterBenchmark(name, function)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MeasureProcessCPUTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
