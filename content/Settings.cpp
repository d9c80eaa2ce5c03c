#include "content/Settings.hpp"

Settings DefaultSettings() {
    Settings settings;
    settings["ScenesDir"] = "Scenes/";
    settings["SpritesDir"] = "Sprites/";
    settings["BackgroundsDir"] = "Backgrounds/";
    settings["FontsDir"] = "Fonts/";
    settings["TextDir"] = "Text/";
    settings["SoundsDir"] = "Sounds/";
    settings["MusicDir"] = "Music/";
    return settings;
}
