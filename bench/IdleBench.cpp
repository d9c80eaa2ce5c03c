// Idle: what a game at rest costs the machine. After the main menu's first frame, nothing
// happens for a few seconds; the CPU time of the whole process (every thread: the main loop, the
// GL driver's rasteriser threads, the music's streaming and mixing threads) over that time, for
// the game's own main loop and for a bare loop that draws the same frame at 60 frames a second.
// Both run the same Application start-up, so both hold the same assets and play the same track
// of the scene: the loops alone differ. Each measurement is a fresh process, this program in a
// child role; the mouse pointer rests at the same place for every one. With --no-audio both start
// without audio (no track, no audio device): the loops' own cost, without the player's music.
// Usage: vaelmoor-bench-idle --root=DIR [--runs=N] [--seconds=S] [--no-audio] [--log=FILE]
//   (DIR holds Assets/)
// Prints JSON: {"root": DIR, "seconds": S, "audio": true|false, "game": {"cpu_ms": [...],
// "main_cpu_ms": [...], "wall_ms": [...], "frames": [...]}, "floor": {...}} (main_cpu_ms: the
// main thread alone).

#include <time.h>

#include <SFML/System/Clock.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Mouse.hpp>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Application.hpp"
#include "app/Display.hpp"
#include "app/StoreLookup.hpp"
#include "bench/Child.hpp"
#include "bench/PlainScene.hpp"

// Last: Xlib's macros (None, Status) would break the SFML headers.
#include <X11/Xlib.h>

namespace fs = std::filesystem;

namespace {

double CpuMilliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// What a loop cost from its start: CPU time of all threads and of this one, wall time, frames.
class Meter {
public:
    Meter()
        : process_(CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID)),
          main_(CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID)) {}
    sf::Time Elapsed() const { return wall_.getElapsedTime(); }
    // Tells the parent "<cpu ms> <main thread cpu ms> <wall ms> <frames>", and ends.
    [[noreturn]] void Report(unsigned long frames) const {
        const double wall = static_cast<double>(wall_.getElapsedTime().asMicroseconds()) / 1e3;
        std::ostringstream message;
        message << CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - process_ << ' '
                << CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - main_ << ' ' << wall << ' ' << frames
                << '\n';
        ReportToParentAndExit(message.str());
    }

private:
    double process_, main_;
    sf::Clock wall_;
};

// The game as main starts it, on the asset root's main menu.
std::unique_ptr<Application> StartGame(const fs::path& root, bool audio) {
    Settings settings = DefaultSettings();
    settings["ExecLocation"] = (root / "x").string();
    if (const std::string why = WhyNoDisplay(); !why.empty()) {
        throw std::runtime_error(why);
    }
    AppOptions options;
    options.trace = &std::cout;
    options.audio = audio;
    auto application =
        std::make_unique<Application>(settings, AssetRoot(settings["ExecLocation"]), options);
    application->Initialize();
    return application;
}

// The game's own main loop, from its first frame on.
[[noreturn]] void RunGame(const fs::path& root, bool audio, sf::Time duration) {
    const std::unique_ptr<Application> application = StartGame(root, audio);
    GameWindow& window = application->window();
    while (window.FramesPresented() == 0) {
        application->RunPass();
    }
    const unsigned long first = window.FramesPresented();
    const Meter meter;
    while (meter.Elapsed() < duration) {
        application->RunPass();
    }
    meter.Report(window.FramesPresented() - first);
}

// The bare loop: every event taken, the same frame drawn and presented every time, paced by the
// window's frame-rate limit of 60 that the game set.
[[noreturn]] void RunFloor(const fs::path& root, bool audio, sf::Time duration) {
    const std::unique_ptr<Application> application = StartGame(root, audio);
    sf::RenderWindow& window = application->window().Sfml();
    // The frame the game shows with the pointer where it is, by a session of the floor's own.
    Session shown(ScenesOf(application->assets()), TextureSizesOf(application->assets()));
    shown.Start();
    const sf::Vector2i mouse = sf::Mouse::getPosition(window);
    shown.Handle(Input::PointerMoved({static_cast<float>(mouse.x), static_cast<float>(mouse.y)}));
    const PlainScene plain = CopyShownScene(shown, application->assets(), window.getSize());
    DrawPlainScene(window, plain);
    window.display();
    unsigned long frames = 0;
    const Meter meter;
    while (meter.Elapsed() < duration) {
        sf::Event event;
        while (window.pollEvent(event)) {
        }
        DrawPlainScene(window, plain);
        window.display();
        ++frames;
    }
    meter.Report(frames);
}

}  // namespace

int main(int argc, char** argv) {
    std::string role, log = "/dev/null";
    fs::path root;
    int runs = 3;
    float seconds = 5;
    bool audio = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--child=", 0) == 0) {
            role = arg.substr(8);
        } else if (arg.rfind("--root=", 0) == 0) {
            root = arg.substr(7);
        } else if (arg.rfind("--runs=", 0) == 0) {
            runs = std::stoi(arg.substr(7));
        } else if (arg.rfind("--seconds=", 0) == 0) {
            seconds = std::stof(arg.substr(10));
        } else if (arg == "--no-audio") {
            audio = false;
        } else if (arg.rfind("--log=", 0) == 0) {
            log = arg.substr(6);
        } else {
            root.clear();
            break;
        }
    }
    if (root.empty() || runs < 1 || !(seconds > 0)) {
        std::cerr << "usage: vaelmoor-bench-idle --root=DIR [--runs=N] [--seconds=S] "
                     "[--no-audio] [--log=FILE]\n";
        return 2;
    }
    try {
        if (role == "game") {
            RunGame(root, audio, sf::seconds(seconds));
        }
        if (role == "floor") {
            RunFloor(root, audio, sf::seconds(seconds));
        }
        // Held for the whole run: it keeps the server up between one child and the next, and
        // puts the pointer back at one place before each.
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr) {
            throw std::runtime_error("cannot open the X display");
        }
        const Window rootWindow = DefaultRootWindow(display);
        nlohmann::json result = {{"root", root.string()}, {"seconds", seconds}, {"audio", audio}};
        const char* roles[] = {"game", "floor"};
        for (const char* r : roles) {
            for (const char* field : {"cpu_ms", "main_cpu_ms", "wall_ms", "frames"}) {
                result[r][field] = nlohmann::json::array();
            }
        }
        for (int run = 0; run < runs; ++run) {
            for (int k = 0; k < 2; ++k) {
                const char* r = roles[(run + k) % 2];  // who goes first alternates
                // Away from the window's edges, where it is for a player who just started it.
                XWarpPointer(display, 0, rootWindow, 0, 0, 0, 0, 640, 360);
                XSync(display, False);
                std::vector<std::string> args = {"--child=" + std::string(r),
                                                 "--root=" + root.string(),
                                                 "--seconds=" + std::to_string(seconds)};
                if (!audio) {
                    args.push_back("--no-audio");
                }
                const ChildReport report =
                    RunChild(args, std::string("the ") + r + " run on " + root.string(), log);
                std::istringstream fields(report.message);
                double cpu = 0, mainCpu = 0, wall = 0;
                unsigned long frames = 0;
                if (!(fields >> cpu >> mainCpu >> wall >> frames)) {
                    throw std::runtime_error(std::string("the ") + r +
                                             " run reported nonsense: " + report.message);
                }
                result[r]["cpu_ms"].push_back(cpu);
                result[r]["main_cpu_ms"].push_back(mainCpu);
                result[r]["wall_ms"].push_back(wall);
                result[r]["frames"].push_back(frames);
            }
        }
        XCloseDisplay(display);
        std::cout << result.dump(2) << '\n';
    } catch (const std::exception& error) {
        std::cerr << "vaelmoor-bench-idle: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
