// Input to frame: from the X pointer moving onto a button to the frame that shows it lit being
// presented, for the game's main loop (Application::RunPass, which draws only when the picture
// changes) and for a bare loop that takes its events, reads the mouse, draws and presents every
// frame at 60 frames a second. The pointer is moved by a connection of this program's own
// (XWarpPointer) from a second thread, at a random moment of the loop's frame period: the
// delays of the repetitions are spread evenly over one period, and both loops get the same ones,
// shuffled, so that the wait for the next look at the mouse is shared out alike. Before each
// motion the pointer is taken off the buttons and the loop runs for a tenth of a second.
// Repetitions of the two loops are interleaved in random order, in one window. The clock stops
// when the frame has been handed to the X server: after RunPass for the game (whose present does
// not wait then, its last frame being long enough ago); for the bare loop, between its present
// and its wait for the next frame time, which it keeps itself the way SFML's frame-rate limit
// does.
// Usage: vaelmoor-bench-input --root=DIR [--repetitions=N] [--seed=N]   (DIR holds Assets/)
// Prints JSON: {"root": DIR, "game": {"ms": [...]}, "floor": {"ms": [...]}}.

#include <SFML/System/Clock.hpp>
#include <SFML/System/Sleep.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/Window/Mouse.hpp>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Application.hpp"
#include "app/StoreLookup.hpp"
#include "bench/PlainScene.hpp"

// Last: Xlib's macros (None, Status) would break the SFML headers.
#include <X11/Xlib.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const sf::Time kFrameTime = sf::seconds(1.f / 60.f);
const sf::Time kQuiet = sf::milliseconds(100);
const sf::Time kTimeout = sf::seconds(3);

// What one pass of a loop did: whether it presented a frame, whether that frame shows the first
// button lit, and when it was presented.
struct Pass {
    bool presented = false;
    bool lit = false;
    Clock::time_point at;
};
using Loop = std::function<Pass()>;

// Moves the pointer over the game's window from a thread of its own, on a connection of its own.
class Pointer {
public:
    explicit Pointer(sf::WindowHandle window) : display_(XOpenDisplay(nullptr)), window_(window) {
        if (display_ == nullptr) {
            throw std::runtime_error("cannot open the X display");
        }
    }
    ~Pointer() { XCloseDisplay(display_); }
    Pointer(const Pointer&) = delete;
    Pointer& operator=(const Pointer&) = delete;

    // Moves the pointer to a point of the window now; returns once the server has done it.
    void MoveNow(sf::Vector2i to) {
        XWarpPointer(display_, 0, window_, 0, 0, 0, 0, to.x, to.y);
        XSync(display_, False);
    }
    // Moves it after delay, from another thread; the future holds the moment the motion was sent.
    std::future<Clock::time_point> MoveAfter(sf::Time delay, sf::Vector2i to) {
        return std::async(std::launch::async, [this, delay, to] {
            sf::sleep(delay);
            const Clock::time_point sent = Clock::now();
            MoveNow(to);
            return sent;
        });
    }

private:
    Display* display_;
    sf::WindowHandle window_;
};

// Runs passes until one presents a frame whose button state is lit; returns that pass.
Pass RunUntilPresented(const Loop& loop, bool lit) {
    const sf::Clock clock;
    while (clock.getElapsedTime() < kTimeout) {
        const Pass pass = loop();
        if (pass.presented && pass.lit == lit) {
            return pass;
        }
    }
    throw std::runtime_error(std::string("no frame with the button ") + (lit ? "lit" : "unlit") +
                             " within " + std::to_string(kTimeout.asSeconds()) + " s");
}

// One measurement: the pointer off the buttons and the frame showing it, a tenth of a second of
// quiet, then the motion onto the button after delay; milliseconds to the lit frame.
double MeasureOnce(const Loop& loop, Pointer& pointer, sf::Vector2i on, sf::Vector2i off,
                   sf::Time delay) {
    pointer.MoveNow(off);
    RunUntilPresented(loop, false);
    const sf::Clock quiet;
    while (quiet.getElapsedTime() < kQuiet) {
        loop();
    }
    std::future<Clock::time_point> sent = pointer.MoveAfter(delay, on);
    const Pass lit = RunUntilPresented(loop, true);
    return std::chrono::duration<double, std::milli>(lit.at - sent.get()).count();
}

}  // namespace

int main(int argc, char** argv) {
    fs::path root;
    int repetitions = 60;
    unsigned seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--root=", 0) == 0) {
            root = arg.substr(7);
        } else if (arg.rfind("--repetitions=", 0) == 0) {
            repetitions = std::stoi(arg.substr(14));
        } else if (arg.rfind("--seed=", 0) == 0) {
            seed = static_cast<unsigned>(std::stoul(arg.substr(7)));
        } else {
            root.clear();
            break;
        }
    }
    if (root.empty() || repetitions < 1) {
        std::cerr << "usage: vaelmoor-bench-input --root=DIR [--repetitions=N] [--seed=N]\n";
        return 2;
    }
    try {
        // Two threads talk to the X server, each on its own connection.
        if (XInitThreads() == 0) {
            throw std::runtime_error("Xlib cannot serve threads");
        }
        Application app(DefaultSettings(), root / "Assets");
        app.Initialize();
        GameWindow& gameWindow = app.window();
        sf::RenderWindow& window = gameWindow.Sfml();
        // The frames the game shows, lit and unlit, by a session of the floor's own.
        Session shown(ScenesOf(app.assets()), TextureSizesOf(app.assets()));
        shown.Start();
        const sf::Vector2i on = FirstButtonCentre(shown, app.assets());
        const sf::Vector2i off = PointOffButtons(shown);
        const PlainScene unlit = CopyShownScene(shown, app.assets(), window.getSize());
        shown.Handle(Input::PointerMoved({static_cast<float>(on.x), static_cast<float>(on.y)}));
        const PlainScene lit = CopyShownScene(shown, app.assets(), window.getSize());
        const sf::FloatRect button = FirstButtonBounds(shown, app.assets());
        Pointer pointer(window.getSystemHandle());

        const Loop game = [&app, &gameWindow] {
            const unsigned long before = gameWindow.FramesPresented();
            app.RunPass();
            return Pass{gameWindow.FramesPresented() != before, app.session().hover().front(),
                        Clock::now()};
        };
        sf::Clock sinceFrame;
        const Loop floor = [&] {
            sf::Event event;
            while (window.pollEvent(event)) {
            }
            const sf::Vector2i mouse = sf::Mouse::getPosition(window);
            const bool hovered =
                button.contains(static_cast<float>(mouse.x), static_cast<float>(mouse.y));
            DrawPlainScene(window, hovered ? lit : unlit);
            window.display();
            const Pass pass{true, hovered, Clock::now()};
            sf::sleep(kFrameTime - sinceFrame.getElapsedTime());
            sinceFrame.restart();
            return pass;
        };

        // Delays spread evenly over one frame period, each at a random place of its share; both
        // loops get the same ones, each in an order of its own, and take turns in random order.
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> within(0.f, 1.f);
        std::vector<sf::Time> gameDelays;
        for (int k = 0; k < repetitions; ++k) {
            gameDelays.push_back(kFrameTime * ((static_cast<float>(k) + within(random)) /
                                               static_cast<float>(repetitions)));
        }
        std::vector<sf::Time> floorDelays = gameDelays;
        std::shuffle(gameDelays.begin(), gameDelays.end(), random);
        std::shuffle(floorDelays.begin(), floorDelays.end(), random);
        std::vector<int> turns(static_cast<std::size_t>(repetitions) * 2, 0);
        std::fill(turns.begin(), turns.begin() + repetitions, 1);  // 1: the game's turn
        std::shuffle(turns.begin(), turns.end(), random);

        nlohmann::json result = {{"root", root.string()},
                                 {"game", {{"ms", nlohmann::json::array()}}},
                                 {"floor", {{"ms", nlohmann::json::array()}}}};
        std::size_t gameDone = 0, floorDone = 0;
        for (const int gameTurn : turns) {
            // The bare loop keeps its pace itself (see the top); the game has its own limit.
            window.setFramerateLimit(gameTurn ? 60 : 0);
            sinceFrame.restart();
            if (gameTurn) {
                result["game"]["ms"].push_back(
                    MeasureOnce(game, pointer, on, off, gameDelays[gameDone++]));
            } else {
                result["floor"]["ms"].push_back(
                    MeasureOnce(floor, pointer, on, off, floorDelays[floorDone++]));
            }
        }
        std::cout << result.dump(2) << '\n';
    } catch (const std::exception& error) {
        std::cerr << "vaelmoor-bench-input: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
