// Start-up: from process start to the main menu's first displayed frame, and the peak resident
// memory by then, for the game and for its floor (an empty window, the serial decode of the same
// files, one display). Each measurement is a fresh process: this program spawns itself in a
// child role, times until the child writes to a pipe, and reads the child's peak memory from it.
// Usage: vaelmoor-bench-startup --root=DIR [--runs=N] [--log=FILE]   (DIR holds Assets/)
// Prints JSON: {"game": {"ms": [...], "rss_kb": [...], "load_rss_kb": [...]}, "floor": {...},
// "drawing-floor": {...}} (rss_kb: the peak by the first frame; load_rss_kb: the peak once
// everything is loaded, before the first frame is drawn; drawing-floor: the floor drawing one of
// its textures before its display).

#include <sys/resource.h>

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Window/Mouse.hpp>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Application.hpp"
#include "app/Display.hpp"
#include "app/HugePageHeap.hpp"
#include "bench/Child.hpp"
#include "bench/Floor.hpp"

// Last: Xlib's macros (None, Status) would break the SFML headers.
#include <X11/Xlib.h>

namespace fs = std::filesystem;

namespace {

// The peak resident memory of this process so far, in KiB.
long PeakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Tells the parent the frame is on screen, with the peak resident memory so far and the peak
// once loading was done, and ends.
[[noreturn]] void ReportPeakMemory(long loadedKb) {
    ReportToParentAndExit(std::to_string(PeakKb()) + " " + std::to_string(loadedKb) + "\n");
}

// What main does, up to the first frame of the main menu.
[[noreturn]] void RunGame(const fs::path& root) {
    Settings settings = DefaultSettings();
    settings["ExecLocation"] = (root / "x").string();
    UseHugePagesForTextures();  // as main does
    if (const std::string why = WhyNoDisplay(); !why.empty()) {
        throw std::runtime_error(why);
    }
    AppOptions options;
    options.trace = &std::cout;
    Application application(settings, AssetRoot(settings["ExecLocation"]), options);
    const long loadedKb = PeakKb();
    application.Initialize();
    application.RunPass();  // the first pass presents the first frame
    ReportPeakMemory(loadedKb);
}

// The floor: an empty window and the serial decode. With drawing, it also draws one loaded
// texture before its display: the first textured draw makes Mesa compile a shader, memory that
// any program showing an image pays and the empty window does not.
[[noreturn]] void RunFloor(const fs::path& root, bool drawing) {
    sf::RenderWindow window(sf::VideoMode(1280, 720, 32), "Vaelmoor", sf::Style::Close,
                            sf::ContextSettings());
    FloorStore store;
    LoadSerially(ListPack(root / "Assets"), store);
    const long loadedKb = PeakKb();
    window.clear(sf::Color::Black);
    if (drawing && !store.textures.empty()) {
        window.draw(sf::Sprite(store.textures.front()));
    }
    window.display();
    ReportPeakMemory(loadedKb);
}

struct Sample {
    double ms = 0;
    long rssKb = 0;
    long loadedRssKb = 0;
};

// Starts this program as a fresh process in the given role and waits for its first frame.
Sample Spawn(const std::string& role, const fs::path& root, const std::string& log) {
    const ChildReport report = RunChild({"--child=" + role, "--root=" + root.string()},
                                        "the " + role + " run on " + root.string(), log);
    std::size_t space = 0;
    const long rssKb = std::stol(report.message, &space);
    return {report.ms, rssKb, std::stol(report.message.substr(space))};
}

}  // namespace

int main(int argc, char** argv) {
    std::string role, log = "/dev/null";
    fs::path root;
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--child=", 0) == 0) {
            role = arg.substr(8);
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
        std::cerr << "usage: vaelmoor-bench-startup --root=DIR [--runs=N] [--log=FILE]\n";
        return 2;
    }
    try {
        if (role == "game") {
            RunGame(root);
        }
        if (role == "floor" || role == "drawing-floor") {
            RunFloor(root, role == "drawing-floor");
        }
        // An X server resets when its last client leaves and refuses connections meanwhile; a
        // connection held here keeps it up between one child and the next.
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr) {
            throw std::runtime_error("cannot open the X display");
        }
        nlohmann::json result = {{"root", root.string()}};
        const char* roles[] = {"game", "floor", "drawing-floor"};
        for (const char* r : roles) {
            result[r] = {{"ms", nlohmann::json::array()},
                         {"rss_kb", nlohmann::json::array()},
                         {"load_rss_kb", nlohmann::json::array()}};
        }
        // Files come from the cache for all; they take turns, and who goes first rotates every
        // round so none always follows another.
        WarmFileCache(ListPack(root / "Assets"));
        for (int run = 0; run < runs; ++run) {
            for (int k = 0; k < 3; ++k) {
                const char* r = roles[(run + k) % 3];
                Sample sample;
                try {
                    sample = Spawn(r, root, log);
                } catch (const std::runtime_error& error) {
                    // Said aloud, since a start-up that fails is a finding; one retry keeps a
                    // rare failure from costing the whole measurement.
                    std::cerr << "vaelmoor-bench-startup: " << error.what() << "; retrying\n";
                    result[r]["failures"] = result[r].value("failures", 0) + 1;
                    sample = Spawn(r, root, log);
                }
                result[r]["ms"].push_back(sample.ms);
                result[r]["rss_kb"].push_back(sample.rssKb);
                result[r]["load_rss_kb"].push_back(sample.loadedRssKb);
            }
        }
        XCloseDisplay(display);
        std::cout << result.dump(2) << '\n';
    } catch (const std::exception& error) {
        std::cerr << "vaelmoor-bench-startup: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
