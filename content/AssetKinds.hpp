#pragma once

// The kind folders of an asset tree and what each holds, in the order the game loads them: the
// one table that the game's LoadAll and every tool that reads a tree as the game does go by.

#include <cstddef>

// What the entries of a kind folder are loaded as.
enum class AssetKind { kImage, kSound, kMusic, kFont, kText, kScene };

struct KindFolder {
    const char* settingsKey;  // the Settings key that names the folder, "SpritesDir"
    AssetKind kind;
};

// Sprites and backgrounds are both images, loaded into one texture map, sprites first; texts
// come before scenes, which copy them as they are read.
inline constexpr KindFolder kKindFolders[] = {
    {"SpritesDir", AssetKind::kImage}, {"BackgroundsDir", AssetKind::kImage},
    {"SoundsDir", AssetKind::kSound},  {"MusicDir", AssetKind::kMusic},
    {"FontsDir", AssetKind::kFont},    {"TextDir", AssetKind::kText},
    {"ScenesDir", AssetKind::kScene},
};
inline constexpr std::size_t kKindFolderCount = sizeof kKindFolders / sizeof kKindFolders[0];
