#include <gtest/gtest.h>

#include "assets/AssetStore.hpp"
#include "assets/SceneLoader.hpp"
#include "tests/support/Fixtures.hpp"

namespace fs = std::filesystem;
using namespace testing_support;

TEST(LoadAll, LoadsEveryKindFromAssetsBesideTheProgram) {
    TempDir dir;
    const fs::path root = dir / "game/Assets";
    MakeKindFolders(root);
    WritePng(root / "Sprites/hero.png", 3, 3, sf::Color::Red);
    WritePng(root / "Backgrounds/sky.png", 2, 2, sf::Color::Blue);
    WriteSound(root / "Sounds/click.wav", 10);
    WriteSound(root / "Music/theme.ogg", 4410);
    fs::copy_file(BundledFont(), root / "Fonts/Roboto-Regular.ttf");
    WriteFile(root / "Text/intro.md", "Once upon a moor");
    WriteFile(root / "Scenes/main_menu.json",
              R"({"background": "Backgrounds/sky", "music": "Music/theme",
                  "sprites": [{"id": "s", "path": "Sprites/hero", "position": {"x": 0, "y": 0},
                               "scale": 1}],
                  "textboxes": [{"spriteId": "s", "mdFile": "Text/intro"}]})");

    AssetStore store;
    store.LoadAll(SettingsFor(dir / "game/vaelmoor"));
    EXPECT_EQ(store.textures.size(), 2u);
    EXPECT_EQ(store.textures["Backgrounds/sky"].getSize(), sf::Vector2u(2, 2));
    EXPECT_EQ(store.audio.sounds.size(), 1u);
    EXPECT_EQ(store.audio.music.size(), 1u);
    EXPECT_EQ(store.fonts.size(), 1u);
    EXPECT_EQ(store.texts.size(), 1u);
    // The text box found its text: texts are loaded before scenes.
    const Scene& menu = store.scenes.at("Scenes/main_menu");
    ASSERT_EQ(menu.textboxes.size(), 1u);
    EXPECT_EQ(menu.textboxes[0].text, U"Once upon a moor");
}

TEST(LoadAll, ABareProgramNameFindsAssetsInTheWorkingFolder) {
    TempDir dir;
    MakeKindFolders(dir / "Assets");
    WriteFile(dir / "Assets/Text/a.txt", "found");
    const fs::path previous = fs::current_path();
    fs::current_path(dir.path());
    AssetStore store;
    EXPECT_NO_THROW(store.LoadAll(SettingsFor("vaelmoor")));
    fs::current_path(previous);
    EXPECT_EQ(store.texts["Text/a"], "found");
}

TEST(LoadAll, StopsAtAMissingKindFolderAfterLoadingTheKindsBeforeIt) {
    TempDir dir;
    const fs::path root = dir / "Assets";
    MakeKindFolders(root);
    WriteSound(root / "Music/theme.ogg", 4410);
    WriteFile(root / "Text/a.txt", "never read");
    fs::remove(root / "Fonts");

    AssetStore store;
    try {
        store.LoadAll(SettingsFor(dir / "vaelmoor"));
        FAIL() << "no exception";
    } catch (const fs::filesystem_error& error) {
        EXPECT_NE(std::string(error.what()).find("Fonts"), std::string::npos) << error.what();
    }
    EXPECT_EQ(store.audio.music.size(), 1u);  // music comes before fonts
    EXPECT_TRUE(store.texts.empty());         // texts after
}

TEST(LoadAll, NeedsEverySettingsKey) {
    TempDir dir;
    MakeKindFolders(dir / "Assets");
    for (const char* key : {"ExecLocation", "SpritesDir", "BackgroundsDir", "SoundsDir", "MusicDir",
                            "FontsDir", "TextDir", "ScenesDir"}) {
        Settings settings = SettingsFor(dir / "vaelmoor");
        settings.erase(key);
        AssetStore store;
        EXPECT_THROW(store.LoadAll(settings), std::out_of_range) << key;
    }
}

TEST(LoadAll, ABadSceneFileNamesItsPath) {
    TempDir dir;
    MakeKindFolders(dir / "Assets");
    WriteFile(dir / "Assets/Scenes/notes.txt", "remember to add the bridge");
    AssetStore store;
    try {
        store.LoadAll(SettingsFor(dir / "vaelmoor"));
        FAIL() << "no exception";
    } catch (const SceneFileError& error) {
        const std::string message = error.what();
        EXPECT_EQ(error.path(), (dir / "Assets/Scenes/notes.txt").string());
        EXPECT_EQ(message.rfind(error.path() + ": ", 0), 0u) << message;
        EXPECT_NE(message.find("parse error"), std::string::npos) << message;
    }
}

TEST(LoadAll, SameFolderForSpritesAndBackgroundsLoadsItTwice) {
    TempDir dir;
    MakeKindFolders(dir / "Assets");
    WritePng(dir / "Assets/Sprites/a.png", 2, 2, sf::Color::Red);
    Settings settings = SettingsFor(dir / "vaelmoor");
    settings["BackgroundsDir"] = "Sprites/";
    AssetStore store;
    store.LoadAll(settings);
    EXPECT_EQ(store.textures.size(), 1u);
    EXPECT_EQ(store.textures["Sprites/a"].getSize(), sf::Vector2u(2, 2));
}
