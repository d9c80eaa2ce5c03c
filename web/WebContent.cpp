/*
 * Turns a walked asset tree into the lookups a session plays from. Add gives each entry a place,
 * which PutBytes and PutImageSize then take to store fonts as faces, other bytes as files and
 * image sizes by id. Load reads the text and scene files back, so their bytes must be put before
 * it; Scenes and TextureSizes answer from what has been gathered.
 */
#include "web/WebContent.hpp"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "content/Files.hpp"
#include "content/SceneLoader.hpp"
#include "content/ScenesOf.hpp"
#include "content/TextFiles.hpp"

namespace fs = std::filesystem;

WebContent::WebContent() : settings_(DefaultSettings()), glyphs_(GlyphRules::kSfml25) {}

std::string WebContent::GamePath(const std::string& path) {
    return PathString(fs::path(kRoot) / PathOf(path));
}

std::size_t WebContent::Add(const std::string& settingsKey, const std::string& path, bool folder) {
    for (const KindFolder& kindFolder : kKindFolders) {
        if (settingsKey == kindFolder.settingsKey) {
            const std::string file = GamePath(path);
            entries_.push_back({{MakeAssetId(PathOf(file), kRoot), file}, kindFolder.kind});
            if (folder) {
                fs::create_directories(PathOf(file));
            }
            return entries_.size() - 1;
        }
    }
    throw std::invalid_argument("no kind folder is named by the setting " + settingsKey);
}

void WebContent::PutBytes(std::size_t entry, const std::uint8_t* data, std::size_t size) {
    const Entry& put = entries_.at(entry);
    if (put.kind == AssetKind::kFont) {
        glyphs_.Add(put.entry.id, std::vector<std::uint8_t>(data, data + size));
        return;
    }
    const fs::path path = PathOf(put.entry.path);
    // The stream makes no folders, so the file's own must exist before it opens.
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void WebContent::PutImageSize(std::size_t entry, unsigned width, unsigned height) {
    // Keyed by id, not place: of two entries with the same id, the size put last stands.
    imageSizes_[entries_.at(entry).entry.id] = {width, height};
}

std::vector<AssetEntry> WebContent::OfKind(AssetKind kind) const {
    std::vector<AssetEntry> entries;
    for (const Entry& entry : entries_) {
        if (entry.kind == kind) {
            entries.push_back(entry.entry);
        }
    }
    return entries;
}

void WebContent::Load() {
    for (const AssetEntry& entry : OfKind(AssetKind::kText)) {
        std::string text;
        // A text for which this returns false is skipped, and an earlier one with its id stays.
        if (ReadTextFile(entry.path, text)) {
            texts_[entry.id] = std::move(text);
        }
    }
    LoadSceneEntries(scenes_, OfKind(AssetKind::kScene), texts_);
}

SceneLookup WebContent::Scenes() const {
    return ScenesOf(scenes_);
}

TextureSizeLookup WebContent::TextureSizes() const {
    // The lookup reads imageSizes_ through this object, so it sees sizes put later but must not
    // outlive it.
    return [this](const std::string& id) {
        const auto size = imageSizes_.find(id);
        return size == imageSizes_.end() ? Vec2u{} : size->second;
    };
}
