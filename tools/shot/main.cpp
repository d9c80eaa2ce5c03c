// vaelmoor-shot: draws scenes of an asset tree into PNG files with the game's own session and
// renderer.
#include <algorithm>
#include <exception>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Display.hpp"
#include "content/Files.hpp"
#include "tools/check/Graph.hpp"
#include "tools/shot/Shot.hpp"

namespace fs = std::filesystem;

namespace {

constexpr char kUsage[] =
    "usage: vaelmoor-shot ASSETS_DIR SCENE_ID OUT.png [--mouse X,Y]\n"
    "       vaelmoor-shot ASSETS_DIR --all DIR [--mouse X,Y]\n"
    "Draws a scene of the asset tree as the game shows it in its 1280 x 720 window, with the\n"
    "hover state a mouse at X,Y gives (default: no button hovered). --all draws every scene\n"
    "into DIR/<scene id, / made _>.png (with -2, -3, ... before .png where two ids make one\n"
    "name) and prints each file written. Needs a display for OpenGL (on a headless machine:\n"
    "xvfb-run -a vaelmoor-shot ...); plays no sound.\n"
    "Exit status: 0 drawn, 1 a scene could not be drawn, 2 bad usage.\n";

// Gives back 2, the status for bad usage, so each wrong argument in main can be answered with a
// single return.
int Usage(const std::string& complaint) {
    std::cerr << "vaelmoor-shot: " << complaint << "\n" << kUsage;
    return 2;
}

// Reads two integers with a comma between them: "10,20" gives {10, 20}, while "10;20" and "10,20x"
// give nothing. Blanks before a number or the comma are skipped by >>, but one after the last
// number is refused. The numbers are not compared with the window's size.
std::optional<Vec2i> ParseMouse(const std::string& text) {
    std::istringstream in(text);
    int x = 0, y = 0;
    char comma = 0;
    if (in >> x >> comma >> y && comma == ',' && in.peek() == std::char_traits<char>::eof()) {
        return Vec2i{x, y};
    }
    return std::nullopt;
}

// The message of the error at the bottom of error's nesting: the frame's own, without the scene
// the game's message adds, which this tool names itself.
std::string InnermostMessage(const std::exception& error) {
    // rethrow_if_nested does nothing when error carries no nested exception, and control then
    // falls to the return below. Otherwise the nested one is caught and searched in turn: for A
    // holding B holding C, the message is C's.
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& inner) {
        return InnermostMessage(inner);
    }
    return error.what();
}

// Reports a failed write itself, so the caller only has to set the exit status.
bool Save(const sf::Image& image, const fs::path& path) {
    if (image.saveToFile(PathString(path))) {
        return true;
    }
    std::cerr << "vaelmoor-shot: cannot write " << PathString(path) << '\n';
    return false;
}

// Each scene whose picture cannot have the name its id makes, as another scene's has it.
void SayRenamed(const std::map<AssetId, std::string>& names) {
    // Makes the plain name again from each id, as Scenes/main_menu gives Scenes_main_menu.png, and
    // speaks only where the name handed in differs. It changes no name.
    for (const auto& [id, name] : names) {
        std::string made = id;
        std::replace(made.begin(), made.end(), '/', '_');
        made += ".png";
        if (name != made) {
            std::cerr << "vaelmoor-shot: " << id << " would be drawn into " << made
                      << ", as another scene is: it goes to " << name << " instead\n";
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> operands;
    std::optional<Vec2i> mouse;
    std::string allDir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--mouse" || arg == "--all") {
            if (i + 1 == argc) {
                return Usage(arg + " needs a value");
            }
            const std::string value = argv[++i];
            if (arg == "--all") {
                allDir = value;
            } else if (!(mouse = ParseMouse(value))) {
                return Usage("--mouse wants X,Y in window pixels, not '" + value + "'");
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage("unknown option '" + arg + "'");
        } else {
            operands.push_back(arg);
        }
    }
    // Without --all the operands are folder, scene and output file; with it only the folder is
    // left, as the option has already taken DIR as its value. The counts must match before
    // operands[1] and operands[2] are used below.
    if (operands.size() != (allDir.empty() ? 3u : 1u)) {
        return Usage(allDir.empty() ? "wants ASSETS_DIR SCENE_ID OUT.png"
                                    : "wants ASSETS_DIR with --all DIR");
    }
    if (const std::string why = WhyNoDisplay(); !why.empty()) {
        std::cerr << "vaelmoor-shot: drawing needs a display for OpenGL: " << why
                  << "\n(on a machine without one: xvfb-run -a vaelmoor-shot ...)\n";
        return 1;
    }
    // Once a scene fails this becomes 1 and stays so, whatever the scenes after it do.
    int status = 0;
    try {
        SceneShots shots(PathOf(operands[0]));
        const std::vector<std::string> ids =
            allDir.empty() ? std::vector<std::string>{operands[1]} : shots.SceneIds();
        // Asked only for an id typed by the user, as those from SceneIds have passed the same
        // test. The ids there are get listed to help with a mistyped one.
        if (allDir.empty() && !shots.HasScene(ids[0])) {
            std::cerr << "vaelmoor-shot: no scene '" << ids[0] << "' in " << operands[0]
                      << "; there are:";
            for (const std::string& id : shots.SceneIds()) {
                std::cerr << ' ' << id;
            }
            std::cerr << '\n';
            return 1;
        }
        // Stays empty when a single scene is drawn; names.at is reached only with --all, where the
        // map was made from the same ids the loop goes through.
        std::map<AssetId, std::string> names;
        if (!allDir.empty()) {
            fs::create_directories(PathOf(allDir));
            names = SceneImageNames(ids);
            SayRenamed(names);
        }
        for (const std::string& id : ids) {
            const fs::path out =
                allDir.empty() ? PathOf(operands[2]) : PathOf(allDir) / PathOf(names.at(id));
            // A try for each scene, inside the one around the loading: a std::exception from
            // drawing one scene marks the run as failed and the loop goes on to the next.
            try {
                if (!Save(shots.Draw(id, mouse), out)) {
                    status = 1;
                } else if (!allDir.empty()) {
                    // Only pictures that were really written are listed, on standard output, apart
                    // from the complaints on standard error.
                    std::cout << PathString(out) << '\n';
                }
            } catch (const std::exception& error) {
                // The game would stop here too; the other scenes can still be drawn.
                std::cerr << "vaelmoor-shot: " << id
                          << ": the game stops on this scene: " << InnermostMessage(error) << '\n';
                status = 1;
            }
        }
    } catch (const std::exception& error) {
        std::cerr << "vaelmoor-shot: the game does not start on " << operands[0] << ": "
                  << error.what() << "\n(vaelmoor-check " << operands[0]
                  << " lists every problem)\n";
        return 1;
    }
    return status;
}
