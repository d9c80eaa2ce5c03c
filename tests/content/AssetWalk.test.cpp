/*
 * Checks how identifiers are made from paths and how a folder walk hands them out. MakeAssetId
 * gives the entry's path below the root, with "/" between the names and without the last
 * extension. WalkAssetFolder calls a visitor with such an id and the entry's path string. Each
 * test builds its own tree of files, and in some cases symbolic links, in a TempDir. Directory
 * order is left to the system, so walks over several entries are compared as maps or by relative
 * position.
 */
#include "content/AssetWalk.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "tests/support/TempFiles.hpp"

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::WriteFile;

struct IdCase {
    const char* entry;
    const char* id;
};

// Just the last extension goes: pack.tar.gz gives pack.tar. A name whose one dot comes first,
// .png, counts as having no extension, and a trailing dot is dropped.
TEST(MakeAssetId, FollowsTheIdentifierRule) {
    TempDir dir;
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
        // Row order matters: button.png creates Sprites/ui as a folder and the next row reuses it.
        // Were Sprites/ui written first, as a file, button.png could not be put under it.
        if (!fs::exists(dir / c.entry)) {
            WriteFile(dir / c.entry, "");  // "Sprites/ui" exists already, as a folder
        }
        EXPECT_EQ(MakeAssetId(dir / c.entry, dir.path()), c.id) << c.entry;
    }
}

// The way root and entry are written does not change an identifier: trailing separators, "."
// parts, a relative root against an absolute entry and the other way round.
TEST(MakeAssetId, IsTheSameHoweverRootAndEntryAreWritten) {
    TempDir dir;
    WriteFile(dir / "game/Assets/Sprites/ui/button.png", "");
    // The working directory belongs to the whole process, so it is kept here and put back at the
    // end. The checks in between use EXPECT because a failing ASSERT would return before the
    // restore.
    const fs::path previous = fs::current_path();
    fs::current_path(dir / "game");
    const fs::path absolute = dir / "game/Assets";
    const struct {
        fs::path entry, root;
    } cases[] = {
        {"Assets/Sprites/ui/button.png", "Assets"},
        {"Assets/Sprites/ui/button.png", "Assets/"},
        {"Assets//Sprites/ui/button.png", "Assets//"},
        {"./Assets/./Sprites/ui/button.png", "Assets/."},
        {"Assets/Sprites/ui/../ui/button.png", "./Assets"},
        {absolute / "Sprites/ui/button.png", "Assets"},
        {"Assets/Sprites/ui/button.png", absolute},
        {absolute / "Sprites/ui/button.png", absolute.string() + "/"},
        {"Sprites/ui/button.png", "."},
    };
    for (const auto& c : cases) {
        // Relative paths depend on the working directory, so it is set anew for each row: the "."
        // row has its entry relative to Assets, the other relative ones start from game.
        fs::current_path(c.root == "." ? dir / "game/Assets" : dir / "game");
        EXPECT_EQ(MakeAssetId(c.entry, c.root), "Sprites/ui/button") << c.entry << " in " << c.root;
    }
    fs::current_path(dir / "game/Assets/Sprites");
    // From game/Assets/Sprites, ../../Assets leads back to game/Assets. The entry does not begin
    // with the root's text, yet it lies under it as Sprites/ui/button.png.
    EXPECT_EQ(MakeAssetId("ui/button.png", "../../Assets"), "Sprites/ui/button");
    fs::current_path(previous);
}

// A link is named by its own path under the root, as any file is; where it leads plays no part.
TEST(MakeAssetId, NamesALinkByItsOwnPathWhereverItLeads) {
    TempDir dir;
    const fs::path root = dir / "Assets";
    WriteFile(root / "Sprites/real/hero.png", "");
    WriteFile(dir / "outside/far.png", "");
    WriteFile(dir / "shared/music/theme.ogg", "");
    // create_symlink makes no parent folders. Sprites exists through hero.png, and Music must not
    // exist yet, since a link takes that name.
    fs::create_directories(root / "Fonts");
    const struct {
        const char* link;
        fs::path target;  // as the link holds it
        const char* id;
    } cases[] = {
        {"Sprites/inside.png", "real/hero.png", "Sprites/inside"},
        {"Sprites/far.png", "../../outside/far.png", "Sprites/far"},
        {"Sprites/far_absolute.png", dir / "outside/far.png", "Sprites/far_absolute"},
        {"Sprites/alias", "real", "Sprites/alias"},
        {"Sprites/up", "..", "Sprites/up"},
        {"Sprites/chain_a.png", "chain_b.png", "Sprites/chain_a"},
        {"Sprites/chain_b.png", "chain_c.png", "Sprites/chain_b"},
        {"Sprites/chain_c.png", "real/hero.png", "Sprites/chain_c"},
        {"Sprites/dangling.png", "nowhere.png", "Sprites/dangling"},
        {"Sprites/loop_a.png", "loop_b.png", "Sprites/loop_a"},
        {"Sprites/loop_b.png", "loop_a.png", "Sprites/loop_b"},
        {"Sprites/self.png", "self.png", "Sprites/self"},
        {"Fonts/Roboto-Regular.ttf", "/usr/share/fonts/truetype/Roboto-Regular.ttf",
         "Fonts/Roboto-Regular"},
        {"Music", "../shared/music", "Music"},
    };
    // A link is created without its target having to exist, so loop_a can point to loop_b before
    // that is there. The whole set is in place before the first id is asked for.
    for (const auto& c : cases) {
        fs::create_symlink(c.target, root / c.link);
    }
    for (const auto& c : cases) {
        // Following the links would give Sprites/real/hero for inside.png and chain_a.png, a path
        // outside the root for far.png, and an error for the loops.
        EXPECT_EQ(MakeAssetId(root / c.link, root), c.id) << c.link << " -> " << c.target;
    }
    // Below a linked folder, the path as walked too.
    EXPECT_EQ(MakeAssetId(root / "Sprites/alias/hero.png", root), "Sprites/alias/hero");
    EXPECT_EQ(MakeAssetId(root / "Music/theme.ogg", root), "Music/theme");
}

// The walk names links by their paths and hands over those paths, not their targets: the
// loaders open the path, and so load what the link leads to.
TEST(WalkAssetFolder, NamesLinksByTheirOwnPaths) {
    TempDir dir;
    const fs::path root = dir / "Assets";
    WriteFile(root / "Sprites/hero.png", "");
    WriteFile(dir / "outside/far.png", "");
    // A relative target is read from the link's own folder: hero.png means Sprites/hero.png, and
    // ../../outside leads from Assets/Sprites up to the temporary directory.
    fs::create_symlink("hero.png", root / "Sprites/again.png");
    fs::create_symlink("../../outside/far.png", root / "Sprites/far.png");
    // The loop and the dangling link lead to nothing that can be opened, yet the walk must report
    // them and go on without throwing.
    fs::create_symlink("loop_b", root / "Sprites/loop_a");
    fs::create_symlink("loop_a", root / "Sprites/loop_b");
    fs::create_symlink("nowhere", root / "Sprites/dangling");
    // A kind folder that is itself a link is walked: it is the folder asked for.
    WriteFile(dir / "shared/music/theme.ogg", "");
    fs::create_directory_symlink("../shared/music", root / "Music");

    std::map<std::string, std::string> seen;
    for (const char* folder : {"Sprites/", "Music/"}) {
        WalkAssetFolder(root, folder, [&](const AssetId& id, const std::string& path) {
            // emplace returns false for an id already present, so a repeated visit fails here
            // instead of being lost in the map.
            EXPECT_TRUE(seen.emplace(id, path).second) << id << " twice";
        });
    }
    const std::map<std::string, std::string> expected = {
        {"Sprites/hero", (root / "Sprites/hero.png").string()},
        {"Sprites/again", (root / "Sprites/again.png").string()},
        {"Sprites/far", (root / "Sprites/far.png").string()},
        {"Sprites/loop_a", (root / "Sprites/loop_a").string()},
        {"Sprites/loop_b", (root / "Sprites/loop_b").string()},
        {"Sprites/dangling", (root / "Sprites/dangling").string()},
        {"Music/theme", (root / "Music/theme.ogg").string()},
    };
    EXPECT_EQ(seen, expected);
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
    // The map would hide a second visit with the same id; the vector's length shows it.
    ASSERT_EQ(seen.size(), expected.size());

    // Depth first: a folder comes before everything inside it, and its contents follow it
    // without anything from outside in between.
    auto at = [&](const std::string& id) {
        // Position of an id in visit order; an id that was not visited gives seen.size().
        return std::find_if(seen.begin(), seen.end(), [&](auto& p) { return p.first == id; }) -
               seen.begin();
    };
    EXPECT_LT(at("Sprites/ui"), at("Sprites/ui/button"));
    EXPECT_LT(at("Sprites/ui/deep"), at("Sprites/ui/deep/er/x"));
    auto uiBegin = at("Sprites/ui");
    // ui and its four descendants must fill uiBegin to uiBegin + 4. Siblings may come in either
    // order, so top.png sits at 0 before them or at 5 after them.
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
    // A single entry means the link is reported and inside.png is not. Staying out of links also
    // keeps one that leads to its own parent from making the walk endless. The folder asked for is
    // the exception, as with Music above.
    EXPECT_EQ(ids, std::vector<std::string>{"Sprites/link"});
}
