// The live preview's first load of a large tree takes time in proportion to it, as the game's own
// loading does: measured against the game's LoadAll on the same tree, in processor time, so that
// the machine's speed, the build and other work on the machine cancel out.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "assets/AssetStore.hpp"
#include "tests/support/Fixtures.hpp"
#include "tools/preview/TreeLoader.hpp"

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

double Since(std::clock_t start) {
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

}  // namespace

// 20,000 scene files: a load that costs the square of them (a pass over every file per scene)
// takes many times the game's; one that costs what it reads, about the game's.
TEST(TreeLoaderScale, AFirstLoadCostsWhatTheGamesDoes) {
    constexpr int kScenes = 20000;
    TempDir dir;
    const fs::path root = dir / "Assets";
    MakeKindFolders(root);
    for (int i = 0; i < kScenes; ++i) {
        const std::string next = "Scenes/room_" + std::to_string((i + 1) % kScenes);
        WriteFile(root / ("Scenes/room_" + std::to_string(i) + ".json"),
                  R"({"background": "Backgrounds/sky", "music": "", "sprites": [
  {"id": "door", "path": "Sprites/door", "position": {"x": 10, "y": 20}, "scale": 1}],
  "buttons": [{"spriteId": "door", "targetScene": ")" +
                      next + R"("}],
  "textboxes": [{"spriteId": "door", "text": "On"}]})");
    }

    double game = 1e9;
    for (int round = 0; round < 2; ++round) {
        AssetStore fresh;
        const std::clock_t start = std::clock();
        fresh.LoadAll(root, DefaultSettings(), AssetStore::Audio::kWalkOnly);
        game = std::min(game, Since(start));
        ASSERT_EQ(fresh.scenes.size(), static_cast<std::size_t>(kScenes));
    }
    AssetStore store;
    TreeLoader loader(root, DefaultSettings());
    const std::clock_t start = std::clock();
    const TreeUpdate update = loader.Update(store, true);
    const double preview = Since(start);
    EXPECT_EQ(update.scenes.size(), static_cast<std::size_t>(kScenes));
    EXPECT_TRUE(update.problems.empty());
    EXPECT_LT(preview / game, 3.0)
        << "the preview took " << preview << " s, the game " << game << " s";
}
