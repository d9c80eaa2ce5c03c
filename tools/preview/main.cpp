// vaelmoor-preview: plays an asset tree as the game does, and shows every change saved to it.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/Display.hpp"
#include "app/HugePageHeap.hpp"
#include "app/StopSignals.hpp"
#include "assets/AssetStore.hpp"
#include "content/Files.hpp"
#include "scenes/FixedNames.hpp"
#include "tools/preview/Preview.hpp"

namespace {

constexpr char kUsage[] =
    "usage: vaelmoor-preview [--scene SCENE_ID] [ASSETS_DIR]\n"
    "Plays the asset tree (default: the Assets folder beside this program) in the game's window,\n"
    "starting on SCENE_ID (default Scenes/main_menu), and shows every change saved to it at once:\n"
    "what changed is loaded again, the scene on show stays, the music plays on. Each reload is\n"
    "checked as vaelmoor-check does; its findings go to standard error, and what would stop the\n"
    "game is listed over the picture until it is fixed. F5 reloads everything, F1 lists every\n"
    "finding. Closing the window or reaching Scenes/exit ends it.\n"
    "Exit status: 0 closed, 1 could not start, 2 bad usage.\n";

// Returns the exit status as well as printing, so main can end with one return statement. The
// complaint and the usage go to standard error, while --help prints the same text to standard
// output and ends with 0.
int Usage(const std::string& complaint) {
    std::cerr << "vaelmoor-preview: " << complaint << "\n" << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string scene = kStartScene;
    std::vector<std::string> operands;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--scene") {
            if (i + 1 == argc) {
                return Usage("--scene needs a scene id");
            }
            // Stepping i past the value keeps it from being read as an option or a folder: in
            // "--scene --help", "--help" becomes the scene id.
            scene = argv[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage("unknown option '" + arg + "'");
        } else {
            operands.push_back(arg);
        }
    }
    if (operands.size() > 1) {
        return Usage("one asset folder at most");
    }
    // Like the game, find Assets beside the program by the path it was started with.
    const std::string root = operands.empty() ? PathString(AssetRoot(argc, argv)) : operands[0];
    // Checked before the display, so a wrong folder ends with status 2 even on a machine that has
    // none.
    if (!IsFolder(root)) {
        return Usage("no asset folder at '" + root + "'");
    }
    if (const std::string why = WhyNoDisplay(); !why.empty()) {
        std::cerr << "vaelmoor-preview: it needs a display: " << why << '\n';
        return 1;
    }
    CatchStopSignals();
    UseHugePagesForTextures();
    // The session is made inside the try as well, so a std::exception from its constructor and one
    // from Run both end in a message and status 1. By then the session has been destroyed, as
    // unwinding leaves its scope first.
    try {
        PreviewSession session(PathOf(root), scene, std::cout, std::cerr, &StopSignalFlag());
        session.Run();
    } catch (const std::exception& error) {
        std::cerr << "vaelmoor-preview: error: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
