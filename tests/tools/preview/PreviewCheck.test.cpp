// The preview's check of its tree, which it runs on every reload and shows on its panel.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/Fixtures.hpp"
#include "tools/preview/Preview.hpp"

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

// A scene file nested 100,000 deep, without "background": the game says so in one line, and the
// preview shows the same fault with the game on the rest of the tree.
TEST(PreviewCheck, ADeeplyNestedSceneFileIsReportedAsTheGameReportsIt) {
    TempDir dir;
    const fs::path root = dir / "Assets";
    MakeKindFolders(root);
    WriteFile(root / "Scenes/main_menu.json", R"({"background": "", "music": ""})");
    const std::size_t deep = 100000;
    WriteFile(root / "Scenes/other.json",
              R"({"x": )" + std::string(deep, '[') + std::string(deep, ']') + "}");
    std::ostringstream out, err;
    PreviewSession preview(root, "Scenes/main_menu", out, err);
    EXPECT_NE(err.str().find((root / "Scenes/other.json").string() +
                             R"(:1:1: error: missing required key "background")"),
              std::string::npos)
        << err.str();
    EXPECT_EQ(preview.session().scene().id, "Scenes/main_menu");
}

}  // namespace
