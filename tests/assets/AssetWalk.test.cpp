/*
 * Checks how asset ids are made from paths and how a folder of assets is walked, against real
 * files in a temporary folder. MakeAssetId turns a path and a root into a root-relative id without
 * the extension, following links. WalkAssetFolder hands its callback such an id together with the
 * path of the entry it found. The walk tests collect those calls, then compare both their contents
 * and their order.
 */
#include "assets/AssetWalk.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "tests/support/Fixtures.hpp"

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::WriteFile;

struct IdCase {
    const char* entry;
    const char* id;
};

TEST(MakeAssetId, FollowsTheIdentifierRule) {
    TempDir dir;
    // Row order matters, as the rows share one folder: "Sprites/ui/button.png" has to come before
    // "Sprites/ui", or the latter would be created as a plain file and leave no folder for the
    // button. Only the last extension goes ("pack.tar.gz" gives "pack.tar"), and a name that is
    // nothing but a leading dot and letters keeps it.
    const IdCase cases[] = {
        {"Scenes/main_menu.json", "Scenes/main_menu"},
        {"Fonts/Roboto-Regular.ttf", "Fonts/Roboto-Regular"},
        {"Sprites/ui/button.png", "Sprites/ui/button"},
        {"Sprites/ui", "Sprites/ui"},
        {"Sprites/pack.tar.gz", "Sprites/pack.tar"},
        {"Sprites/.png", "Sprites/.png"},
        {"Sprites/name.", "Sprites/name"},
        {"Sprites/a/b/c/deep.png", "Sprites/a/b/c/deep"},
        {"Sprites/no_extension", "Sprites/no_extension"},
        {"Sprites/back\\slash.png", "Sprites/back/slash"},
        {"Sprites/Case.PNG", "Sprites/Case"},
    };
    for (const IdCase& c : cases) {
        if (!fs::exists(dir / c.entry)) {
            WriteFile(dir / c.entry, "");  // "Sprites/ui" exists already, as a folder
        }
        EXPECT_EQ(MakeAssetId(dir / c.entry, dir.path()), c.id) << c.entry;
    }
}

TEST(MakeAssetId, NamesALinkByWhereItLeads) {
    TempDir dir;
    WriteFile(dir / "Assets/Sprites/real/hero.png", "");
    WriteFile(dir / "outside/far.png", "");
    fs::create_directory_symlink(dir / "Assets/Sprites/real", dir / "Assets/Sprites/alias");
    fs::create_symlink(dir / "outside/far.png", dir / "Assets/Sprites/far.png");

    const fs::path root = dir / "Assets";
    EXPECT_EQ(MakeAssetId(root / "Sprites/alias/hero.png", root), "Sprites/real/hero");
    // The link sits inside the root but its target does not, so the id climbs out with "..".
    EXPECT_EQ(MakeAssetId(root / "Sprites/far.png", root), "../outside/far");
}

TEST(WalkAssetFolder, VisitsFilesAndFoldersAtAnyDepthDepthFirst) {
    TempDir dir;
    WriteFile(dir / "Sprites/top.png", "1");
    WriteFile(dir / "Sprites/ui/button.png", "2");
    WriteFile(dir / "Sprites/ui/deep/er/x.bin", "3");
    WriteFile(dir / "Text/other.txt", "not walked");

    std::vector<std::pair<std::string, std::string>> seen;
    WalkAssetFolder(dir.path(), "Sprites/", [&](const AssetId& id, const std::string& path) {
        seen.emplace_back(id, path);
    });

    std::map<std::string, std::string> byId(seen.begin(), seen.end());
    const std::map<std::string, std::string> expected = {
        {"Sprites/top", (dir / "Sprites/top.png").string()},
        {"Sprites/ui", (dir / "Sprites/ui").string()},
        {"Sprites/ui/button", (dir / "Sprites/ui/button.png").string()},
        {"Sprites/ui/deep", (dir / "Sprites/ui/deep").string()},
        {"Sprites/ui/deep/er", (dir / "Sprites/ui/deep/er").string()},
        {"Sprites/ui/deep/er/x", (dir / "Sprites/ui/deep/er/x.bin").string()},
    };
    EXPECT_EQ(byId, expected);
    // The map merges repeated ids, so only the count of calls shows that no entry was visited
    // twice.
    ASSERT_EQ(seen.size(), expected.size());

    // Depth first: a folder comes before everything inside it, and its contents follow it
    // without anything from outside in between.
    auto at = [&](const std::string& id) {
        return std::find_if(seen.begin(), seen.end(), [&](auto& p) { return p.first == id; }) -
               seen.begin();
    };
    EXPECT_LT(at("Sprites/ui"), at("Sprites/ui/button"));
    EXPECT_LT(at("Sprites/ui/deep"), at("Sprites/ui/deep/er/x"));
    auto uiBegin = at("Sprites/ui");
    // Four entries lie under "Sprites/ui" (button, deep, deep/er, deep/er/x), so they fill uiBegin
    // + 1 to uiBegin + 4. The order of siblings is left open: "Sprites/top" may come before or
    // after that block, but not within it.
    EXPECT_TRUE(at("Sprites/top") < uiBegin || at("Sprites/top") > uiBegin + 4);
}

TEST(WalkAssetFolder, ThrowsForAMissingFolderOrAFile) {
    TempDir dir;
    WriteFile(dir / "Sprites", "a file, not a folder");
    auto ignore = [](const AssetId&, const std::string&) {};
    EXPECT_THROW(WalkAssetFolder(dir.path(), "Missing/", ignore), fs::filesystem_error);
    EXPECT_THROW(WalkAssetFolder(dir.path(), "Sprites/", ignore), fs::filesystem_error);
}

TEST(WalkAssetFolder, ListsALinkedFolderWithoutEnteringIt) {
    TempDir dir;
    WriteFile(dir / "elsewhere/inside.png", "");
    fs::create_directories(dir / "Sprites");
    fs::create_directory_symlink(dir / "elsewhere", dir / "Sprites/link");
    std::vector<std::string> ids;
    WalkAssetFolder(dir.path(), "Sprites/",
                    [&](const AssetId& id, const std::string&) { ids.push_back(id); });
    // The id is that of the link's target, so it lacks the "Sprites/" prefix, and inside.png is
    // not reported.
    EXPECT_EQ(ids, std::vector<std::string>{"elsewhere"});
}
