#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/AssetKinds.hpp"
#include "content/AssetWalk.hpp"
#include "content/Settings.hpp"
#include "glyphs/GlyphRaster.hpp"
#include "play/Navigation.hpp"
#include "play/Session.hpp"
#include "scenes/Scene.hpp"

// An asset tree as the browser hands it in: the entries of each kind folder's walk, in the order
// the pack tool walked them on the author's machine, named by the game's identifier rule; the
// bytes of the texts, scenes and fonts; the size of each image as the browser decoded it. Texts
// and scenes are read as the game reads them, from files under kRoot in the module's own memory
// file system, so their messages name the file as the game's do.
class WebContent {
public:
    // As the game names the tree beside it when started from its own folder (./vaelmoor), so
    // that its messages read the same.
    static constexpr char kRoot[] = "./Assets";

    WebContent();

    // The next entry of the walk of the kind folder the setting settingsKey names ("ScenesDir"),
    // path relative to the tree's root, folder for a sub-folder. Returns its place; throws
    // std::invalid_argument for a key the table of kinds does not have.
    std::size_t Add(const std::string& settingsKey, const std::string& path, bool folder);
    const AssetId& IdOf(std::size_t entry) const { return entries_.at(entry).entry.id; }
    // The path the game's messages name the file at path in the tree by: "./Assets/Sprites/a.png"
    // for "Sprites/a.png".
    static std::string GamePath(const std::string& path);

    // A file's bytes: a text or scene is written where the game reads it, a font read as a face.
    void PutBytes(std::size_t entry, const std::uint8_t* data, std::size_t size);
    // An image the browser decoded; one it could not decode is never given, and its entry then
    // stays as the game leaves a failed load: no image for a new id, the earlier one kept.
    void PutImageSize(std::size_t entry, unsigned width, unsigned height);

    // Reads the texts, then the scenes, as the game's LoadAll does: throws what the game's scene
    // loading throws (SceneFileError for the first file that is not a scene).
    void Load();

    SceneLookup Scenes() const;
    TextureSizeLookup TextureSizes() const;
    GlyphLibrary& glyphs() { return glyphs_; }

private:
    struct Entry {
        AssetEntry entry;
        AssetKind kind;
    };
    std::vector<AssetEntry> OfKind(AssetKind kind) const;

    Settings settings_;
    std::vector<Entry> entries_;
    std::unordered_map<AssetId, std::string> texts_;
    std::unordered_map<AssetId, Scene> scenes_;
    std::unordered_map<AssetId, Vec2u> imageSizes_;
    GlyphLibrary glyphs_;
};
