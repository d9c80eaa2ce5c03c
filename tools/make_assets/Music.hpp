#pragma once

#include <filesystem>

// The two music tracks, Music/moor.ogg and Music/village.ogg, each between 60 and 90 seconds,
// since the game plays a track once.
void MakeMusic(const std::filesystem::path& assetRoot);
// Short interface sounds under Sounds/ui/.
void MakeSounds(const std::filesystem::path& assetRoot);
