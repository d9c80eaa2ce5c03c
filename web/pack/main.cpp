// vaelmoor-pack: an asset tree in one file for the browser shell, so that a site of any tree is a
// handful of files. The tree is walked as the game walks it (each kind folder of the settings, in
// the table's order, each entry in the order the file system lists it), so the page names and
// loads the entries as the game would on this machine.
//
// The file: "VMPACK2\n" (2: entries have their kind), the index's length as 4 bytes little-endian,
// the index (JSON), then the files' bytes, the loading picture first, so that the page shows it as
// soon as it has arrived, then the rest in the order the page wants them:
//   {"loading": {"offset": O, "size": S} or null,
//    "entries": [{"key": "ScenesDir", "kind": 5, "path": "Scenes/moor/fen.json", "folder": false,
//                 "offset": O, "size": S}, ...]}
// Paths are relative to the tree's root; kinds are AssetKind's, as numbers in its order, so that
// the page can have each file judged as it arrives, before its module is up; offsets count from
// the first byte after the index.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "content/AssetKinds.hpp"
#include "content/AssetWalk.hpp"
#include "content/Files.hpp"
#include "content/Settings.hpp"

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[] = "VMPACK2\n";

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
        std::vector<std::pair<AssetKind, std::string>> files;  // by place in entries
        for (const KindFolder& kind : kKindFolders) {
            const WalkedFolder walked = WalkEntries(root, PathOf(settings.at(kind.settingsKey)));
            walked.RethrowError();
            for (const AssetEntry& entry : walked.entries) {
                const bool folder = IsFolder(entry.path);
                entries.push_back(
                    {{"key", kind.settingsKey},
                     {"kind", static_cast<int>(kind.kind)},
                     {"path", PathString(PathOf(entry.path).lexically_relative(root))},
                     {"folder", folder},
                     {"offset", 0},
                     {"size", 0}});
                files.emplace_back(kind.kind, folder ? std::string() : entry.path);
            }
        }
        // After the loading picture, the bytes in the order the page wants them: the scenes,
        // texts and fonts it reads at once, the sounds it decodes, the images it judges and
        // decodes, and last the tracks, which it only judges by their headers. A slow download
        // then keeps the page's workers busy until its end.
        for (const AssetKind kind : {AssetKind::kScene, AssetKind::kText, AssetKind::kFont,
                                     AssetKind::kSound, AssetKind::kImage, AssetKind::kMusic}) {
            for (std::size_t place = 0; place < files.size(); ++place) {
                const auto& [fileKind, path] = files[place];
                if (fileKind != kind || path.empty()) {
                    continue;
                }
                auto& entry = entries[place];
                if (path == loadingPath) {
                    entry["offset"] = loadingOffset;
                    entry["size"] = index["loading"]["size"];
                    continue;
                }
                const std::string bytes = ReadBytes(path);
                entry["offset"] = data.size();
                entry["size"] = bytes.size();
                data += bytes;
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
