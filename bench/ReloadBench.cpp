// The live preview: from the save of one scene file to its new frame on screen, against a full
// LoadAll of the same pack. The save is atomic (written beside the file, renamed over it), the
// scene is the one on show, and its background changes, so the new frame differs.
// Usage: vaelmoor-bench-reload --pack=DIR [benchmark flags]   (DIR holds Assets/)

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "assets/AssetStore.hpp"
#include "bench/Floor.hpp"
#include "bench/PackArgument.hpp"
#include "content/Settings.hpp"
#include "tools/preview/Preview.hpp"

namespace fs = std::filesystem;

namespace {

fs::path gPack;
const std::string kScene = "Scenes/level_003";
std::unique_ptr<PreviewSession> gSession;
std::ostringstream gOutput;  // the preview's reports and findings: not the benchmark's
std::string gText;           // the scene file, and its other version
std::string gOther;
bool gFlip = false;

fs::path SceneFile() {
    return gPack / "Assets" / (kScene + ".json");
}

// Saves the scene as an editor does, with its background the other of two.
void Save() {
    gFlip = !gFlip;
    const fs::path file = SceneFile();
    const fs::path temporary = file.string() + ".tmp";
    std::ofstream(temporary, std::ios::binary) << (gFlip ? gOther : gText);
    fs::rename(temporary, file);
}

// Until the watcher has settled and the check after the last reload ran: not timed.
void Quiet() {
    std::this_thread::sleep_for(std::chrono::milliseconds(130));
    for (int i = 0; i < 3; ++i) {
        gSession->Pass();
    }
}

// Save, reload what changed, and present the frame: the reload's own cost.
void ReloadOurs(benchmark::State& state) {
    for (auto _ : state) {
        Save();
        gSession->Reload(false);
        const unsigned long before = gSession->window().FramesPresented();
        gSession->Play();
        if (gSession->window().FramesPresented() == before) {
            state.SkipWithError("the reload presented no frame");
            break;
        }
        state.PauseTiming();
        Quiet();
        state.ResumeTiming();
    }
}

// The same, found by the watcher: its 100 ms of quiet included.
void ReloadWithWatcher(benchmark::State& state) {
    for (auto _ : state) {
        Save();
        const unsigned reloads = gSession->reloads();
        while (gSession->reloads() == reloads) {
            gSession->Pass();
        }
        gSession->Play();  // the new frame
        state.PauseTiming();
        Quiet();
        state.ResumeTiming();
    }
}

void LoadEverything(benchmark::State& state) {
    const Settings settings = DefaultSettings();
    for (auto _ : state) {
        auto store = std::make_unique<AssetStore>();
        store->LoadAll(gPack / "Assets", settings);
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    gPack = PackArgument(argc, argv, "vaelmoor-bench-reload");
    if (gPack.empty()) {
        return 2;
    }
    {
        std::ifstream in(SceneFile(), std::ios::binary);
        gText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string key = "\"background\": \"";
    const std::size_t at = gText.find(key);
    if (at == std::string::npos) {
        std::cerr << "vaelmoor-bench-reload: " << SceneFile().string() << " has no background\n";
        return 1;
    }
    gOther = gText;
    const std::size_t id = at + key.size();
    gOther.replace(id, gOther.find('"', id) - id, "Backgrounds/bg_001");
    WarmFileCache(ListPack(gPack / "Assets"));
    gSession = std::make_unique<PreviewSession>(gPack / "Assets", kScene, gOutput, gOutput);
    Quiet();
    for (auto [name, function] : {std::pair{"reload/ours", &ReloadOurs},
                                  {"reload/loadall", &LoadEverything},
                                  {"reload/with_watcher", &ReloadWithWatcher}}) {
        benchmark::RegisterBenchmark(name, function)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(5);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::ofstream(SceneFile(), std::ios::binary) << gText;
    gSession.reset();
    return 0;
}
