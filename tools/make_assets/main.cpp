// Makes the pictures and sounds of the bundled game under an asset root, or a desktop icon:
//   vaelmoor-make-assets ASSETS_DIR [images|audio]
//   vaelmoor-make-assets --icon OUT.png [PICTURE]    (Vaelmoor's own, or from PICTURE)
// The output depends on nothing but this program: every random choice has a fixed seed.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/make_assets/Icon.hpp"
#include "tools/make_assets/Music.hpp"
#include "tools/make_assets/Pictures.hpp"

namespace {

int MakeIconFile(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: " << argv[0] << " --icon OUT.png [PICTURE]\n";
        return 2;
    }
    try {
        if (argc == 4) {
            MakeIconFrom(argv[3], argv[2]);
        } else {
            MakeIcon(argv[2]);
        }
    } catch (const std::exception& error) {
        std::cerr << "vaelmoor-make-assets: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--icon") {
        return MakeIconFile(argc, argv);
    }
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: " << argv[0] << " ASSETS_DIR [images|audio]\n";
        std::cerr << "       " << argv[0] << " --icon OUT.png [PICTURE]\n";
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
