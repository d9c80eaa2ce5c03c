// Makes the pictures and sounds of the bundled game under an asset root:
//   vaelmoor-make-assets ASSETS_DIR [images|audio]
// The output depends on nothing but this program: every random choice has a fixed seed.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/make_assets/Music.hpp"
#include "tools/make_assets/Pictures.hpp"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: " << argv[0] << " ASSETS_DIR [images|audio]\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const std::string only = argc == 3 ? argv[2] : "";
    if (!only.empty() && only != "images" && only != "audio") {
        std::cerr << "unknown part: " << only << '\n';
        return 2;
    }
    try {
        if (only != "audio") {
            MakeBackgrounds(root);
            MakeSprites(root);
        }
        if (only != "images") {
            MakeMusic(root);
            MakeSounds(root);
        }
    } catch (const std::exception& error) {
        std::cerr << "vaelmoor-make-assets: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
