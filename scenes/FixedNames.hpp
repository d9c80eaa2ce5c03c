#pragma once

// What the program itself knows of a game; everything else is in the asset files. Compared byte
// for byte.

// The scene the game starts on.
inline constexpr char kStartScene[] = "Scenes/main_menu";
// The scene Escape opens, and leaves again when pressed there.
inline constexpr char kPauseScene[] = "Scenes/escape";
// Arriving at this scene ends the game.
inline constexpr char kExitScene[] = "Scenes/exit";
// A button target that goes back to the scene left last.
inline constexpr char kResume[] = "RESUME";

// The font and character size of a text box that names none.
inline constexpr char kDefaultFont[] = "Fonts/Roboto-Regular";
inline constexpr unsigned kDefaultFontSize = 30;

// The window. Its pixels are the coordinates scenes place sprites in: its size is fixed and its
// view never changes, so window and drawing coordinates coincide.
inline constexpr unsigned kWindowWidth = 1280;
inline constexpr unsigned kWindowHeight = 720;
// The window's title, in UTF-8: "Vaelmoor", but in the game a package ships, that game's own
// title, fixed when it is built (scenes/CMakeLists.txt), so that the game reads nothing for it.
extern const char kWindowTitle[];
