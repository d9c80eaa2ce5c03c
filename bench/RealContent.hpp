#pragma once

// A real-content tree: game art, music, sounds and fonts as Debian's game data packages ship
// them, laid out as a game's Assets folder, with scenes of the mixed pack's shape written over
// them (PackScenes.hpp). bench/real-content.sh chooses the packages and files.

#include <filesystem>
#include <string>
#include <vector>

struct RealFile {
    std::string package;   // "pingus-data"
    std::string path;      // as installed
    std::string language;  // for a text file: the language of its words, else empty
};

// Reads "package<TAB>path[<TAB>language]" lines. Throws std::runtime_error when it cannot.
std::vector<RealFile> ReadRealFileList(const std::filesystem::path& list);

// Copies the files into assets, each kind into its folder by what it holds: images by their size
// (screen-shaped ones of 640 x 400 and more are backgrounds, the largest PNG background up to
// 1920 x 1080 becomes the loading image), sounds and tracks by their length (30 s and more is a
// track), fonts, and texts by language; then writes `scenes` scenes over them. Within a kind
// folder a file keeps its package's folders below the package's own data folder. Files of no
// kind the game loads, or that SFML cannot open, are left out. Prints what it made to clog.
// Throws std::runtime_error when a kind ends up empty or a file cannot be copied.
void MakeRealContent(const std::filesystem::path& assets, const std::vector<RealFile>& files,
                     std::size_t scenes);
