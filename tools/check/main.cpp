// vaelmoor-check: reports everything in an asset tree that would stop, crash or mislead the game.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "assets/AssetStore.hpp"
#include "content/Files.hpp"
#include "tools/check/Check.hpp"
#include "tools/check/Graph.hpp"
#include "tools/check/Shipment.hpp"

namespace {

// Goes to stdout for --help and to stderr after a complaint. Usage, Ship and the end of main
// return the exit statuses promised here, so the two change together.
constexpr char kUsage[] =
    "usage: vaelmoor-check [--strict] [--format text|json] [ASSETS_DIR]\n"
    "       vaelmoor-check --graph [--graph-images DIR] [ASSETS_DIR]\n"
    "       vaelmoor-check --ship DIR [ASSETS_DIR]\n"
    "Checks the game's asset tree (default: the Assets folder beside this program) and prints\n"
    "one line per problem, path:line:column: error|warning: message [rule].\n"
    "  --strict             warnings fail the check too\n"
    "  --format json        the findings as a JSON array instead\n"
    "  --graph              the scenes and their buttons as a Graphviz digraph instead\n"
    "  --graph-images DIR   with --graph: show each scene's picture from DIR in its node, as\n"
    "                       vaelmoor-shot --all names them (<scene id, / made _>.png)\n"
    "  --ship DIR           copy the tree as the packages hold it into DIR (made), each link\n"
    "                       replaced by what it leads to; refuses, copying nothing, when a link\n"
    "                       leads where the packages must not reach, or a name is one Windows\n"
    "                       or the packages cannot hold (the packages' own layout)\n"
    "Exit status: 0 no error (with --strict: no finding; with --ship: copied), 1 errors,\n"
    "2 bad usage.\n";

// Returns the status for bad usage, so that a caller can end with it in one statement. Writing to
// stderr keeps stdout free for findings or the digraph.
int Usage(const std::string& complaint) {
    std::cerr << "vaelmoor-check: " << complaint << "\n" << kUsage;
    return 2;
}

// --ship: only what the packages need to know, the media left undecoded (the packaging script
// checks the whole tree first).
int Ship(const std::string& root, const std::string& to) {
    std::error_code error;
    // symlink_status does not follow a link, so even one that leads nowhere counts as existing and
    // is refused.
    if (std::filesystem::exists(std::filesystem::symlink_status(PathOf(to), error))) {
        return Usage("--ship makes its folder, and '" + to + "' exists");
    }
    // Names the packages cannot carry are errors here, by PlanShipment's default severity, and so
    // stop the copy.
    Shipment shipment = PlanShipment(PathOf(root));
    SortFindings(shipment.findings);
    for (const Finding& finding : shipment.findings) {
        std::cerr << FormatFinding(finding) << '\n';
    }
    // An unread folder inside a kind folder has no finding in the list above, so the message
    // itself must say so; it does even when there are errors too.
    if (!Shippable(shipment)) {
        std::cerr << "vaelmoor-check: the packages cannot carry " << root
                  << (shipment.unread.empty() ? " (errors above)" : ": a folder cannot be read")
                  << ": nothing copied\n";
        return 1;
    }
    if (const std::string failed = CopyShipment(shipment, PathOf(to)); !failed.empty()) {
        std::cerr << "vaelmoor-check: " << failed << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

// Reads the arguments first, then refuses combinations that do not fit, then settles the root, and
// last takes one of three ways: ship, graph or report.
int main(int argc, char** argv) {
    bool strict = false, json = false, graph = false;
    std::string imageDir, shipTo;
    std::vector<std::string> operands;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--strict") {
            strict = true;
        } else if (arg == "--graph") {
            graph = true;
        } else if (arg == "--format" || arg == "--graph-images" || arg == "--ship") {
            // Tested before argv[++i] moves on. The next argument is taken whatever it looks like:
            // "--ship --graph" ships into a folder named "--graph".
            if (i + 1 == argc) {
                return Usage(arg + " needs a value");
            }
            const std::string value = argv[++i];
            if (arg == "--graph-images") {
                imageDir = value;
            } else if (arg == "--ship") {
                shipTo = value;
            } else if (value == "json" || value == "text") {
                // The last --format wins: json followed by text gives text.
                json = value == "json";
            } else {
                return Usage("unknown format '" + value + "'");
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage("unknown option '" + arg + "'");
        } else {
            operands.push_back(arg);
        }
    }
    if (operands.size() > 1) {
        return Usage("one asset folder at most");
    }
    // Tested after the loop, so that options may come in either order: "--graph-images DIR
    // --graph" is as good as the reverse.
    if (!imageDir.empty() && !graph) {
        return Usage("--graph-images goes with --graph");
    }
    // Ship returns before these three are looked at, so they would be dropped without a word.
    // --graph-images needs no test: without --graph it was refused just above.
    if (!shipTo.empty() && (graph || strict || json)) {
        return Usage("--ship goes alone");
    }
    // Like the game, find Assets beside the program by the path it was started with.
    const std::string root = operands.empty() ? PathString(AssetRoot(argc, argv)) : operands[0];
    if (!IsFolder(root)) {
        return Usage("no asset folder at '" + root + "'");
    }

    if (!shipTo.empty()) {
        return Ship(root, shipTo);
    }

    // The graph needs this pass as well, as it is drawn from the scenes the check reads.
    const CheckResult result = CheckAssetTree(PathOf(root));
    if (graph) {
        // The picture of the game, whatever its faults: the findings have their own run.
        std::cout << SceneGraphDot(result.scenes, imageDir);
        return 0;
    }
    if (json) {
        // No summary follows, so that stdout holds the array alone.
        std::cout << FormatFindingsJson(result.findings) << '\n';
    } else {
        for (const Finding& finding : result.findings) {
            std::cout << FormatFinding(finding) << '\n';
        }
        std::cout << FormatSummary(result.findings, result.fileCount) << '\n';
    }
    // Two warnings and no error give 0, but 1 with --strict, where one finding of either severity
    // is enough.
    const bool fails = CountSeverity(result.findings, Severity::kError) > 0 ||
                       (strict && !result.findings.empty());
    return fails ? 1 : 0;
}
