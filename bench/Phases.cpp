// Start-up, phase by phase: where the time to the main menu's first frame goes, in the game and in
// its floor (an empty window, the serial SFML loaders over the same files, one display), each a
// fresh process as in vaelmoor-bench-startup. The game's phases are those of its constructor and
// main, called one by one: the window, the loading image, each kind's loader as LoadAll calls
// them, the start scene with its track, the first frame's glyphs, then its drawing and present.
// Per phase: wall time, the main thread's CPU, the whole process's CPU (so the workers' share
// shows), minor page faults, and the resident memory at its end. "exec" is from the parent's
// spawn to main: loading the program and its libraries.
// Usage: vaelmoor-bench-phases --root=DIR [--runs=N] [--log=FILE]   (DIR holds Assets/)
// Prints JSON: {"root": ..., "game": [run, ...], "floor": [...]}, each run a list of
// {"phase", "ms", "thread_cpu_ms", "cpu_ms", "faults", "rss_kb"}; and a table of medians on
// standard error.

#include <sys/resource.h>
#include <time.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Mouse.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Display.hpp"
#include "app/GameWindow.hpp"
#include "app/HugePageHeap.hpp"
#include "app/LoadingScreen.hpp"
#include "app/MusicPlayer.hpp"
#include "app/Renderer.hpp"
#include "app/ShellOutlet.hpp"
#include "app/StoreLookup.hpp"
#include "assets/AssetStore.hpp"
#include "bench/Child.hpp"
#include "bench/Floor.hpp"
#include "content/Files.hpp"
#include "play/DrawList.hpp"
#include "play/Session.hpp"
#include "scenes/FixedNames.hpp"

// Last: Xlib's macros (None, Status) would break the SFML headers.
#include <X11/Xlib.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

double Ms(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Marks the end of each phase with what it cost since the previous mark.
class PhaseClock {
public:
    // spawnMs: the parent's CLOCK_MONOTONIC when it spawned this process.
    explicit PhaseClock(double spawnMs) : wall_(spawnMs) {
        Mark("exec");  // to here: no thread or process CPU to split, both start at zero
    }
    void Mark(const char* phase) {
        const double wall = Ms(CLOCK_MONOTONIC), thread = Ms(CLOCK_THREAD_CPUTIME_ID),
                     process = Ms(CLOCK_PROCESS_CPUTIME_ID);
        const long faults = MinorFaults();
        phases_.push_back({{"phase", phase},
                           {"ms", wall - wall_},
                           {"thread_cpu_ms", thread - thread_},
                           {"cpu_ms", process - process_},
                           {"faults", faults - faults_},
                           {"rss_kb", ResidentKb()}});
        wall_ = wall;
        thread_ = thread;
        process_ = process;
        faults_ = faults;
    }
    // A phase made of pieces measured elsewhere (the floor's decoding and uploading, which
    // alternate file by file).
    void Add(const char* phase, double ms, double cpuMs) {
        phases_.push_back({{"phase", phase},
                           {"ms", ms},
                           {"thread_cpu_ms", cpuMs},
                           {"cpu_ms", cpuMs},
                           {"faults", 0},
                           {"rss_kb", ResidentKb()}});
    }
    [[noreturn]] void Report() { ReportToParentAndExit(phases_.dump()); }

private:
    double wall_, thread_ = 0, process_ = 0;
    long faults_ = 0;
    json phases_ = json::array();
};

// The phase of the game's start-up that loads kind.
const char* GamePhase(AssetKind kind) {
    switch (kind) {
        case AssetKind::kImage:
            return "images";
        case AssetKind::kSound:
            return "sounds";
        case AssetKind::kMusic:
            return "tracks";
        case AssetKind::kFont:
            return "fonts";
        case AssetKind::kText:
            return "texts";
        case AssetKind::kScene:
            return "scenes";
    }
    return "";
}

// The floor's: texts and scene files are both read whole, nothing more.
std::string FloorPhase(AssetKind kind) {
    switch (kind) {
        case AssetKind::kImage:
        case AssetKind::kSound:
        case AssetKind::kMusic:
        case AssetKind::kFont:
            return GamePhase(kind);
        case AssetKind::kText:
        case AssetKind::kScene:
            return "texts and scenes (read only)";
    }
    return "";
}

// The game's start-up, as Application's constructor and main do it, a phase at a time, with the
// same parts: the window, the loading screen, LoadAll (a phase per kind), the session and the
// music player, the renderer.
[[noreturn]] void RunGame(const fs::path& root, PhaseClock& clock) {
    Settings settings = DefaultSettings();
    settings["ExecLocation"] = (root / "x").string();
    UseHugePagesForTextures();  // as main does
    if (const std::string why = WhyNoDisplay(); !why.empty()) {
        throw std::runtime_error(why);
    }
    const fs::path assets = AssetRoot(settings["ExecLocation"]);
    GameWindow window;
    clock.Mark("window");

    ShowLoadingScreen(window.Sfml(), assets);
    clock.Mark("loading image");

    AssetStore store;
    store.LoadAll(assets, settings, AssetStore::Audio::kLoad, nullptr,
                  [&clock](AssetKind kind) { clock.Mark(GamePhase(kind)); });

    // The constructor's start step, carried out as Application carries it.
    Session session(ScenesOf(store), TextureSizesOf(store));
    MusicPlayer music(store.audio);
    ShellOutlet outlet(&music, &window);
    CarryOut(session.Start(), outlet);
    clock.Mark("start scene and track");

    // What binding the first frame's texts in the renderer does first: their glyphs rasterised
    // and put on the font's page texture, which the renderer then finds there.
    for (const SceneTextBox& box : session.scene().textboxes) {
        if (const sf::Font* font = FindFont(store, box.fontId)) {
            sf::Text(sf::String::fromUtf32(box.text.begin(), box.text.end()), *font, box.size)
                .getLocalBounds();
        }
    }
    clock.Mark("first frame: glyphs");
    Renderer renderer(store);
    DrawList frame;
    while (const std::optional<Input> input = window.NextInput()) {
        session.Handle(*input);
    }
    session.Compose(frame);
    renderer.Draw(frame, window.Target());
    window.Present(session.version());
    clock.Mark("first frame: draw and present");
    clock.Report();
}

// The floor's images: each texture's loadFromFile split in its two halves, the image decode and
// the texture made from it, which is what loadFromFile does inside.
void LoadImagesInHalves(const std::vector<PackFile>& files, FloorStore& store, PhaseClock& clock) {
    double decodeMs = 0, decodeCpu = 0, uploadMs = 0, uploadCpu = 0;
    for (const PackFile& file : files) {
        const double w0 = Ms(CLOCK_MONOTONIC), c0 = Ms(CLOCK_THREAD_CPUTIME_ID);
        sf::Image image;
        const bool decoded = image.loadFromFile(file.path);
        const double w1 = Ms(CLOCK_MONOTONIC), c1 = Ms(CLOCK_THREAD_CPUTIME_ID);
        sf::Texture& texture = store.textures.emplace_back();
        if (decoded) {
            texture.loadFromImage(image);
        }
        decodeMs += w1 - w0;
        decodeCpu += c1 - c0;
        uploadMs += Ms(CLOCK_MONOTONIC) - w1;
        uploadCpu += Ms(CLOCK_THREAD_CPUTIME_ID) - c1;
    }
    clock.Mark(GamePhase(AssetKind::kImage));
    clock.Add("images: decode (part of images)", decodeMs, decodeCpu);
    clock.Add("images: textures (part of images)", uploadMs, uploadCpu);
    clock.Mark("-");  // restarts the counts after the parts
}

// The floor, as vaelmoor-bench-startup's: an empty window, the serial loaders, one display.
[[noreturn]] void RunFloor(const fs::path& root, PhaseClock& clock) {
    sf::RenderWindow window(sf::VideoMode(1280, 720, 32), "Vaelmoor", sf::Style::Close,
                            sf::ContextSettings());
    clock.Mark("window");
    const std::vector<PackFile> files = ListPack(root / "Assets");
    clock.Mark("list");
    FloorStore store;
    std::size_t next = 0;
    auto run = [&](AssetKind kind) {
        const std::size_t begin = next;
        while (next < files.size() && files[next].kind == kind) {
            ++next;
        }
        return std::vector<PackFile>(files.begin() + static_cast<long>(begin),
                                     files.begin() + static_cast<long>(next));
    };
    for (std::size_t k = 0; k < kKindCount; ++k) {
        const AssetKind kind = kKinds[k];
        if (kind == AssetKind::kImage) {
            LoadImagesInHalves(run(kind), store, clock);
            continue;
        }
        LoadSerially(run(kind), store);
        // Kinds the floor reads alike are one phase.
        const std::string phase = FloorPhase(kind);
        if (k + 1 == kKindCount || FloorPhase(kKinds[k + 1]) != phase) {
            clock.Mark(phase.c_str());
        }
    }
    window.clear(sf::Color::Black);
    window.display();
    clock.Mark("first frame: draw and present");
    clock.Report();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

// Per role, per phase in the order first seen: the medians of the runs.
void PrintTable(const json& result) {
    for (const char* role : {"game", "floor"}) {
        std::vector<std::string> order;
        std::map<std::string, std::map<std::string, std::vector<double>>> values;
        std::vector<double> totals;
        for (const json& run : result.at(role)) {
            double total = 0;
            for (const json& phase : run) {
                const std::string name = phase.at("phase");
                if (values.find(name) == values.end()) {
                    order.push_back(name);
                }
                for (const char* field : {"ms", "thread_cpu_ms", "cpu_ms", "faults", "rss_kb"}) {
                    values[name][field].push_back(phase.at(field).get<double>());
                }
                if (name.find("(part of") == std::string::npos &&
                    name.find("(not a phase)") == std::string::npos) {
                    total += phase.at("ms").get<double>();
                }
            }
            totals.push_back(total);
        }
        std::fprintf(stderr, "%s (medians of %zu runs)\n", role, totals.size());
        std::fprintf(stderr, "  %-38s %9s %9s %9s %9s %8s\n", "phase", "wall ms", "min ms",
                     "main CPU", "all CPU", "RSS MiB");
        for (const std::string& name : order) {
            if (name == "-") {
                continue;
            }
            auto& v = values[name];
            std::fprintf(stderr, "  %-38s %9.1f %9.1f %9.1f %9.1f %8.1f\n", name.c_str(),
                         Median(v["ms"]), *std::min_element(v["ms"].begin(), v["ms"].end()),
                         Median(v["thread_cpu_ms"]), Median(v["cpu_ms"]),
                         Median(v["rss_kb"]) / 1024);
        }
        std::fprintf(stderr, "  %-38s %9.1f %9.1f\n", "total", Median(totals),
                     *std::min_element(totals.begin(), totals.end()));
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string role, log = "/dev/null";
    fs::path root;
    double spawnMs = 0;
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--child=", 0) == 0) {
            role = arg.substr(8);
        } else if (arg.rfind("--spawned=", 0) == 0) {
            spawnMs = std::stod(arg.substr(10));
        } else if (arg.rfind("--root=", 0) == 0) {
            root = arg.substr(7);
        } else if (arg.rfind("--runs=", 0) == 0) {
            runs = std::stoi(arg.substr(7));
        } else if (arg.rfind("--log=", 0) == 0) {
            log = arg.substr(6);
        } else {
            root.clear();
            break;
        }
    }
    if (root.empty() || runs < 1) {
        std::cerr << "usage: vaelmoor-bench-phases --root=DIR [--runs=N] [--log=FILE]\n";
        return 2;
    }
    try {
        if (!role.empty()) {
            PhaseClock clock(spawnMs);
            if (role == "game") {
                RunGame(root, clock);
            }
            RunFloor(root, clock);
        }
        // Keeps the X server up between one child and the next (see vaelmoor-bench-startup).
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr) {
            throw std::runtime_error("cannot open the X display");
        }
        json result = {{"root", root.string()}, {"game", json::array()}, {"floor", json::array()}};
        WarmFileCache(ListPack(root / "Assets"));
        const char* roles[] = {"game", "floor"};
        for (int run = 0; run < runs; ++run) {
            for (int k = 0; k < 2; ++k) {
                const char* r = roles[(run + k) % 2];
                char spawned[64];
                std::snprintf(spawned, sizeof spawned, "--spawned=%.6f", Ms(CLOCK_MONOTONIC));
                const ChildReport report =
                    RunChild({std::string("--child=") + r, "--root=" + root.string(), spawned},
                             std::string("the ") + r + " run on " + root.string(), log);
                json phases = json::parse(report.message);
                std::ifstream loadavg("/proc/loadavg");
                double load = 0;
                loadavg >> load;
                phases.push_back({{"phase", "load average (not a phase)"},
                                  {"ms", load},
                                  {"thread_cpu_ms", 0},
                                  {"cpu_ms", 0},
                                  {"faults", 0},
                                  {"rss_kb", 0}});
                result[r].push_back(phases);
            }
        }
        XCloseDisplay(display);
        PrintTable(result);
        std::cout << result.dump(1) << '\n';
    } catch (const std::exception& error) {
        std::cerr << "vaelmoor-bench-phases: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
