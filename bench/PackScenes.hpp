#pragma once

// The scenes of a content pack shaped like a real game's, written over whatever assets it holds:
// the mixed pack's generated ones and a real-content tree's packaged ones get scenes of the same
// shape, so what tells their start-ups apart is the content, not the scenes. Every scene has a
// background, 10 to 30 scaled sprites, a panel with a text file's words in the scene's language,
// four buttons with hover sprites, labels and sounds, and (four in five) a track.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

struct PackLanguage {
    std::vector<std::string> texts;   // text ids in this language; at least one
    std::vector<std::string> labels;  // the four buttons' labels
};

struct PackAssets {
    std::vector<std::string> sprites, backgrounds, tracks, sounds, fonts;  // ids, none empty
    std::vector<PackLanguage> languages;  // scene s is in language s % size, with font s % fonts
};

// Writes "Scenes/main_menu", "Scenes/escape", "Scenes/exit" and chapters of further scenes up to
// `count`, from a fixed seed. Throws std::runtime_error naming a file it cannot write.
void WritePackScenes(const std::filesystem::path& assets, const PackAssets& pack,
                     std::size_t count);
