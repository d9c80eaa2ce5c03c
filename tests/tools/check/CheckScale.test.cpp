// vaelmoor-check on a large generated tree: every rule, and the graph, take time in proportion
// to the tree.
// Measured as a ratio to reading the tree (every file read, every scene file parsed), which any
// check has to do, so that the machine's speed and the build's cancel out.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/Fixtures.hpp"
#include "tests/tools/Trees.hpp"
#include "tools/check/Check.hpp"
#include "tools/check/Graph.hpp"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Walks the tree, reads every file and parses every scene file: the least a check does. Returns
// the bytes read, so that nothing is optimised away.
std::size_t ReadTree(const fs::path& root) {
    std::size_t bytes = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        bytes += text.size();
        if (entry.path().extension() == ".json") {
            bytes += nlohmann::json::parse(text, nullptr, false).size();
        }
    }
    return bytes;
}

}  // namespace

// 20,000 sprites, buttons and text boxes with a finding each, or more: a check that costs the
// square of that (a finding that scans its file, a suggestion that tries every id) takes
// hundreds of times as long as reading the tree; one that costs what it reads takes some tens.
TEST(CheckScale, EveryRuleTakesTimeInProportionToTheTree) {
    constexpr std::size_t kSize = 20000;
    constexpr double kMostTimesReading = 100;
    testing_support::TempDir dir;
    const fs::path root = dir / "Assets";
    WriteLargeTree(root, kSize);

    double read = 1e9;
    for (int round = 0; round < 3; ++round) {
        const Clock::time_point start = Clock::now();
        ASSERT_GT(ReadTree(root), 0u);
        read = std::min(read, Since(start));
    }
    const Clock::time_point start = Clock::now();
    const CheckResult result = CheckAssetTree(root);
    const std::string graph = SceneGraphDot(result.scenes);  // --graph, over the same tree
    const double check = Since(start);
    EXPECT_GT(graph.size(), kSize);

    std::map<std::string, std::size_t> byRule;
    for (const Finding& finding : result.findings) {
        ++byRule[finding.rule];
    }
    for (const char* rule :
         {"button-offscreen", "button-sprite", "crop-outside", "duplicate-sprite", "hover-sprite",
          "missing-glyph", "textbox-sprite", "unknown-font", "unknown-scene", "unknown-sound",
          "unknown-text", "unknown-texture"}) {
        EXPECT_GE(byRule[rule], kSize / 5 - 2) << rule;
    }
    for (const char* rule : {"hidden-sprite", "no-way-out", "scene-type", "unreachable"}) {
        EXPECT_GE(byRule[rule], 1u) << rule;
    }
    EXPECT_LT(check / read, kMostTimesReading)
        << "checking took " << check << " s, reading the tree " << read << " s";
}
