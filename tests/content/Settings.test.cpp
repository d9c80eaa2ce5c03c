/*
 * Pins the default folder settings as one exact set, then adds a key to them and looks up a
 * misspelt one.
 */
#include "content/Settings.hpp"

#include <gtest/gtest.h>

TEST(DefaultSettings, HoldsTheSevenFolders) {
    const Settings expected = {
        {"ScenesDir", "Scenes/"}, {"SpritesDir", "Sprites/"}, {"BackgroundsDir", "Backgrounds/"},
        {"FontsDir", "Fonts/"},   {"TextDir", "Text/"},       {"SoundsDir", "Sounds/"},
        {"MusicDir", "Music/"},
    };
    Settings settings = DefaultSettings();
    EXPECT_EQ(settings, expected);
    settings["ExecLocation"] = "bin/vaelmoor";
    EXPECT_EQ(settings.size(), 8u);
    // Keys match by case: "ScenesDir" is present, yet this spelling throws.
    EXPECT_THROW(settings.at("scenesdir"), std::out_of_range);
}
