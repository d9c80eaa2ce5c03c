// The frame: one frame of the game's loop on a generated scene (the pointer's position to the
// session, its draw list composed, drawn by the renderer and presented: what Application::RunPass
// does when a frame is due), against a minimal loop drawing the same sprites and labels in the
// same order into the same window with nothing of the game around it. No frame-rate limit. The CPU
// time compared is the main thread's: the game's own work plus the GL driver's front end, what a
// frame costs the CPU on any machine. llvmpipe's rasteriser threads stand in for a GPU here; the
// whole process's CPU time, theirs included, is kept beside it as the counter process_cpu_us.
// Usage: vaelmoor-bench-frame --content=DIR [benchmark flags]
//   (DIR holds the frame-<N>-<own|shared> trees the generator writes)

#include <benchmark/benchmark.h>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/FrameMemory.hpp"
#include "app/GameWindow.hpp"
#include "app/Renderer.hpp"
#include "app/StoreLookup.hpp"
#include "assets/AssetStore.hpp"
#include "bench/PlainScene.hpp"
#include "content/Settings.hpp"
#include "play/DrawList.hpp"
#include "play/Session.hpp"

namespace fs = std::filesystem;

namespace {

// One scene's game, as the game composes it (a window, the store, a session, the renderer), and
// the floor's copy of what the game draws, made once and kept: the repetitions of all cases run
// interleaved.
struct FrameCase {
    std::unique_ptr<GameWindow> window;
    std::unique_ptr<AssetStore> store;
    std::unique_ptr<Session> session;
    std::unique_ptr<Renderer> renderer;
    DrawList frame;
    Vec2f mouse;
    PlainScene plain;
};

std::map<std::string, FrameCase> gCases;

double ProcessCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Per-frame counters: scene size, and the CPU time of every thread, the rasteriser's included.
void Report(benchmark::State& state, const FrameCase& c, double processStart) {
    state.counters["sprites"] = static_cast<double>(c.plain.sprites.size());
    state.counters["process_cpu_us"] = benchmark::Counter(
        (ProcessCpuMicroseconds() - processStart) / static_cast<double>(state.iterations()));
}

FrameCase& Prepare(const fs::path& tree) {
    FrameCase& c = gCases[tree.string()];
    if (c.window) {
        return c;
    }
    c.window = std::make_unique<GameWindow>();
    c.window->Sfml().setFramerateLimit(0);
    c.window->Sfml().setVerticalSyncEnabled(false);
    c.store = std::make_unique<AssetStore>();
    c.store->LoadAll(tree / "Assets", DefaultSettings());
    KeepFrameMemory();  // as the game does once it has loaded
    c.session = std::make_unique<Session>(ScenesOf(*c.store), TextureSizesOf(*c.store));
    c.session->Start();
    c.renderer = std::make_unique<Renderer>(*c.store);
    // The mouse rests on the first button, so one hover sprite is shown in its place.
    const sf::Vector2i mouse = FirstButtonCentre(*c.session, *c.store);
    c.mouse = {static_cast<float>(mouse.x), static_cast<float>(mouse.y)};
    c.session->Handle(Input::PointerMoved(c.mouse));
    c.plain = CopyShownScene(*c.session, *c.store, c.window->Sfml().getSize());
    return c;
}

void FrameOurs(benchmark::State& state, const fs::path& tree) {
    FrameCase& c = Prepare(tree);
    const double processStart = ProcessCpuMicroseconds();
    for (auto _ : state) {
        c.session->Handle(Input::PointerMoved(c.mouse));
        c.session->Compose(c.frame);
        c.renderer->Draw(c.frame, c.window->Target());
        c.window->Present(c.session->version());
    }
    Report(state, c, processStart);
}

// The floor: the same background, sprites and labels as plain SFML draws. Without the sprites,
// what every frame of the scene costs besides them, the same for the game and the floor (clear,
// background, labels, present): the report takes it off both to compare the sprites alone.
void PlainFrames(benchmark::State& state, const fs::path& tree, bool withSprites) {
    FrameCase& c = Prepare(tree);
    sf::RenderWindow& window = c.window->Sfml();
    const std::size_t spriteCount = withSprites ? c.plain.sprites.size() : 0;
    const double processStart = ProcessCpuMicroseconds();
    for (auto _ : state) {
        DrawPlainScene(window, c.plain, spriteCount);
        window.display();
    }
    Report(state, c, processStart);
}

void FrameFloor(benchmark::State& state, const fs::path& tree) {
    PlainFrames(state, tree, true);
}

void FrameFixed(benchmark::State& state, const fs::path& tree) {
    PlainFrames(state, tree, false);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    fs::path content;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--content=", 0) == 0) {
            content = arg.substr(10);
        } else {
            std::cerr << "vaelmoor-bench-frame: unknown argument " << arg << '\n';
            return 2;
        }
    }
    if (content.empty()) {
        std::cerr << "usage: vaelmoor-bench-frame --content=DIR [benchmark flags]\n";
        return 2;
    }
    // Cases by size, then layout: frame/<own|shared>/<sprites>/<ours|floor|fixed>.
    const std::regex treeName(R"(frame-(\d+)-(own|shared))");
    std::map<std::pair<std::string, int>, fs::path> trees;
    for (const fs::directory_entry& entry : fs::directory_iterator(content)) {
        std::smatch match;
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, match, treeName)) {
            trees[{match[2], std::stoi(match[1])}] = entry.path();
        }
    }
    for (const auto& [key, tree] : trees) {
        const std::string prefix = "frame/" + key.first + "/" + std::to_string(key.second) + "/";
        // Iterations are counted in wall time, which presenting to Xvfb makes several times the
        // CPU time; the report still compares the CPU times (cpu_time in the JSON output).
        benchmark::RegisterBenchmark((prefix + "ours").c_str(), FrameOurs, tree)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((prefix + "floor").c_str(), FrameFloor, tree)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        if (key.first == "shared") {
            benchmark::RegisterBenchmark((prefix + "fixed").c_str(), FrameFixed, tree)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gCases.clear();  // the games close their windows before SFML's globals go
    return 0;
}
