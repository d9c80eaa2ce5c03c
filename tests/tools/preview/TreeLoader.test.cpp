// The preview's loader: after each update the store holds what a fresh start on the tree would,
// reloading only what changed, and keeping out what would stop the game.
#include "tools/preview/TreeLoader.hpp"

#include <gtest/gtest.h>

#include "assets/AssetStore.hpp"
#include "content/AssetKinds.hpp"
#include "tests/support/Fixtures.hpp"

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

std::string SceneJson(const std::string& background, const std::string& extra = "") {
    return R"({"background": ")" + background + R"(", "music": "")" + extra + "}";
}

const std::string kPanel =
    R"(, "sprites": [{"id": "p", "path": "Sprites/a", "position": {"x": 0, "y": 0}, "scale": 1}],
        "textboxes": [{"spriteId": "p", "mdFile": "Text/intro"}])";

class TreeLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeKindFolders(root);
        WritePng(root / "Sprites/a.png", 10, 10, sf::Color::Red);
        WritePng(root / "Backgrounds/sky.png", 4, 4, sf::Color::Blue);
        WriteFile(root / "Text/intro.md", "Once");
        WriteFile(root / "Scenes/main_menu.json", SceneJson("Backgrounds/sky", kPanel));
        WriteFile(root / "Scenes/other.json", SceneJson("Backgrounds/sky"));
        first = loader.Update(store, true);
    }

    // A fresh start on the tree as it is now, as the game loads it.
    void ExpectLikeAFreshLoad() {
        AssetStore fresh;
        fresh.LoadAll(root, DefaultSettings(), AssetStore::Audio::kWalkOnly);
        for (const auto& [id, texture] : fresh.textures) {
            EXPECT_EQ(store.textures[id].getSize(), texture.getSize()) << id;
        }
        EXPECT_EQ(store.texts, fresh.texts);
        for (const auto& [id, scene] : fresh.scenes) {
            EXPECT_EQ(store.scenes[id].backgroundId, scene.backgroundId) << id;
            ASSERT_EQ(store.scenes[id].textboxes.size(), scene.textboxes.size()) << id;
            for (std::size_t t = 0; t < scene.textboxes.size(); ++t) {
                EXPECT_EQ(store.scenes[id].textboxes[t].text, scene.textboxes[t].text);
            }
        }
    }

    TempDir dir;
    fs::path root = dir / "Assets";
    AssetStore store;
    TreeLoader loader{root, DefaultSettings()};
    TreeUpdate first;
};

}  // namespace

TEST_F(TreeLoaderTest, LoadsEverythingFirstThenOnlyWhatChanged) {
    EXPECT_EQ(first.files.size(), 5u);
    EXPECT_TRUE(first.problems.empty());
    ExpectLikeAFreshLoad();
    EXPECT_FALSE(loader.Update(store, false).Changed()) << "nothing changed";

    const sf::Texture* const sprite = &store.textures["Sprites/a"];
    const Scene* const menu = &store.scenes["Scenes/main_menu"];
    WritePng(root / "Sprites/a.png", 20, 30, sf::Color::Green);
    TreeUpdate update = loader.Update(store, false);
    EXPECT_EQ(update.files, std::vector<std::string>{"Sprites/a.png"});
    EXPECT_EQ(update.textures, std::set<AssetId>{"Sprites/a"});
    EXPECT_TRUE(update.scenes.empty());
    EXPECT_EQ(store.textures["Sprites/a"].getSize(), sf::Vector2u(20, 30));
    EXPECT_EQ(&store.textures["Sprites/a"], sprite) << "in place: sprites point at it";

    // A text a scene copies reads that scene again, and no other.
    WriteFile(root / "Text/intro.md", "Once upon a moor");
    update = loader.Update(store, false);
    EXPECT_EQ(update.texts, std::set<AssetId>{"Text/intro"});
    EXPECT_EQ(update.scenes, std::set<AssetId>{"Scenes/main_menu"});
    EXPECT_EQ(&store.scenes["Scenes/main_menu"], menu) << "in place: the game points at it";
    ExpectLikeAFreshLoad();

    // Gone files leave what the game leaves for names that lead nowhere.
    fs::remove(root / "Sprites/a.png");
    fs::remove(root / "Scenes/other.json");
    update = loader.Update(store, false);
    EXPECT_EQ(update.files.size(), 2u);
    EXPECT_EQ(store.textures["Sprites/a"].getSize(), sf::Vector2u(0, 0));
    EXPECT_EQ(store.scenes["Scenes/other"].id, "");
}

// An editor that saves with a byte-order mark: the preview drops it as the game does.
// Every folder of the table of kinds, whatever its kind: a file saved there is loaded again, and
// the update names it. A folder or kind added to the table is covered as it is added.
TEST_F(TreeLoaderTest, AFileSavedInAnyKindFolderIsLoadedAgain) {
    for (const KindFolder& folder : kKindFolders) {
        SCOPED_TRACE(folder.settingsKey);
        // What it holds does not matter here, only that it is read again: a scene for the scenes,
        // a file that fails to load for the rest.
        const fs::path file = root / folder.defaultFolder / "probe.json";
        const AssetId id = MakeAssetId(file, root);
        WriteFile(file, SceneJson(""));
        EXPECT_TRUE(loader.Update(store, false).Reloaded(folder.kind, id)) << "added";
        WriteFile(file, SceneJson("Backgrounds/sky"));
        const TreeUpdate update = loader.Update(store, false);
        EXPECT_EQ(update.files,
                  std::vector<std::string>{PathString(file.lexically_relative(root))});
        EXPECT_TRUE(update.Reloaded(folder.kind, id)) << "saved";
        fs::remove(file);
        EXPECT_TRUE(loader.Update(store, false).Reloaded(folder.kind, id)) << "removed";
    }
}

TEST_F(TreeLoaderTest, ATextSavedWithAByteOrderMarkShowsWithoutIt) {
    WriteFile(root / "Text/intro.md", "\xEF\xBB\xBFOnce");
    WriteFile(root / "Scenes/other.json", "\xEF\xBB\xBF" + SceneJson("Backgrounds/sky", kPanel));
    const TreeUpdate update = loader.Update(store, false);
    EXPECT_TRUE(update.problems.empty());
    EXPECT_EQ(store.texts["Text/intro"], "Once");
    EXPECT_EQ(store.scenes["Scenes/main_menu"].textboxes.at(0).text, U"Once");
    EXPECT_EQ(store.scenes["Scenes/other"].textboxes.at(0).text, U"Once");
    ExpectLikeAFreshLoad();
}

TEST_F(TreeLoaderTest, WhatWouldStopTheGameKeepsTheLastGoodSceneUntilFixed) {
    const fs::path file = root / "Scenes/main_menu.json";
    const struct {
        const char* name;
        std::string text;
    } broken[] = {
        {"not JSON", R"({"background": oops)"},
        {"a text box without its sprite",
         SceneJson("Backgrounds/x", R"(, "textboxes": [{"spriteId": "nowhere", "text": "t"}])")},
        {"no background, and arrays nested 100,000 deep",
         R"({"x": )" + std::string(100000, '[') + std::string(100000, ']') + "}"},
    };
    for (const auto& b : broken) {
        SCOPED_TRACE(b.name);
        WriteFile(file, b.text);
        const TreeUpdate update = loader.Update(store, false);
        EXPECT_EQ(update.problems.count(file.string()), 1u);
        EXPECT_EQ(store.scenes["Scenes/main_menu"].backgroundId, "Backgrounds/sky") << "kept";
        EXPECT_EQ(store.scenes["Scenes/main_menu"].textboxes.size(), 1u);
    }
    WriteFile(root / "Scenes/notes.txt", "not a scene");
    EXPECT_EQ(loader.Update(store, false).problems.size(), 2u) << "a stray file too";
    fs::remove(root / "Scenes/notes.txt");

    WriteFile(file, SceneJson("Backgrounds/fixed"));
    const TreeUpdate fixed = loader.Update(store, false);
    EXPECT_TRUE(fixed.problems.empty());
    EXPECT_EQ(store.scenes["Scenes/main_menu"].backgroundId, "Backgrounds/fixed");
}

TEST_F(TreeLoaderTest, IdsSharedByFilesFollowTheGamesCollisionRules) {
    // A later file of the id that does not decode leaves the earlier image, as the game's
    // loader does; whichever order the file system lists them in, a fresh load agrees.
    WriteFile(root / "Sprites/a.jpg", "not an image");
    loader.Update(store, false);
    ExpectLikeAFreshLoad();
    WritePng(root / "Sprites/a.jpg", 7, 7, sf::Color::White);
    loader.Update(store, false);
    ExpectLikeAFreshLoad();
}

// The game walks every file: an editor's backup is a second file of its scene's id, read into
// the same scene, and a swap file in the scenes folder is a scene file that does not read.
TEST_F(TreeLoaderTest, EditorFilesArePartOfTheTreeAsTheGameReadsIt) {
    WriteFile(root / "Scenes/main_menu.json~", SceneJson("Backgrounds/sky", kPanel));
    const TreeUpdate update = loader.Update(store, false);
    EXPECT_EQ(update.files, std::vector<std::string>{"Scenes/main_menu.json~"});
    EXPECT_EQ(store.scenes["Scenes/main_menu"].textboxes.size(), 2u) << "both files' text boxes";
    ExpectLikeAFreshLoad();

    WriteFile(root / "Scenes/.main_menu.json.swp", "swap");
    const fs::path swap = root / "Scenes/.main_menu.json.swp";
    EXPECT_EQ(loader.Update(store, false).problems.count(swap.string()), 1u);
}

// The track playing is the player's to stop: kept while its files are unchanged, even when
// everything is read again, and handed to stopPlaying before its changed file is read again.
TEST_F(TreeLoaderTest, TheTrackPlayingIsStoppedByItsPlayerBeforeItsFileIsReadAgain) {
    WriteSound(root / "Music/theme.ogg", 22050 * 2, 22050);
    loader.Update(store, false);
    sf::Music& playing = store.audio.music.at("Music/theme");
    playing.play();
    int stops = 0;
    sf::SoundSource::Status atStop = sf::SoundSource::Stopped;
    const auto stop = [&] {
        ++stops;
        atStop = store.audio.music.at("Music/theme").getStatus();
        store.audio.music.at("Music/theme").stop();
    };
    EXPECT_FALSE(loader.Update(store, false, {}, "Music/theme", stop).music.count("Music/theme"));
    loader.Update(store, true, {}, "Music/theme", stop);
    EXPECT_EQ(stops, 0) << "unchanged: it plays on";
    EXPECT_EQ(&store.audio.music.at("Music/theme"), &playing);
    EXPECT_EQ(playing.getStatus(), sf::SoundSource::Playing);

    WriteSound(root / "Music/theme.ogg", 22050 * 3, 22050);
    const TreeUpdate update = loader.Update(store, false, {}, "Music/theme", stop);
    EXPECT_EQ(update.music, std::set<AssetId>{"Music/theme"});
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(atStop, sf::SoundSource::Playing) << "stopped by its player, not by being replaced";
    EXPECT_EQ(store.audio.music.at("Music/theme").getDuration(), sf::seconds(3));
}
