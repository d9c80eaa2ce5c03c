// vaelmoor-pack: an asset tree in one file for the browser shell, so that a site of any tree is a
// handful of files. The tree is walked as the game walks it (each kind folder of the settings, in
// the table's order, each entry in the order the file system lists it), so the page names and
// loads the entries as the game would on this machine.
//
// The file: "VMPACK1\n", the index's length as 4 bytes little-endian, the index (JSON), then the
// files' bytes, the loading picture first, so that the page shows it as soon as it has arrived:
//   {"loading": {"offset": O, "size": S} or null,
//    "entries": [{"key": "ScenesDir", "path": "Scenes/moor/fen.json", "folder": false,
//                 "offset": O, "size": S}, ...]}
// Paths are relative to the tree's root; offsets count from the first byte after the index.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/AssetKinds.hpp"
#include "content/AssetWalk.hpp"
#include "content/Files.hpp"
#include "content/Settings.hpp"

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[] = "VMPACK1\n";

std::string ReadBytes(const std::string& path) {
    std::ifstream file(PathOf(path), std::ios::binary);
    if (!file) {
        throw std::runtime_error(path + ": cannot be read");
    }
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: vaelmoor-pack ASSETS_DIR OUT.pack\n"
                     "Packs the asset tree at ASSETS_DIR for the browser shell.\n";
        return 2;
    }
    try {
        const fs::path root = PathOf(argv[1]);
        Settings settings = DefaultSettings();
        std::string data;
        nlohmann::json index;
        index["loading"] = nullptr;
        const std::string loadingPath = PathString(root / "Backgrounds" / "loading.png");
        std::uint64_t loadingOffset = 0;
        if (fs::is_regular_file(PathOf(loadingPath))) {
            data = ReadBytes(loadingPath);
            index["loading"] = {{"offset", 0}, {"size", data.size()}};
        }
        auto& entries = index["entries"] = nlohmann::json::array();
        for (const KindFolder& kind : kKindFolders) {
            const WalkedFolder walked = WalkEntries(root, PathOf(settings.at(kind.settingsKey)));
            walked.RethrowError();
            for (const AssetEntry& entry : walked.entries) {
                const bool folder = IsFolder(entry.path);
                std::uint64_t offset = data.size(), size = 0;
                if (!folder) {
                    if (entry.path == loadingPath) {
                        offset = loadingOffset;
                        size = index["loading"]["size"].get<std::uint64_t>();
                    } else {
                        const std::string bytes = ReadBytes(entry.path);
                        size = bytes.size();
                        data += bytes;
                    }
                }
                entries.push_back(
                    {{"key", kind.settingsKey},
                     {"path", PathString(PathOf(entry.path).lexically_relative(root))},
                     {"folder", folder},
                     {"offset", offset},
                     {"size", size}});
            }
        }
        const std::string text = index.dump();
        std::ofstream out(PathOf(argv[2]), std::ios::binary | std::ios::trunc);
        const auto length = static_cast<std::uint32_t>(text.size());
        const char lengthBytes[4] = {
            static_cast<char>(length & 0xff), static_cast<char>((length >> 8) & 0xff),
            static_cast<char>((length >> 16) & 0xff), static_cast<char>((length >> 24) & 0xff)};
        out.write(kMagic, sizeof kMagic - 1);
        out.write(lengthBytes, 4);
        out << text << data;
        if (!out.flush()) {
            throw std::runtime_error(std::string(argv[2]) + ": cannot be written");
        }
    } catch (const std::exception& error) {
        std::cerr << "vaelmoor-pack: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
